#pragma once
// The system-block sheet's one registration: app/ calls it once at start;
// it registers the pages this library builds (SysBlockOwnPages.h), and from
// then on the application's system-block command opens the sheet on
// the open project (through the editor host), modal, and the program
// properties dialog's "…" button opens the interrupt event chooser.

void g_fRegisterSystemBlockSheet();
