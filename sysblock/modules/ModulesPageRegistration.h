#pragma once
// The module pages join the system-block sheet, one page descriptor each
// (SysBlockPageRegistry.h): the special modules page (offered by
// SpecModSupport, up to MaxModalCount modules) and the built-in analog page
// of the model libraries that carry that module.
void g_fRegisterSpecialModules();
