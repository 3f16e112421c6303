#include "help/HelpSearch.h"

#include "help/HelpCatalogue.h"

#include "platform/AtomicFile.h"
#include "platform/TextCodec.h"

#include <algorithm>
#include <charconv>

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

std::string lower(std::string_view text) { return platform::g_fAsciiLower(text); }

// The tag name at text[at] (after '<' and an optional '/'), lower-cased.
std::string tagName(std::string_view tag)
{
    size_t i = 0;
    if (i < tag.size() && tag[i] == '/') ++i;
    size_t j = i;
    while (j < tag.size() && !isBlank(tag[j]) && tag[j] != '>' && tag[j] != '/') ++j;
    return lower(tag.substr(i, j - i));
}

bool isBlockTag(const std::string& name)
{
    static const char* const blocks[] = {"p", "div", "br", "tr", "li", "h1", "h2", "h3", "h4", "h5", "h6",
                                         "table", "pre", "ul", "ol", "dt", "dd", "hr", "title"};
    return std::find_if(std::begin(blocks), std::end(blocks), [&](const char* b) { return name == b; }) != std::end(blocks);
}

// UTF-8 bytes of a code point.
void appendCodePoint(std::string& out, unsigned cp)
{
    if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes the reference at text[at] ('&'); false (nothing consumed) when it is none.
bool decodeReference(std::string_view text, size_t at, std::string& out, size_t& length)
{
    const size_t semi = text.find(';', at);
    if (semi == std::string_view::npos || semi - at > 10) return false;
    const std::string_view name = text.substr(at + 1, semi - at - 1);
    length = semi - at + 1;
    if (!name.empty() && name[0] == '#') {
        const bool hex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
        const std::string_view digits = name.substr(hex ? 2 : 1);
        unsigned cp = 0;
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), cp, hex ? 16 : 10);
        if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) return false;
        appendCodePoint(out, cp);
        return true;
    }
    static const std::pair<const char*, const char*> named[] = {
        {"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}, {"nbsp", " "}};
    for (const auto& [n, t] : named)
        if (name == n) {
            out += t;
            return true;
        }
    return false;
}

// The start of the code point that holds byte at.
size_t codePointStart(std::string_view text, size_t at)
{
    while (at > 0 && at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
    return at;
}

// Moves from at by count code points (negative: back), within the text.
size_t stepCodePoints(std::string_view text, size_t at, int count)
{
    while (count < 0 && at > 0) {
        at = codePointStart(text, at - 1);
        ++count;
    }
    while (count > 0 && at < text.size()) {
        ++at;
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
        --count;
    }
    return at;
}

int countOccurrences(const std::string& haystack, const std::string& needle)
{
    int n = 0;
    for (size_t at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + needle.size())) ++n;
    return n;
}

} // namespace

