#include "help/HelpCatalogue.h"

#include "platform/AtomicFile.h"
#include "platform/PathUtil.h"
#include "platform/TextCodec.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace {

constexpr std::string_view k_strSignature = "TARVIK-HELP\t1";

std::vector<std::string_view> splitTabs(std::string_view line)
{
    std::vector<std::string_view> fields;
    size_t start = 0;
    while (true) {
        const size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos) break;
        start = tab + 1;
    }
    return fields;
}

bool holdsBreak(std::string_view text)
{
    return text.find_first_of("\t\r\n") != std::string_view::npos;
}

std::string contextText(unsigned context)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%X", context);
    return buffer;
}

bool parseContext(std::string_view text, unsigned& context)
{
    if (text.size() < 3 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) return false;
    const char* first = text.data() + 2;
    const char* last = text.data() + text.size();
    auto [end, ec] = std::from_chars(first, last, context, 16);
    return ec == std::errc() && end == last;
}

} // namespace

std::string CHelpCatalogue::FoldKeyword(std::string_view keyword)
{
    const size_t first = keyword.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const size_t last = keyword.find_last_not_of(" \t\r\n");
    return platform::g_fAsciiUpper(keyword.substr(first, last - first + 1));
}

bool CHelpCatalogue::IsPageFileName(std::string_view file)
{
    constexpr std::string_view suffix = ".html";
    if (file.size() <= suffix.size() || file.substr(file.size() - suffix.size()) != suffix) return false;
    for (char c : file.substr(0, file.size() - suffix.size()))
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
            return false;
    return true;
}

void CHelpCatalogue::clear()
{
    m_vecPages.clear();
    m_mapPages.clear();
    m_vecKeywords.clear();
    m_mapContexts.clear();
}

bool CHelpCatalogue::AddPage(const std::string& file, const std::string& title, int depth, std::string& error)
{
    if (!IsPageFileName(file)) {
        error = "页面文件名“" + file + "”不合规定";
        return false;
    }
    if (title.empty() || holdsBreak(title)) {
        error = "页面“" + file + "”的标题为空或含有制表符、换行符";
        return false;
    }
    const int deepest = m_vecPages.empty() ? 0 : m_vecPages.back().nDepth + 1;
    if (depth < 0 || depth > deepest || depth > k_nMaxDepth) {
        error = "页面“" + file + "”的目录层次" + std::to_string(depth) + "不能接在上一页之后";
        return false;
    }
    if (m_mapPages.count(file)) {
        error = "页面“" + file + "”重复";
        return false;
    }
    m_mapPages.emplace(file, m_vecPages.size());
    m_vecPages.push_back({file, title, depth});
    return true;
}

namespace {

// The first keyword entry whose folded text is not before folded.
std::vector<structHelpKeyword>::const_iterator keywordAt(const std::vector<structHelpKeyword>& keywords,
                                                         const std::string& folded)
{
    return std::lower_bound(keywords.begin(), keywords.end(), folded,
                            [](const structHelpKeyword& entry, const std::string& key) { return entry.strFolded < key; });
}

} // namespace

bool CHelpCatalogue::checkKeyword(const std::string& keyword, const std::string& file, std::string& folded,
                                  std::string& error) const
{
    folded = FoldKeyword(keyword);
    if (folded.empty() || holdsBreak(keyword)) {
        error = "关键字“" + keyword + "”为空或含有制表符、换行符";
        return false;
    }
    if (!FindPage(file)) {
        error = "关键字“" + keyword + "”指向的页面“" + file + "”不存在";
        return false;
    }
    return true;
}

bool CHelpCatalogue::AddKeyword(const std::string& keyword, const std::string& file, std::string& error)
{
    std::string folded;
    if (!checkKeyword(keyword, file, folded, error)) return false;
    auto at = keywordAt(m_vecKeywords, folded);
    if (at != m_vecKeywords.end() && at->strFolded == folded) {
        error = "关键字“" + keyword + "”重复";
        return false;
    }
    m_vecKeywords.insert(at, {keyword, file, folded});
    return true;
}

bool CHelpCatalogue::addKeywords(std::vector<structKeywordRecord> records, int& failedLine, std::string& error)
{
    // Each record on its own, in file order; then the index, empty before,
    // sorted once and every keyword that an earlier line already gave found
    // beside it.
    std::vector<structHelpKeyword> added;
    std::vector<int> lines;
    added.reserve(records.size());
    failedLine = -1;
    for (structKeywordRecord& record : records) {
        std::string folded;
        if (!checkKeyword(record.strKeyword, record.strFile, folded, error)) {
            failedLine = record.nLine;
            break;
        }
        added.push_back({std::move(record.strKeyword), std::move(record.strFile), std::move(folded)});
        lines.push_back(record.nLine);
    }
    std::vector<size_t> order(added.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return added[a].strFolded < added[b].strFolded; });
    int repeatLine = -1;
    size_t repeated = 0;
    auto noteRepeat = [&](size_t index) {
        if (repeatLine < 0 || lines[index] < repeatLine) {
            repeatLine = lines[index];
            repeated = index;
        }
    };
    for (size_t i = 0; i < order.size(); ++i) {
        if (i > 0 && added[order[i - 1]].strFolded == added[order[i]].strFolded) noteRepeat(order[i]);
    }
    if (repeatLine >= 0 && (failedLine < 0 || repeatLine < failedLine)) {
        failedLine = repeatLine;
        error = "关键字“" + added[repeated].strKeyword + "”重复";
    }
    if (failedLine >= 0) return false;
    m_vecKeywords.clear();
    m_vecKeywords.reserve(added.size());
    for (size_t index : order) m_vecKeywords.push_back(std::move(added[index]));
    return true;
}

