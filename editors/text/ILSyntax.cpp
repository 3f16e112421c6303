#include "ILSyntax.h"

#include "platform/TextCodec.h"

#include <cctype>

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
char up(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
bool isSeparator(char c) { return c == '\t' || c == '\n' || c == ' ' || c == ','; }

bool equalsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (up(a[i]) != up(b[i])) return false;
    return true;
}

bool radixConstant(std::string_view word, std::string_view prefix, bool (*digit)(char))
{
    if (word.size() <= prefix.size() || word.substr(0, prefix.size()) != prefix) return false;
    for (char c : word.substr(prefix.size()))
        if (!digit(c)) return false;
    return true;
}

// Length of the element prefix at the start of w among the candidates, tried
// longest first; 0 when none.
size_t matchPrefix(std::string_view w, size_t at, std::string_view singles, bool withLM, bool withSM, bool withSD,
                   size_t& second)
{
    second = 0;
    if (at >= w.size()) return 0;
    const char a = up(w[at]);
    const char b = at + 1 < w.size() ? up(w[at + 1]) : '\0';
    if (withLM && a == 'L' && b == 'M') return 2;
    if (withSM && a == 'S' && b == 'M') return 2;
    if (withSD && a == 'S' && b == 'D') { second = 1; return 2; }
    if (singles.find(a) != std::string_view::npos) return 1;
    return 0;
}

size_t digitsAt(std::string_view w, size_t at)
{
    size_t n = 0;
    while (at + n < w.size() && isDigit(w[at + n])) ++n;
    return n;
}

// Counts characters, a multi-byte character as one.
size_t characterCount(std::string_view text) { return platform::g_fCharacterCount(text); }

size_t gbkLength(std::string_view text)
{
    auto n = platform::g_fGbkByteLength(text);
    return n ? *n : text.size();
}

} // namespace