std::string g_fHtmlToText(std::string_view html)
{
    std::string out;
    bool pendingSpace = false;
    auto emit = [&](std::string_view piece) {
        if (pendingSpace && !out.empty() && out.back() != '\n') out += ' ';
        pendingSpace = false;
        out += piece;
    };
    auto lineBreak = [&] {
        while (!out.empty() && out.back() == ' ') out.pop_back();
        if (!out.empty() && out.back() != '\n') out += '\n';
        pendingSpace = false;
    };
    size_t i = 0;
    while (i < html.size()) {
        const char c = html[i];
        if (c == '<') {
            if (html.substr(i, 4) == "<!--") {
                const size_t end = html.find("-->", i + 4);
                i = end == std::string_view::npos ? html.size() : end + 3;
                continue;
            }
            // The tag's end, stepping over quoted attribute values.
            size_t j = i + 1;
            char quote = 0;
            while (j < html.size() && (quote || html[j] != '>')) {
                if (quote && html[j] == quote) quote = 0;
                else if (!quote && (html[j] == '"' || html[j] == '\'')) quote = html[j];
                ++j;
            }
            const std::string_view tag = html.substr(i + 1, j - i - 1);
            const std::string name = tagName(tag);
            const bool closing = !tag.empty() && tag[0] == '/';
            i = j < html.size() ? j + 1 : html.size();
            if (!closing && (name == "head" || name == "script" || name == "style")) {
                const std::string close = "</" + name;
                const std::string rest = lower(html.substr(i));
                const size_t end = rest.find(close);
                if (end == std::string::npos) {
                    i = html.size();
                } else {
                    const size_t gt = html.find('>', i + end);
                    i = gt == std::string_view::npos ? html.size() : gt + 1;
                }
                continue;
            }
            if (isBlockTag(name)) lineBreak();
            else if (name == "td" || name == "th") pendingSpace = true;
            continue;
        }
        if (isBlank(c)) {
            pendingSpace = true;
            ++i;
            continue;
        }
        if (c == '&') {
            std::string decoded;
            size_t length = 0;
            if (decodeReference(html, i, decoded, length)) {
                if (decoded == " ") pendingSpace = true;
                else emit(decoded);
                i += length;
                continue;
            }
        }
        emit(html.substr(i, 1));
        ++i;
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

std::vector<std::string> CHelpSearch::QueryWords(std::string_view query)
{
    std::vector<std::string> words;
    std::string word;
    auto flush = [&] {
        if (!word.empty()) words.push_back(word);
        word.clear();
    };
    for (size_t i = 0; i < query.size(); ++i) {
        if (isBlank(query[i])) {
            flush();
        } else if (query.substr(i, 3) == "\xE3\x80\x80") { // the full-width blank
            flush();
            i += 2;
        } else {
            word += query[i];
        }
    }
    flush();
    return words;
}

void CHelpSearch::Index(const CHelpCatalogue& catalogue, PageReader reader)
{
    if (!reader)
        reader = [&catalogue](const std::string& file, std::string& html) {
            return platform::g_fReadWholeFile(catalogue.PagePath(file), html);
        };
    m_vecEntries.clear();
    m_vecMissing.clear();
    for (const structHelpPage& page : catalogue.Pages()) {
        structEntry entry;
        entry.strFile = page.strFile;
        entry.strTitle = page.strTitle;
        std::string html;
        if (reader(page.strFile, html)) entry.strText = g_fHtmlToText(html);
        else m_vecMissing.push_back(page.strFile);
        entry.strFoldedTitle = platform::g_fAsciiUpper(entry.strTitle);
        entry.strFoldedText = platform::g_fAsciiUpper(entry.strText);
        m_vecEntries.push_back(std::move(entry));
    }
    m_bIndexed = true;
}

std::vector<structHelpHit> CHelpSearch::Find(std::string_view query) const
{
    std::vector<std::string> words = QueryWords(query);
    for (std::string& word : words) word = platform::g_fAsciiUpper(word);
    std::vector<std::pair<size_t, structHelpHit>> found; // contents order, hit
    if (words.empty()) return {};
    for (size_t i = 0; i < m_vecEntries.size(); ++i) {
        const structEntry& entry = m_vecEntries[i];
        int score = 0;
        bool all = true;
        for (const std::string& word : words) {
            const int inTitle = countOccurrences(entry.strFoldedTitle, word);
            const int inText = countOccurrences(entry.strFoldedText, word);
            if (inTitle + inText == 0) {
                all = false;
                break;
            }
            score += 100 * inTitle + inText;
        }
        if (!all) continue;
        structHelpHit hit;
        hit.strFile = entry.strFile;
        hit.strTitle = entry.strTitle;
        hit.nScore = score;
        const size_t at = entry.strFoldedText.find(words.front());
        if (at != std::string::npos) {
            const size_t from = stepCodePoints(entry.strText, at, -20);
            const size_t to = stepCodePoints(entry.strText, at, 40);
            std::string excerpt = entry.strText.substr(from, to - from);
            std::replace(excerpt.begin(), excerpt.end(), '\n', ' ');
            hit.strExcerpt = (from > 0 ? "…" : "") + excerpt + (to < entry.strText.size() ? "…" : "");
        }
        found.push_back({i, std::move(hit)});
    }
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return a.second.nScore != b.second.nScore ? a.second.nScore > b.second.nScore : a.first < b.first;
    });
    std::vector<structHelpHit> hits;
    hits.reserve(found.size());
    for (auto& [order, hit] : found) hits.push_back(std::move(hit));
    return hits;
}
