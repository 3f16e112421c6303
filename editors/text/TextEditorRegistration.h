#pragma once
// Attaches the instruction-list editor to the IL template and the compiler
// library's verifiers to the application.

class CTarvikApp;

void g_fRegisterTextEditors(CTarvikApp& app);
