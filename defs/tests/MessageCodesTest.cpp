// The one list of message codes (defs/MessageCodes.h): each code once, and
// no source of the system writing a code out instead of naming it from the
// list, so that no message can be raised without being listed (and so held
// to its catalogue entry by the catalogue test). Read from the source tree,
// so a new file that writes a code fails here.

#include "defs/MessageCodes.h"

#include "tests/support/SourceTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct structLiteral {
    int nLine;             // where it starts, from 1
    std::string strText;   // between the quotes, escapes as written
};

bool IsIdentifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The identifier or number that ends just before at.
std::string WordBefore(const std::string& text, size_t at)
{
    size_t start = at;
    while (start > 0 && IsIdentifierChar(text[start - 1])) --start;
    return text.substr(start, at - start);
}

bool IsEncodingPrefix(const std::string& word) { return word.empty() || word == "L" || word == "u" || word == "U" || word == "u8"; }

// The string literals of a C++ source, comments and character literals
// skipped; raw strings are read to their own delimiter. Enough of the
// language for the rule: not a compiler.
std::vector<structLiteral> StringLiterals(const std::string& text)
{
    std::vector<structLiteral> out;
    int line = 1;
    size_t i = 0;
    const size_t n = text.size();
    auto advanceTo = [&](size_t end) {
        for (; i < end && i < n; ++i)
            if (text[i] == '\n') ++line;
    };
    while (i < n) {
        const char c = text[i];
        if (c == '\n') {
            ++line;
            ++i;
        } else if (c == '/' && i + 1 < n && text[i + 1] == '/') {
            advanceTo(std::min(text.find('\n', i), n));
        } else if (c == '/' && i + 1 < n && text[i + 1] == '*') {
            const size_t end = text.find("*/", i + 2);
            advanceTo(end == std::string::npos ? n : end + 2);
        } else if (c == '\'') {
            // A digit separator (1'000) belongs to its number.
            const std::string word = WordBefore(text, i);
            if (!word.empty() && std::isdigit(static_cast<unsigned char>(word[0]))) {
                ++i;
                continue;
            }
            size_t end = i + 1;
            while (end < n && text[end] != '\'' && text[end] != '\n') end += text[end] == '\\' ? 2 : 1;
            advanceTo(end + 1);
        } else if (c == '"') {
            const std::string word = WordBefore(text, i);
            const bool raw = !word.empty() && word.back() == 'R' && IsEncodingPrefix(word.substr(0, word.size() - 1));
            const int startLine = line;
            if (raw) {
                const size_t open = text.find('(', i + 1);
                if (open == std::string::npos) break;
                const std::string close = ")" + text.substr(i + 1, open - i - 1) + "\"";
                const size_t end = text.find(close, open + 1);
                const size_t stop = end == std::string::npos ? n : end;
                out.push_back({startLine, text.substr(open + 1, stop - open - 1)});
                advanceTo(stop + close.size());
            } else {
                size_t end = i + 1;
                while (end < n && text[end] != '"' && text[end] != '\n') end += text[end] == '\\' ? 2 : 1;
                out.push_back({startLine, text.substr(i + 1, std::min(end, n) - i - 1)});
                advanceTo(end + 1);
            }
        } else {
            ++i;
        }
    }
    return out;
}

struct structCodeUse {
    int nLine;
    std::string strCode;
};

// The message codes written in the string literals of a source.
std::vector<structCodeUse> CodesWritten(const std::string& text)
{
    static const std::regex code(R"((^|[^A-Za-z0-9_])([EW][0-9]{4})(?![A-Za-z0-9_]))");
    std::vector<structCodeUse> out;
    for (const structLiteral& literal : StringLiterals(text))
        for (std::sregex_iterator it(literal.strText.begin(), literal.strText.end(), code), end; it != end; ++it)
            out.push_back({literal.nLine, (*it)[2]});
    return out;
}

