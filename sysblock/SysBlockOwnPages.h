#pragma once
// The pages this library builds join the system-block sheet: one
// descriptor each (SysBlockPageRegistry.h). g_fRegisterSystemBlockSheet
// registers them; a test of the sheet's logic may call this alone.
void g_fRegisterSysBlockOwnPages();
