#pragma once
// The module pages join the system-block sheet: the special modules page
// (offered by SpecModSupport, up to MaxModalCount modules) and the built-in
// analog page of the four models that carry one.

#include <memory>

class CDCenter;
class CSysBlockPage;

std::unique_ptr<CSysBlockPage> g_fMakeModulePage(unsigned captionId, CDCenter& centre);
// Lets the sheet make the module pages.
void g_fRegisterModulePages();
