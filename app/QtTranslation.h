#pragma once
// Qt's own texts (standard buttons, the file dialog, the context menus of
// edit fields) in the UI language: Qt's translation catalogue for that
// language, installed on the application once the language is known.

// Installs Qt's catalogue for the language (2052 Chinese; other languages
// keep Qt's built-in English) in place of an earlier one. False when the
// language needs a catalogue and none could be loaded.
bool g_fInstallQtTranslation(int langId);
