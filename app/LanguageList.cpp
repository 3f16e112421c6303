/*
 * Builds one process-wide list of UI languages, picks an entry from it and puts that entry's texts
 * into force. g_fBuildLanguageList adds the library's languages first and the program's own last,
 * then reads the stored choice and the system's language, from which GetSelectedIndex works out
 * the entry. g_fApplyLanguage has to follow the build, since without a list it changes nothing.
 * The entries of a library share ownership of its module, which keeps it loaded until
 * g_fFreeLanguageList.
 */
#include "LanguageList.h"

#include "LanguageLibrary.h"

#include "model/StringTable.h"
#include "platform/PathUtil.h"
#include "platform/Registry.h"
#include "platform/TextCodec.h"

#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

// findLocale searches these rows by LANGID, g_fSystemDefaultLangID by the ISO codes. The order of
// the rows counts: the first row of a language stands for a country that is not listed.
struct structLocaleNames {
    int nLangID;
    const char* strNative;
    const char* strIso639;
    const char* strIso3166;
};

// The languages a language library is likely to carry.
constexpr structLocaleNames k_locales[] = {
    {2052, "中文", "zh", "CN"},      {1028, "中文", "zh", "TW"},     {3076, "中文", "zh", "HK"},
    {4100, "中文", "zh", "SG"},      {1033, "English", "en", "US"},  {2057, "English", "en", "GB"},
    {1031, "Deutsch", "de", "DE"},   {1036, "français", "fr", "FR"}, {1040, "italiano", "it", "IT"},
    {3082, "español", "es", "ES"},   {1046, "português", "pt", "BR"}, {2070, "português", "pt", "PT"},
    {1049, "русский", "ru", "RU"},   {1041, "日本語", "ja", "JP"},   {1042, "한국어", "ko", "KR"},
    {1045, "polski", "pl", "PL"},    {1055, "Türkçe", "tr", "TR"},   {1043, "Nederlands", "nl", "NL"},
    {1066, "Tiếng Việt", "vi", "VN"}, {1054, "ไทย", "th", "TH"},
};

const structLocaleNames* findLocale(int langId)
{
    for (const auto& l : k_locales)
        if (l.nLangID == langId) return &l;
    return nullptr;
}

// The pointer is null until g_fBuildLanguageList fills it, and null again after
// g_fFreeLanguageList, so a later build starts afresh.
std::unique_ptr<CLanguageList>& theList()
{
    static std::unique_ptr<CLanguageList> list;
    return list;
}

std::string programPath()
{
    char buffer[4096];
    // readlink writes no closing zero, so the string is made from the returned length; a failure
    // gives an empty path.
    ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

} // namespace

std::string g_fLanguageDisplayName(int langId)
{
    if (const structLocaleNames* l = findLocale(langId))
        return std::string(l->strNative) + "[" + l->strIso639 + "-" + l->strIso3166 + "]";
    return std::to_string(langId);
}

int g_fSystemDefaultLangID()
{
    // The first variable that is set and not empty wins, in this order.
    const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::string locale;
    for (const char* name : names) {
        const char* v = std::getenv(name);
        if (v && *v) { locale = v; break; }
    }
    // "C.UTF-8" is caught by the "C." prefix and counts as US English, like no locale at all.
    if (locale.empty() || locale == "C" || locale == "POSIX" || locale.rfind("C.", 0) == 0)
        return 1033;
    // "pt_BR.UTF-8" gives language "pt" and country "BR": the underscore is at 2, the dot at 5, so
    // 5 - 2 - 1 = 2 characters are taken. Without a dot or at sign the count is huge and substr
    // stops at the end.
    std::string language = locale.substr(0, locale.find_first_of("_.@"));
    std::string country;
    if (size_t u = locale.find('_'); u != std::string::npos)
        country = locale.substr(u + 1, locale.find_first_of(".@", u) - u - 1);
    language = platform::g_fAsciiLower(language);
    country = platform::g_fAsciiUpper(country);
    // The exact pair is tried over the whole table before the language alone: "pt_PT" finds 2070,
    // while "de_AT" has no row and falls to 1031 in the second loop.
    for (const auto& l : k_locales)
        if (language == l.strIso639 && country == l.strIso3166) return l.nLangID;
    for (const auto& l : k_locales)
        if (language == l.strIso639) return l.nLangID;
    return 0;
}

