#pragma once
// Pages of the system-block sheet built by other libraries: a library that
// builds a page registers its maker under the page's caption id, and the
// sheet asks the registry for every offered page it does not build itself.

#include <functional>
#include <memory>

class CDCenter;
class CSysBlockPage;

using SysBlockPageMaker = std::function<std::unique_ptr<CSysBlockPage>(CDCenter&)>;

// A later registration under the same id replaces the earlier one.
void g_fRegisterSysBlockPage(unsigned captionId, SysBlockPageMaker maker);
// The registered page of a caption id, or null.
std::unique_ptr<CSysBlockPage> g_fMakeRegisteredSysBlockPage(unsigned captionId, CDCenter& centre);
