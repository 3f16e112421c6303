#pragma once
// The language of the calling thread, as a Windows language id. Model data
// (the definition XML a model library hands out) follows it: 1033 gives the
// English documents, 2052 (and every other Chinese variant) the Chinese ones.
// A thread that never set its language takes the process default, which is
// Chinese when the environment's locale (LC_ALL, LC_MESSAGES, LANG) names
// Chinese and English otherwise.

namespace defs {

constexpr unsigned short k_nLangIdEnglish = 1033;
constexpr unsigned short k_nLangIdChinese = 2052;

// Sets the language of the calling thread; 0 returns it to the process default.
void g_fSetThreadLangID(unsigned short langId);
// The language of the calling thread.
unsigned short g_fGetThreadLangID();
// True when the id names Chinese (the primary language of the id is Chinese).
bool g_fIsChineseLangID(unsigned short langId);

} // namespace defs