std::string CLanguageEntry::StringTableText() const
{
    if (!m_pModule || !m_pModule->IsOpen()) return {};
    auto table = m_pModule->Function<PFN_GetLanguageStringTable>(k_strGetLanguageStringTable);
    if (!table) return {};
    const char* text = table(static_cast<uint32_t>(m_nLangID));
    // The text belongs to the library, so a copy is returned that outlives it.
    return text ? std::string(text) : std::string();
}

bool CLanguageList::AddModuleLanguages(const std::string& path, std::shared_ptr<platform::CDynamicLibrary> module,
                                       int limit)
{
    if (!module || !module->IsOpen()) return false;
    auto version = module->Function<PFN_GetLanguageVersion>(k_strGetLanguageVersion);
    if (!version) return false;
    // The checks below run from left to right: the size is tested before the fields behind it are
    // read, so a record shorter than the structure is not read past its end.
    const structLanguageVersion* record = version();
    // A record from an older or damaged library is not trusted beyond what it declares.
    if (!record || record->nSize < sizeof(structLanguageVersion) || !record->pTranslations
        || record->nTranslationCount == 0 || record->nTranslationCount > k_nMaxLanguageTranslations)
        return false;
    uint32_t count = record->nTranslationCount;
    if (limit > 0 && static_cast<uint32_t>(limit) < count) count = static_cast<uint32_t>(limit);
    for (uint32_t i = 0; i < count; ++i) {
        // 0x03A80804 splits into LANGID 0x0804 = 2052 and code page 0x03A8 = 936.
        uint32_t translation = record->pTranslations[i];
        auto entry = std::make_unique<CLanguageEntry>();
        entry->m_nLangID = static_cast<int>(translation & 0xFFFFu);
        entry->m_nCodePage = static_cast<int>(translation >> 16);
        entry->m_strModulePath = path;
        entry->m_pModule = module;
        entry->m_strDisplayName = g_fLanguageDisplayName(entry->m_nLangID);
        m_entries.push_back(std::move(entry));
    }
    return true;
}

// A limit of 0 adds nothing here, whereas AddModuleLanguages takes 0 as no limit.
bool CLanguageList::AddProgramLanguages(const std::string& program, int limit)
{
    // The program declares one translation: Chinese, code page 936.
    if (limit == 0) return false;
    auto entry = std::make_unique<CLanguageEntry>();
    entry->m_nLangID = k_nProgramLangID;
    entry->m_nCodePage = k_nProgramCodePage;
    entry->m_strModulePath = program;
    entry->m_strDisplayName = g_fLanguageDisplayName(k_nProgramLangID);
    m_entries.push_back(std::move(entry));
    return true;
}

void CLanguageList::ReadSelection(const platform::CRegistry& registry)
{
    // A missing key leaves the selection untouched, which is 0 in a new list; a key without the
    // value sets it to 0.
    if (!registry.KeyExists(k_strSettingsKey)) return;
    m_nSelectedLangID = 0;
    uint32_t value = 0;
    if (registry.QueryDWORD(k_strSettingsKey, k_strLanguageValue, value))
        m_nSelectedLangID = value;
}

int CLanguageList::GetSelectedIndex() const
{
    // The system's language counts only while nothing is selected. A selected LANGID that no entry
    // has, as when its library is gone, goes straight to index 0. An empty list gives 0 too, for
    // which GetEntry returns null.
    const uint32_t wanted = m_nSelectedLangID != 0 ? m_nSelectedLangID : static_cast<uint32_t>(m_nSystemLangID);
    if (wanted != 0)
        for (size_t i = 0; i < m_entries.size(); ++i)
            if (static_cast<uint32_t>(m_entries[i]->m_nLangID) == wanted) return static_cast<int>(i);
    return 0;
}

