#pragma once
// The UI languages the program can start in: the translations of the
// language library beside the program ("languages.so", any number) followed
// by the program's own language (Chinese). One entry is chosen at start by
// the registry value "Language" (a LANGID) or, without one, by the system's
// language; its module supplies every text of the run. A choice made during
// the run is stored at once and takes effect at the next start.

#include "platform/DynamicLibrary.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform { class CRegistry; }

// "Software\Halvex\Tarvik\Settings": holds "Language".
inline constexpr const char* k_strSettingsKey = "Software\\Halvex\\Tarvik\\Settings";
inline constexpr const char* k_strLanguageValue = "Language";
// The program's own language and code page.
inline constexpr int k_nProgramLangID = 2052;
inline constexpr int k_nProgramCodePage = 936;

// One UI language.
class CLanguageEntry {
public:
    int m_nLangID = 0;
    int m_nCodePage = 0;
    std::string m_strDisplayName;  // "English[en-US]"
    std::string m_strModulePath;
    // The language library the entry's texts come from; null for the program's own.
    std::shared_ptr<platform::CDynamicLibrary> m_pModule;

    // The string table of this entry in its text form; "" for the program's
    // own language or when the module has none.
    std::string StringTableText() const;
};

// "%s[%s-%s]" from the native language name, the ISO 639 language name and
// the ISO 3166 country name of the LANGID; a bare number for an unknown one.
std::string g_fLanguageDisplayName(int langId);
// The LANGID the environment's locale (LC_ALL, LC_MESSAGES, LANG) names; 0 when unknown.
int g_fSystemDefaultLangID();

class CLanguageList {
public:
    CLanguageList() = default;
    CLanguageList(const CLanguageList&) = delete;
    CLanguageList& operator=(const CLanguageList&) = delete;

    // Adds one entry per translation of the module's version record, cut to
    // limit when 0 < limit < count. False, adding nothing, for a module
    // without a version record or without translations.
    bool AddModuleLanguages(const std::string& path, std::shared_ptr<platform::CDynamicLibrary> module,
                            int limit);
    // Adds the program's own language (at most limit entries of its one translation).
    bool AddProgramLanguages(const std::string& programPath, int limit);
    // Reads "Language" into the selected LANGID (0 when the key or value is missing).
    void ReadSelection(const platform::CRegistry& registry);

    // The chosen entry: the first with the selected LANGID; with none
    // selected, the first with the system's language; otherwise 0.
    int GetSelectedIndex() const;
    // Stores the entry's LANGID as the selection and as "Language".
    void SelectAndStore(int index, platform::CRegistry& registry);

    size_t GetCount() const { return m_entries.size(); }
    const CLanguageEntry* GetEntry(int index) const;
    uint32_t GetSelectedLangID() const { return m_nSelectedLangID; }
    void SetSystemDefaultLangID(int langId) { m_nSystemLangID = langId; }

    void SetLanguageChanged(bool changed) { m_bLanguageChanged = changed; }
    bool IsLanguageChanged() const { return m_bLanguageChanged; }

private:
    std::vector<std::unique_ptr<CLanguageEntry>> m_entries;
    uint32_t m_nSelectedLangID = 0;
    int m_nSystemLangID = 0;
    bool m_bLanguageChanged = false;
};

// Where the list is built from; the defaults are the running program's.
struct structLanguageSources {
    std::string strProgramPath;          // the program file; its folder holds the library
    platform::CRegistry* pRegistry = nullptr; // null: the current user's
    int nSystemLangID = -1;              // -1: from the environment
};

// Builds the process's list once (a second call does nothing).
void g_fBuildLanguageList();
void g_fBuildLanguageList(const structLanguageSources& sources);
// Makes the chosen entry current: its texts become the string table in force
// and its LANGID the UI language. True.
bool g_fApplyLanguage();
// The list; null before it is built.
CLanguageList* g_fGetLanguageList();
void g_fSetLanguageChanged(bool changed);
bool g_fIsLanguageChanged();
// LANGID of the chosen entry (the program's own language without a list).
int g_fGetUILangID();
// Clears the UI state saved under "Settings 1.0" (every subkey but
// "BCGToolbarParameters") and the fonts "LDFontText" and "SFC_FONT" stored
// under "Resource"; run at exit after the UI language changed.
void g_fClearSavedUIState(platform::CRegistry& registry);
void g_fClearSavedUIState();
// Frees the list; its language library is unloaded.
void g_fFreeLanguageList();