bool CHelpCatalogue::AddContext(unsigned context, const std::string& file, std::string& error)
{
    if (!FindPage(file)) {
        error = "上下文编号" + contextText(context) + "指向的页面“" + file + "”不存在";
        return false;
    }
    if (!m_mapContexts.emplace(context, file).second) {
        error = "上下文编号" + contextText(context) + "重复";
        return false;
    }
    return true;
}

bool CHelpCatalogue::Parse(std::string_view text, std::string& error)
{
    clear();
    size_t pos = 0;
    int lineNo = 0;
    auto fail = [&](const std::string& why) {
        error = "帮助索引第" + std::to_string(lineNo) + "行：" + why;
        clear();
        return false;
    };
    std::vector<structKeywordRecord> keywords;                 // added once the pages are there
    std::vector<std::pair<int, std::pair<std::string, std::string>>> contexts; // likewise
    std::string_view line;
    while (platform::g_fNextLine(text, pos, line)) {
        ++lineNo;
        if (lineNo == 1) {
            if (line != k_strSignature) return fail("不是帮助索引文件（缺少文件头）");
            continue;
        }
        if (line.empty()) continue;
        if (!platform::g_fIsValidUtf8(line)) return fail("含有无效的字符");
        const std::vector<std::string_view> fields = splitTabs(line);
        if (fields[0] == "P") {
            if (fields.size() != 4) return fail("页面记录应有4个字段");
            int depth = -1;
            auto [end2, ec] = std::from_chars(fields[2].data(), fields[2].data() + fields[2].size(), depth);
            if (ec != std::errc() || end2 != fields[2].data() + fields[2].size()) return fail("目录层次不是数字");
            std::string why;
            if (!AddPage(std::string(fields[1]), std::string(fields[3]), depth, why)) return fail(why);
        } else if (fields[0] == "K" || fields[0] == "C") {
            if (fields.size() != 3) return fail("关键字或上下文记录应有3个字段");
            if (fields[0] == "K") keywords.push_back({lineNo, std::string(fields[1]), std::string(fields[2])});
            else contexts.push_back({lineNo, {std::string(fields[1]), std::string(fields[2])}});
        } else {
            return fail("无法识别的记录“" + std::string(fields[0]) + "”");
        }
    }
    if (lineNo == 0) return fail("文件为空");
    if (m_vecPages.empty()) return fail("没有页面");
    // The first refused record in file order, of the contexts and of the keywords.
    int contextLine = -1;
    std::string contextWhy;
    for (const auto& [line, record] : contexts) {
        unsigned context = 0;
        if (!parseContext(record.first, context)) contextWhy = "上下文编号“" + record.first + "”不是十六进制数";
        else if (AddContext(context, record.second, contextWhy)) continue;
        contextLine = line;
        break;
    }
    int keywordLine = -1;
    std::string keywordWhy;
    addKeywords(std::move(keywords), keywordLine, keywordWhy);
    if (contextLine >= 0 && (keywordLine < 0 || contextLine < keywordLine)) {
        lineNo = contextLine;
        return fail(contextWhy);
    }
    if (keywordLine >= 0) {
        lineNo = keywordLine;
        return fail(keywordWhy);
    }
    return true;
}

std::string CHelpCatalogue::Serialize() const
{
    std::string out(k_strSignature);
    out += '\n';
    for (const structHelpPage& page : m_vecPages)
        out += "P\t" + page.strFile + '\t' + std::to_string(page.nDepth) + '\t' + page.strTitle + '\n';
    for (const structHelpKeyword& entry : m_vecKeywords) out += "K\t" + entry.strKeyword + '\t' + entry.strFile + '\n';
    for (const auto& [context, file] : m_mapContexts) out += "C\t" + contextText(context) + '\t' + file + '\n';
    return out;
}

bool CHelpCatalogue::Load(const std::string& folder, std::string& error)
{
    clear();
    m_strFolder.clear();
    const std::string path = platform::g_fJoinPath(folder, k_strIndexFile);
    std::string bytes, why;
    if (!platform::g_fReadWholeFile(path, bytes, &why)) {
        error = "找不到帮助索引文件“" + path + "”";
        return false;
    }
    if (!Parse(bytes, error)) {
        error = path + "：" + error;
        return false;
    }
    m_strFolder = folder;
    return true;
}

const structHelpPage* CHelpCatalogue::FindPage(std::string_view file) const
{
    const int index = PageIndex(file);
    return index < 0 ? nullptr : &m_vecPages[static_cast<size_t>(index)];
}

int CHelpCatalogue::PageIndex(std::string_view file) const
{
    auto it = m_mapPages.find(file);
    return it == m_mapPages.end() ? -1 : static_cast<int>(it->second);
}

std::string CHelpCatalogue::PagePath(std::string_view file) const
{
    return platform::g_fJoinPath(m_strFolder, file);
}

const structHelpPage* CHelpCatalogue::Lookup(std::string_view keyword) const
{
    const int at = IndexPosition(keyword);
    if (at < 0) return nullptr;
    const structHelpKeyword& entry = m_vecKeywords[static_cast<size_t>(at)];
    return entry.strFolded == FoldKeyword(keyword) ? FindPage(entry.strFile) : nullptr;
}

int CHelpCatalogue::IndexPosition(std::string_view keyword) const
{
    if (m_vecKeywords.empty()) return -1;
    auto at = keywordAt(m_vecKeywords, FoldKeyword(keyword));
    if (at == m_vecKeywords.end()) --at;
    return static_cast<int>(at - m_vecKeywords.begin());
}

const structHelpPage* CHelpCatalogue::ContextPage(unsigned context) const
{
    auto it = m_mapContexts.find(context);
    return it == m_mapContexts.end() ? nullptr : FindPage(it->second);
}