void CLanguageList::SelectAndStore(int index, platform::CRegistry& registry)
{
    const CLanguageEntry* entry = GetEntry(index);
    if (!entry) return;
    // The selection, the registry and the UI LANGID change together; the string table in force is
    // not touched here.
    m_nSelectedLangID = static_cast<uint32_t>(entry->m_nLangID);
    registry.SetDWORD(k_strSettingsKey, k_strLanguageValue, m_nSelectedLangID);
    g_fSetUILangID(entry->m_nLangID);
}

const CLanguageEntry* CLanguageList::GetEntry(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_entries.size()) return nullptr;
    return m_entries[static_cast<size_t>(index)].get();
}

void g_fBuildLanguageList() { g_fBuildLanguageList(structLanguageSources{}); }

void g_fBuildLanguageList(const structLanguageSources& sources)
{
    auto& list = theList();
    if (list) return;
    list = std::make_unique<CLanguageList>();
    const std::string program = sources.strProgramPath.empty() ? programPath() : sources.strProgramPath;
    const std::string libraryPath = platform::g_fJoinPath(platform::g_fDirectoryOf(program), k_strLanguageLibraryName);
    // If the library cannot be opened or adds no entry, no one else holds this pointer and it goes
    // at the end of the function.
    auto library = std::make_shared<platform::CDynamicLibrary>();
    if (platform::g_fPathIsFile(libraryPath) && library->Open(libraryPath))
        list->AddModuleLanguages(libraryPath, library, 0);
    // Added last, so that the program's own language becomes index 0, the fallback, only when the
    // library gave no entries.
    list->AddProgramLanguages(program, 1);
    list->ReadSelection(sources.pRegistry ? *sources.pRegistry : platform::CRegistry::CurrentUser());
    list->SetSystemDefaultLangID(sources.nSystemLangID >= 0 ? sources.nSystemLangID : g_fSystemDefaultLangID());
}

bool g_fApplyLanguage()
{
    CLanguageList* list = g_fGetLanguageList();
    const CLanguageEntry* entry = list ? list->GetEntry(list->GetSelectedIndex()) : nullptr;
    if (!entry) return true;
    std::string table = entry->StringTableText();
    // The built-in table serves the program's own entry and also a library entry whose table is
    // missing, empty or refused.
    if (!entry->m_pModule || table.empty() || !g_fUseStringTable(table))
        g_fUseBuiltInStringTable();
    g_fSetUILangID(entry->m_nLangID);
    return true;
}

CLanguageList* g_fGetLanguageList() { return theList().get(); }

void g_fSetLanguageChanged(bool changed)
{
    if (CLanguageList* list = g_fGetLanguageList()) list->SetLanguageChanged(changed);
}

bool g_fIsLanguageChanged()
{
    CLanguageList* list = g_fGetLanguageList();
    return list && list->IsLanguageChanged();
}

int g_fGetUILangID()
{
    CLanguageList* list = g_fGetLanguageList();
    const CLanguageEntry* entry = list ? list->GetEntry(list->GetSelectedIndex()) : nullptr;
    return entry ? entry->m_nLangID : k_nProgramLangID;
}

void g_fClearSavedUIState(platform::CRegistry& registry)
{
    platform::CRegistryBatch batch(registry);
    const std::string workspace = "Software\\Halvex\\Tarvik\\Settings 1.0";
    // The name is lowered before the comparison, so the literal below has to stay in lower case.
    if (registry.KeyExists(workspace))
        for (const std::string& name : registry.EnumSubKeys(workspace))
            if (platform::g_fAsciiLower(name) != "bcgtoolbarparameters")
                registry.DeleteKey(workspace + "\\" + name);
    const std::string resource = "Software\\Halvex\\Tarvik\\Resource";
    if (registry.KeyExists(resource)) {
        registry.DeleteKey(resource + "\\LDFontText");
        registry.DeleteKey(resource + "\\SFC_FONT");
    }
}

void g_fClearSavedUIState() { g_fClearSavedUIState(platform::CRegistry::CurrentUser()); }

// Pointers got earlier from g_fGetLanguageList or GetEntry are invalid after this.
void g_fFreeLanguageList() { theList().reset(); }
