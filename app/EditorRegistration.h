#pragma once
// The editors of the program: each editor folder exports one factory and is
// registered here with one line. Start-up calls this once the document
// templates exist (structStartupOptions::fnAttachEditors); it also gives the
// application the compiler library's verifiers the editors check lines with.

class CTarvikApp;

void g_fAttachEditors(CTarvikApp& app);

// The system-block sheet and the pages the other libraries add to it (part
// of g_fAttachEditors).
void g_fRegisterSystemBlockPages();
