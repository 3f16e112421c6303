/*
 * Keeps one table of texts by id and the UI language for the whole process, both guarded by one
 * mutex. The built-in table is parsed at the first lookup; g_fUseStringTable puts a parsed table
 * in its place, and g_fUseBuiltInStringTable clears the table so that the next lookup parses the
 * built-in one again. Lookups hand out copies, which stay good when the table is replaced.
 */
#include "StringTable.h"

#include "platform/TextCodec.h"

#include <charconv>
#include <mutex>

namespace english_resources { std::string_view FindResource(int id); }

namespace {

constexpr int k_builtInStringTable = 1;

struct TableState {
    std::mutex mutex;
    bool loaded = false;
    std::map<unsigned int, std::string> table;
    int langId = 2052;
};

TableState& state()
{
    // Built at the first call, so lookups work even from the initialisers of other static objects.
    static TableState s;
    return s;
}

std::string unescape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            char e = text[i + 1];
            if (e == 'n') { out.push_back('\n'); ++i; continue; }
            if (e == 'r') { out.push_back('\r'); ++i; continue; }
            if (e == 't') { out.push_back('\t'); ++i; continue; }
        }
        // A backslash before any other character, or at the end of the text, is kept as an
        // ordinary character.
        out.push_back(text[i]);
    }
    return out;
}

// The caller must hold s.mutex.
void ensureLoaded(TableState& s)
{
    if (s.loaded) return;
    // Set before the parse, whose result is not checked: a malformed text leaves the table empty
    // and is not parsed again at each lookup.
    s.loaded = true;
    g_fParseStringTable(english_resources::FindResource(k_builtInStringTable), s.table);
}

} // namespace

bool g_fParseStringTable(std::string_view text, std::map<unsigned int, std::string>& table, std::string* error)
{
    // Filled aside, so a malformed line leaves the caller's table unchanged.
    std::map<unsigned int, std::string> result;
    size_t pos = 0;
    size_t lineNo = 0;
    std::string_view line;
    while (platform::g_fNextLine(text, pos, line)) {
        ++lineNo;
        if (line.empty() || line[0] == '#') continue;
        size_t tab = line.find('\t');
        // "P<id>" names the status-bar prompt of command <id>.
        const bool prompt = line[0] == 'P';
        const char* first = line.data() + (prompt ? 1 : 0);
        unsigned int id = 0;
        auto [ptr, ec] = std::from_chars(first, line.data() + (tab == std::string_view::npos ? line.size() : tab), id);
        // The missing tab is tested first because the last pointer comparison needs a real offset.
        // That comparison refuses an id with anything between its digits and the tab, such as
        // "12a".
        if (tab == std::string_view::npos || ec != std::errc() || ptr != line.data() + tab
            || (prompt && id >= k_nPromptIdBase)) {
            if (error) *error = "string table line " + std::to_string(lineNo) + ": expected an id, a tab and a text";
            return false;
        }
        // "P5" is stored under 0x10000 + 5 = 65541, apart from the text of id 5. A repeated id
        // takes the later line, and further tabs stay in the text.
        result[prompt ? id + k_nPromptIdBase : id] = unescape(line.substr(tab + 1));
    }
    table = std::move(result);
    return true;
}

std::string g_fLoadString(unsigned int id)
{
    TableState& s = state();
    std::lock_guard lock(s.mutex);
    ensureLoaded(s);
    auto it = s.table.find(id);
    return it == s.table.end() ? std::string() : it->second;
}

std::string g_fLoadPrompt(unsigned int commandId)
{
    return commandId < k_nPromptIdBase ? g_fLoadString(commandId + k_nPromptIdBase) : std::string();
}

bool g_fUseStringTable(std::string_view tableText, std::string* error)
{
    std::map<unsigned int, std::string> table;
    // Parsed before the lock is taken, so other threads go on reading the old table meanwhile.
    if (!g_fParseStringTable(tableText, table, error))
        return false;
    TableState& s = state();
    std::lock_guard lock(s.mutex);
    s.table = std::move(table);
    s.loaded = true;
    return true;
}

void g_fUseBuiltInStringTable()
{
    TableState& s = state();
    std::lock_guard lock(s.mutex);
    s.loaded = false;
    s.table.clear();
}

void g_fSetUILangID(int langId)
{
    std::lock_guard lock(state().mutex);
    state().langId = langId;
}

int g_fGetUILangIDInForce()
{
    std::lock_guard lock(state().mutex);
    return state().langId;
}

bool g_fIsChineseUI() { return g_fGetUILangIDInForce() == 2052; }
bool g_fIsEnglishUI() { return g_fGetUILangIDInForce() == 1033; }

std::string g_fFillText(std::string text, std::initializer_list<std::string> values)
{
    size_t from = 0;
    for (const std::string& value : values) {
        size_t at = text.find('%', from);
        // Passes over a '%' that is no mark: "100% %d" with "3" gives "100% 3".
        while (at != std::string::npos && at + 1 < text.size() && text[at + 1] != 'd' && text[at + 1] != 's')
            at = text.find('%', at + 1);
        if (at == std::string::npos || at + 1 >= text.size())
            break;
        text.replace(at, 2, value);
        // The search goes on behind the inserted value, so a "%s" inside a value is not filled by
        // the next one.
        from = at + value.size();
    }
    return text;
}

std::string g_fLoadFilledString(unsigned int id, std::initializer_list<std::string> values)
{
    return g_fFillText(g_fLoadString(id), values);
}