bool g_fIsHexConstant(std::string_view word)
{
    return radixConstant(word, "16#", [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

bool g_fIsOctalConstant(std::string_view word)
{
    return radixConstant(word, "8#", [](char c) { return c >= '0' && c <= '7'; });
}

bool g_fIsBinaryConstant(std::string_view word)
{
    return radixConstant(word, "2#", [](char c) { return c == '0' || c == '1'; });
}

bool g_fIsDecimalNumber(std::string_view word)
{
    size_t i = (!word.empty() && (word[0] == '+' || word[0] == '-')) ? 1 : 0;
    int dots = 0;
    for (; i < word.size(); ++i) {
        if (word[i] == '.') {
            if (++dots > 1) return false;
        } else if (!isDigit(word[i])) {
            return false;
        }
    }
    return true;
}

bool g_fIsRealNumber(std::string_view word)
{
    size_t i = 0;
    const bool sign = !word.empty() && (word[0] == '+' || word[0] == '-');
    if (sign) i = 1;
    else if (word.empty() || !isDigit(word[0])) return false;
    i += digitsAt(word, i);
    if (i >= word.size() || word[i] != '.') return false;
    ++i;
    const size_t fraction = digitsAt(word, i);
    if (fraction == 0) return false;
    i += fraction;
    if (i >= word.size() || up(word[i]) != 'E') return false;
    ++i;
    if (i >= word.size() || !(word[i] == '+' || word[i] == '-' || isDigit(word[i]))) return false;
    ++i;
    return digitsAt(word, i) == word.size() - i;
}

bool g_fIsElementAddress(std::string_view word)
{
    // Both readings of an "S" pair are tried: SM8000 and S10 alike.
    for (size_t prefix : {size_t(2), size_t(1)}) {
        if (word.size() <= prefix) continue;
        const std::string_view head = word.substr(0, prefix);
        bool known = false;
        if (prefix == 2) known = equalsNoCase(head, "LM") || equalsNoCase(head, "SM") || equalsNoCase(head, "SD");
        else known = std::string_view("XYMSTCDVRZFH").find(up(head[0])) != std::string_view::npos;
        if (!known) continue;
        bool ok = true;
        for (char c : word.substr(prefix))
            if (!isDigit(c) && c != '.') ok = false;
        if (ok) return true;
    }
    return false;
}

bool g_fIsIndexedAddress(std::string_view w)
{
    size_t second = 0;
    // An indexed element: element, digits, "Z", digits.
    if (size_t p = matchPrefix(w, 0, "XYMSTCDVRFH", true, true, false, second)) {
        size_t n = digitsAt(w, p);
        if (n > 0 && p + n < w.size() && up(w[p + n]) == 'Z') {
            size_t m = digitsAt(w, p + n + 1);
            if (m > 0 && p + n + 1 + m == w.size()) return true;
        }
    }
    // A bit group: "K", digits, bit element, digits, optionally "Z" and digits.
    if (!w.empty() && up(w[0]) == 'K') {
        size_t n = digitsAt(w, 1);
        if (n == 0) return false;
        size_t at = 1 + n;
        size_t p = matchPrefix(w, at, "XYMS", true, true, false, second);
        if (p == 0) return false;
        at += p;
        size_t m = digitsAt(w, at);
        if (m == 0) return false;
        at += m;
        if (at == w.size()) return true;
        if (up(w[at]) != 'Z') return false;
        size_t z = digitsAt(w, at + 1);
        return z > 0 && at + 1 + z == w.size();
    }
    return false;
}

int g_fClassifyILWord(const std::string& word, int kind, bool bShowSymbol, const IILWordSource& source)
{
    if (kind == IL_WORD_CALLEE) return source.IsCaptionUsed(word) ? IL_STYLE_CALLEE : IL_STYLE_OTHER;
    if (kind == IL_WORD_ASCII) return characterCount(word) <= 8 ? IL_STYLE_NUMBER : IL_STYLE_OTHER;
    if (g_fIsHexConstant(word)) return IL_STYLE_HEX;
    if (g_fIsOctalConstant(word)) return IL_STYLE_OCTAL;
    if (g_fIsBinaryConstant(word)) return IL_STYLE_BINARY;
    if (g_fIsDecimalNumber(word) || g_fIsRealNumber(word)) return IL_STYLE_NUMBER;
    if (source.IsMnemonic(word)) return IL_STYLE_MNEMONIC;
    if (g_fIsElementAddress(word) || g_fIsIndexedAddress(word)) return IL_STYLE_ADDRESS;
    if (bShowSymbol) {
        if (!word.empty() && word[0] == '#') {
            if (source.IsLocalName(word.substr(1))) return IL_STYLE_LOCAL;
        } else if (source.IsGlobalName(word)) {
            return IL_STYLE_GLOBAL;
        }
    }
    return IL_STYLE_OTHER;
}

std::vector<uint8_t> g_fColouriseILLine(std::string_view text, int state, bool bLocked, bool bShowSymbol,
                                        const IILWordSource& source)
{
    std::vector<uint8_t> styles(text.size(), IL_STYLE_SEPARATOR);
    if (bLocked) {
        std::fill(styles.begin(), styles.end(), IL_STYLE_COMMENT);
        return styles;
    }
    if (state == 2) {
        const size_t comment = text.find("//");
        for (size_t i = 0; i < text.size(); ++i) styles[i] = i < comment ? IL_STYLE_OTHER : IL_STYLE_COMMENT;
        return styles;
    }
    int counter = 0, pendingKind = IL_WORD_PLAIN;
    size_t wordStart = 0;
    std::string word;
    auto styleWord = [&] {
        if (word.empty()) return;
        int kind = IL_WORD_PLAIN;
        if (counter == 0) {
            if (equalsNoCase(word, "CALL")) pendingKind = IL_WORD_CALLEE;
            else if (equalsNoCase(word, "ASC")) pendingKind = IL_WORD_ASCII;
            counter = 1;
        } else if (counter == 1) {
            kind = pendingKind;
            pendingKind = IL_WORD_PLAIN;
            counter = 2;
        }
        const int style = g_fClassifyILWord(word, kind, bShowSymbol, source);
        for (size_t k = 0; k < word.size(); ++k) styles[wordStart + k] = static_cast<uint8_t>(style);
        word.clear();
    };
    bool inQuote = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (word.empty()) wordStart = i;
        if (!inQuote && c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            styleWord();
            for (size_t k = i; k < text.size(); ++k) styles[k] = IL_STYLE_COMMENT;
            return styles;
        }
        if (!inQuote && isSeparator(c)) {
            styleWord();
            styles[i] = IL_STYLE_SEPARATOR;
            continue;
        }
        if (c == '"') {
            word += c;
            if (inQuote) {
                // The quoted text, quotes included, is one string; it counts as no word.
                for (size_t k = 0; k < word.size(); ++k) styles[wordStart + k] = IL_STYLE_NUMBER;
                word.clear();
            }
            inQuote = !inQuote;
            continue;
        }
        word += c;
    }
    styleWord();
    return styles;
}

bool g_fFormatILLine(const structCheckResult& result, bool bShowSymbol, std::string& out)
{
    out.clear();
    if (result.strName.empty()) {
        size_t b = 0;
        while (b < result.strComment.size() && (result.strComment[b] == ' ' || result.strComment[b] == '\t')) ++b;
        out = result.strComment.substr(b);
        return true;
    }
    for (char c : result.strName) out += up(c);
    size_t n = gbkLength(out);
    const auto& operands = bShowSymbol ? result.lstOperandName : result.lstOperandText;
    if (!operands.empty()) {
        if (n < 8) {
            out += "\t\t";
            n += 2;
        } else {
            out += "\t";
            n += 1;
        }
        for (const std::string& operand : operands) out += " " + operand;
    }
    if (!result.strComment.empty()) {
        long k = static_cast<long>(n) + 28 - static_cast<long>(gbkLength(out));
        if (k < 1) k = 1;
        out.append(static_cast<size_t>(k), ' ');
        out += result.strComment;
    }
    return true;
}

std::string g_fFirstILWord(std::string_view line)
{
    size_t b = 0;
    while (b < line.size() && (line[b] == ' ' || line[b] == '\t')) ++b;
    size_t e = b;
    while (e < line.size() && !isSeparator(line[e]) && line.substr(e, 2) != "//") ++e;
    return std::string(line.substr(b, e - b));
}

namespace {
struct Word { int s, e; };
std::vector<Word> wordsOf(std::string_view line)
{
    std::vector<Word> words;
    int i = 0, n = static_cast<int>(line.size());
    while (i < n) {
        while (i < n && isSeparator(line[static_cast<size_t>(i)])) ++i;
        if (i >= n) break;
        int s = i;
        while (i < n && !isSeparator(line[static_cast<size_t>(i)])) ++i;
        words.push_back({s, i});
    }
    return words;
}
} // namespace

structWordPos g_fGetWordPosition(std::string_view line, int pos, bool bForward)
{
    structWordPos wp;
    const int n = static_cast<int>(line.size());
    if (pos <= 0) return wp;
    if (pos >= n) {
        wp.nIndex = k_nWordLineEnd;
        return wp;
    }
    const std::vector<Word> words = wordsOf(line);
    int before = -1; // index of the last word ending at or before pos
    for (int i = 0; i < static_cast<int>(words.size()); ++i) {
        const Word& w = words[static_cast<size_t>(i)];
        if (w.s <= pos && pos < w.e) {
            wp.nIndex = i;
            wp.nBefore = pos - w.s;
            wp.nAfter = w.e - pos;
            return wp;
        }
        if (w.e <= pos) before = i;
    }
    // On a separator.
    if (bForward) {
        if (before < 0) return wp;
        wp.nIndex = before;
        const Word& w = words[static_cast<size_t>(before)];
        wp.nBefore = (w.e == pos) ? w.e - w.s : 0;
    } else {
        wp.nIndex = before + 1;
    }
    return wp;
}

int g_fWordStart(std::string_view line, int index)
{
    const std::vector<Word> words = wordsOf(line);
    if (index < 0 || index >= static_cast<int>(words.size())) return static_cast<int>(line.size());
    return words[static_cast<size_t>(index)].s;
}

int g_fWordEnd(std::string_view line, int index)
{
    const std::vector<Word> words = wordsOf(line);
    if (index < 0 || index >= static_cast<int>(words.size())) return static_cast<int>(line.size());
    return words[static_cast<size_t>(index)].e;
}

int g_fSetWordPosition(std::string_view line, const structWordPos& wp, bool bFromStart)
{
    if (wp.nIndex == -1) return 0;
    if (wp.nIndex == k_nWordLineEnd) return static_cast<int>(line.size());
    int p = bFromStart ? g_fWordStart(line, wp.nIndex) + wp.nBefore : g_fWordEnd(line, wp.nIndex) - wp.nAfter;
    if (p < 0) p = 0;
    if (p > static_cast<int>(line.size())) p = static_cast<int>(line.size());
    return p;
}

bool g_fTypingBoundary(int& state, unsigned char byte)
{
    if (byte == ' ') {
        if (state == 1) return false;
        state = 1;
        return true;
    }
    if (byte == '\t' || byte == '\n') {
        state = 2;
        return true;
    }
    const bool boundary = state == 1;
    state = 2;
    return boundary;
}
