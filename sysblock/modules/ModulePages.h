#pragma once
// The module pages join the system-block sheet: the special modules page
// (offered by SpecModSupport, up to MaxModalCount modules) and the built-in
// analog page of the four models that carry one.

// Registers both pages with the sheet's page registry.
void g_fRegisterModulePages();
