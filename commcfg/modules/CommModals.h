#pragma once
// The system block's communication modules as the project keeps them: an
// ordered list of module objects, one class per type, in the project's own
// record of the system block. (No PLC record of the module settings is
// known here, so the image does not carry them.)

#include "commcfg/CommCanOpen.h"
#include "model/CommModal.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

using CCommModals = std::vector<std::unique_ptr<CCommModalBase>>;

// A new module of a type with its defaults; null for an unknown type.
std::unique_ptr<CCommModalBase> g_fNewCommModal(uint16_t type);
// A copy of a module as its own class.
std::unique_ptr<CCommModalBase> g_fCloneCommModal(const CCommModalBase& module);
CCommModals g_fCloneCommModals(const CCommModals& modules);
bool g_fSameCommModal(const CCommModalBase& a, const CCommModalBase& b);

constexpr const char* k_strCommModalsRecord = "~CommModules";
// A layout word (1) and the count, then per module its type, ID and the
// length of its fields in bytes, then the fields, low byte first.
std::string g_fCommModalsBytes(const CCommModals& modules);
// False, `modules` unchanged, for bytes that are not such a list (a module
// of an unknown type, a length that does not match its type, bytes left over).
bool g_fReadCommModals(std::string_view bytes, CCommModals& modules);
