// Unitcatalog, the module-picture library: hands out the module-definition
// catalogue of the simulated controllers (series, pictures, positions, flash
// areas, soft-element ranges, main and extension modules), embedded as its
// resource 1004 (unitcatalog_text).

#include "defs/models/TextStore.h"

#include <string_view>

#define TARVIK_CATALOGUE_EXPORT extern "C" __attribute__((visibility("default")))

namespace unitcatalog_text { std::string_view FindResource(int id); }

namespace {

constexpr int k_nModuleDefine = 1004;

defs::CTextStore s_store;

} // namespace

// The catalogue text, valid until the library is unloaded; null when the
// resource is missing.
TARVIK_CATALOGUE_EXPORT const char* ReadModuleDefine()
{
    std::string_view text = unitcatalog_text::FindResource(k_nModuleDefine);
    if (text.data() == nullptr)
        return nullptr;
    return s_store.Keep(text);
}