TEST(MessageCodeScan, FindsCodesInStringLiteralsOnly)
{
    struct Case {
        const char* what;
        const char* source;
        std::vector<std::string> expected; // "line:code"
    } cases[] = {
        {"a code raised", "Report(\"E1003\", x);\n", {"1:E1003"}},
        {"a code in a longer text", "a;\nstd::string s = \"W2001: done\";\n", {"2:W2001"}},
        {"two on a line", "f(ok ? \"E0001\" : \"E1150\");", {"1:E0001", "1:E1150"}},
        {"in a line comment", "// \"E1003\" at every open end\nx = 1;\n", {}},
        {"in a block comment", "/* the codes \"E1003\"\n and \"E1004\" */ y = \"E0002\";", {"2:E0002"}},
        {"a raw string", "auto s = R\"(E0015 \"quoted\")\";\nauto t = u8R\"x(E0016)x\";", {"1:E0015", "2:E0016"}},
        {"a character literal holding a quote", "c = '\"'; s = \"E0024\";", {"1:E0024"}},
        {"an escaped quote inside", "s = \"say \\\"E0004\\\"\"; t = 'E';", {"1:E0004"}},
        {"a digit separator", "n = 1'000; s = \"E0066\"; m = 2'000;", {"1:E0066"}},
        {"no code: more digits, a longer word", "s = \"E10030\"; t = \"XE1003\"; u = \"E1003x\"; v = \"e1003\";", {}},
        {"a code before a colon or a placeholder", "s = \"E1003:%s\"; t = \"(W2003)\";", {"1:E1003", "1:W2003"}},
        {"no code: an identifier", "msgcode::E1003; CODE(E1003, OpenCircuit)", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> found;
        for (const structCodeUse& use : CodesWritten(c.source))
            found.push_back(std::to_string(use.nLine) + ":" + use.strCode);
        EXPECT_EQ(found, c.expected) << c.what;
    }
}

TEST(MessageCodes, EachCodeIsListedOnceAndWellFormed)
{
    static const std::regex form("[EW][0-9]{4}");
    std::map<std::string, std::string> seen;
    for (const msgcode::structMessageCode& entry : msgcode::k_aAllCodes) {
        EXPECT_TRUE(std::regex_match(entry.szCode, form)) << entry.szCode << " (" << entry.szName << ")";
        const auto [at, fresh] = seen.emplace(entry.szCode, entry.szName);
        EXPECT_TRUE(fresh) << entry.szCode << " is listed as both " << at->second << " and " << entry.szName;
    }
    EXPECT_STREQ(msgcode::OpenCircuit, "E1003");
    EXPECT_STREQ(msgcode::CommDone, "W2001");
}

// The sources that may write codes out: the tests, which assert what the
// user sees, and the help (help/), whose pages are written about every code
// of the catalogue, those nothing raises included, and which raises none.
bool MayWriteCodes(const std::string& path)
{
    const fs::path p(path);
    if (!p.empty() && *p.begin() == "help") return true;
    return std::any_of(p.begin(), p.end(), [](const fs::path& part) { return part == "tests"; });
}

// Every other source of the system: a message it raises is named from the
// list, so a code written out is one the list may lack.
TEST(MessageCodes, NoSourceWritesACodeOutsideTheList)
{
    std::map<std::string, std::string> listed;
    for (const msgcode::structMessageCode& entry : msgcode::k_aAllCodes) listed.emplace(entry.szCode, entry.szName);

    const fs::path root(TARVIK_SOURCE_DIR);
    std::vector<std::string> folders = source_tree::TopFolders(root);
    for (const char* expected : {"compiler", "online", "app", "defs"})
        EXPECT_NE(std::find(folders.begin(), folders.end(), expected), folders.end()) << expected;

    std::string wrong;
    size_t scanned = 0;
    for (const std::string& folder : folders)
        for (const source_tree::structSourceFile& file : source_tree::FilesUnder(root, folder)) {
            if (MayWriteCodes(file.strPath)) continue;
            ++scanned;
            std::ifstream in(file.full, std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            for (const structCodeUse& use : CodesWritten(text.str())) {
                const auto name = listed.find(use.strCode);
                wrong += file.strPath + ":" + std::to_string(use.nLine) + ": \"" + use.strCode + "\" ";
                wrong += name != listed.end()
                             ? "is written out: use msgcode::" + name->second + "\n"
                             : "is not in defs/MessageCodes.h: add a line for it there (and its catalogue entry), "
                               "then use its constant\n";
            }
        }
    EXPECT_GT(scanned, 0u);
    EXPECT_TRUE(wrong.empty()) << wrong;
}

} // namespace
