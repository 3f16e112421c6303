#pragma once
// Qt's own texts (standard buttons, the file dialog, the context menus of
// edit fields) in the UI language: Qt's translation catalogue for that
// language with the few texts it lacks, installed on the application once
// the language is known, and the locale of dates and sizes (the default
// locale, and the file dialog's list) in the same language.

// Installs Qt's catalogue for the language (2052 Chinese; other languages
// keep Qt's built-in English) in place of an earlier one. False when the
// language needs a catalogue and none could be loaded.
bool g_fInstallQtTranslation(int langId);
