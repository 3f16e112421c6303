// Data-block lines longer than the 1000 bytes a line may hold: typed key by
// key or pasted through the editor, broken and written in normal form, they
// give the compiled block exactly the values of the unbroken lines. Every
// radix, REAL, negative and 32-bit values, a doubled register and a line
// that continues the one before are covered.

#include "ILViewFixture.h"

#include "compiler/Creater.h"
#include "compiler/DBParser.h"
#include "compiler/Executer.h"
#include "compiler/UCodeStream.h"
#include "editors/text/DBLineFormat.h"
#include "editors/text/DataBlockDoc.h"
#include "editors/text/DataBlockView.h"
#include "editors/text/PLCTextCtrl.h"
#include "model/CheckResult.h"
#include "model/ErrorCenter.h"
#include "model/SimpleDatas.h"
#include "platform/Prompter.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <sstream>

namespace {

using S = QsciScintillaBase;

constexpr unsigned k_nLastD = 7999;

// The block the compiler makes of a text, written and read back as the
// download image holds it: one "Dn<tab><tab>word" line per register set.
// Empty, with the reason in why, when the compiler refuses the text.
std::string CompiledBlock(const std::string& text, std::string& why)
{
    CErrorCenter::ClearAllMessage();
    CDBParser parser(0, nullptr, k_nLastD, 0);
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) parser.ParseLine(line.c_str());
    if (parser.GetErrorCount() != 0) {
        structErrorMessage m;
        why = CErrorCenter::GetMessage(0, ERROR_PAGE_COMPILE, m) ? m.strCode + " " + m.strMessage : "refused";
        return {};
    }
    CUCodeStream written(true);
    parser.WriteBlock(written, k_nLastD + 1, 0, 1);
    CUCodeStream read(true);
    read.SetData(written.GetData());
    CDBParser decoder(0, nullptr, k_nLastD, 0);
    std::string block;
    if (!decoder.DecodeText(read, 0x200, k_nLastD + 1, 0, block)) why = "the block does not read back";
    return block;
}

// Where two compiled blocks part: empty when they are the same, else the
// first register line of each that differs.
std::string Difference(const std::string& got, const std::string& want)
{
    std::istringstream a(got), b(want);
    std::string x, y;
    for (int line = 1;; ++line) {
        const bool moreA = static_cast<bool>(std::getline(a, x));
        const bool moreB = static_cast<bool>(std::getline(b, y));
        if (!moreA && !moreB) return {};
        if (!moreA || !moreB || x != y)
            return "register line " + std::to_string(line) + ": \"" + (moreA ? x : "(none)") + "\" instead of \"" +
                   (moreB ? y : "(none)") + "\"";
    }
}

std::string Join(const std::vector<std::string>& items, const std::string& separator)
{
    std::string out;
    for (const std::string& item : items) out += (out.empty() ? "" : separator) + item;
    return out;
}

std::vector<std::string> Numbers(int count, const std::function<std::string(int)>& make)
{
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.push_back(make(i));
    return out;
}

std::string Format(const char* format, long long value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string Binary(unsigned long long value, int digits)
{
    std::string out = "2#";
    for (int bit = digits - 1; bit >= 0; --bit) out += ((value >> bit) & 1) ? '1' : '0';
    return out;
}

struct structLongCase {
    const char* name;
    std::vector<std::string> lines; // as the user writes them
};

std::vector<structLongCase> LongCases()
{
    std::vector<structLongCase> cases;
    // The values 1 to 260 and a 7 (1198 bytes), as a user typed them.
    cases.push_back({"Decimal", {"D400 " + Join(Numbers(260, [](int i) { return std::to_string(i + 1); }), ", ") + ", 7"}});
    // 16-bit and 32-bit hexadecimal values.
    cases.push_back({"Hexadecimal", {"D1000 " + Join(Numbers(150, [](int i) {
                                                        return i % 3 == 2 ? Format("16#%08llX", 0x1A2B3C4DLL + i)
                                                                          : Format("16#%llX", 97LL * i + 1);
                                                    }),
                                                    ",")}});
    // Binary values of 16 bits and of 20 (those take two registers).
    cases.push_back({"Binary", {"D2000 " + Join(Numbers(60, [](int i) {
                                                   return i % 2 ? Binary(0xA5A5A + i, 20) : Binary(0x5A5A + i, 16);
                                               }),
                                               " ")}});
    // REAL values with and without exponents, and negative ones.
    cases.push_back({"Real", {"D3000 " + Join(Numbers(130, [](int i) {
                                                 const char* forms[] = {"1.5", "-2.25E+3", "0.001", "3.4E38", "-7.0E-5"};
                                                 return std::string(forms[i % 5]);
                                             }),
                                             ", ")}});
    // Negative values at the edges of one and two registers.
    cases.push_back({"Negative", {"D4000 " + Join(Numbers(160, [](int i) {
                                                     const char* forms[] = {"-1", "-32768", "-32769", "-70000", "+32767"};
                                                     return std::string(forms[i % 5]);
                                                 }),
                                                 ",")}});
    // A doubled register: every value of its line takes two registers.
    cases.push_back({"DoubledRegister", {"DD5000 " + Join(Numbers(250, [](int i) { return std::to_string(3 * i); }), ", ")}});
    // A register line and a line without a register that continues it, both
    // long, written without blanks after the commas (the normal form adds them).
    cases.push_back({"ContinuedLines",
                     {"D6000 " + Join(Numbers(200, [](int i) { return std::to_string(1000 + i); }), ","),
                      Join(Numbers(200, [](int i) { return std::to_string(5000 + i); }), ",")}});
    // A long line with a comment that no longer fits behind its values.
    cases.push_back({"WithComment",
                     {"D7000 " + Join(Numbers(240, [](int i) { return std::to_string(i * 7); }), ", ") +
                      " // the speeds of the second axis, in steps per second"}});
    return cases;
}

// The lines of a text that are wider than a data-block line may be.
std::vector<std::string> WideLines(const std::string& text)
{
    std::vector<std::string> wide;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (g_fDBByteWidth(line) > k_nDBMaxLineBytes) wide.push_back(line.substr(0, 40) + "...");
    return wide;
}

// The fewest lines a user's line takes in normal form: its values in order,
// each line as full as the limit lets it be (a continued line starts with 8
// blanks or a register of up to 7 characters in its 8 columns), the comment
// behind the last value when there is room for it there. 0 when the
// verifier refuses the line.
size_t FewestLines(IExecuter* verifier, const std::string& line)
{
    structCheckResult result;
    if (verifier->ExecuteVerify(line.c_str(), &result, 0) == 0) return 0;
    const std::vector<std::string>& items = result.lstOperandText;
    size_t lines = 1, width = 8, next = 0, onLine = 0;
    if (!items.empty() && std::string("DdRr").find(items[0][0]) != std::string::npos) {
        width = std::max<size_t>(8, g_fDBByteWidth(items[0]) + 1);
        next = 1;
    }
    for (size_t i = next; i < items.size(); ++i) {
        const size_t w = g_fDBByteWidth(items[i]);
        if (onLine && width + 2 + w > k_nDBMaxLineBytes) {
            ++lines;
            width = 8;
            onLine = 0;
        }
        width += (onLine++ ? 2 : 0) + w;
    }
    const size_t at = result.strComment.find("//");
    if (at != std::string::npos && std::max<size_t>(width, 28) + g_fDBByteWidth(result.strComment.substr(at)) > k_nDBMaxLineBytes)
        ++lines;
    return lines;
}

size_t FewestLines(IExecuter* verifier, const std::vector<std::string>& lines)
{
    size_t total = 0;
    for (const std::string& line : lines) total += FewestLines(verifier, line);
    return total;
}

size_t LinesOf(const std::string& text)
{
    size_t count = 0;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) ++count;
    return count;
}

struct CSettings {
    CSettings() { CResourceCenter::m_pSimpleDatas = &store; }
    ~CSettings() { CResourceCenter::m_pSimpleDatas = nullptr; }
    CSimpleDatas store;
};

class DataBlockLongLines : public ::testing::TestWithParam<structLongCase> {
protected:
    void SetUp() override
    {
        platform::g_fSetPrompter(&prompter);
        ASSERT_NE(verifier, nullptr);
        view.resize(600, 300);
        view.show();
        view.GetCtrl()->setFocus();
        settle();
        original = Join(GetParam().lines, "\n") + "\n";
        expected = CompiledBlock(original, why);
        ASSERT_FALSE(expected.empty()) << why;
    }
    void TearDown() override
    {
        platform::g_fSetPrompter(nullptr);
        if (verifier) verifier->ReleaseVerifier();
        CErrorCenter::ClearAllMessage();
    }
    // What the view holds now: every line fits, none is marked wrong, and
    // the compiled block holds the values of the lines as written.
    void ExpectTheSameBlock()
    {
        const std::string text = view.GetCtrl()->GetText();
        EXPECT_EQ(WideLines(text), std::vector<std::string>{});
        for (int line = 0; line < view.GetCtrl()->LineCount(); ++line)
            EXPECT_FALSE(view.HasErrorMarker(line)) << line << ": " << view.GetLineText(line);
        EXPECT_GT(view.GetCtrl()->LineCount(), static_cast<int>(GetParam().lines.size()) + 1) << "nothing was broken";
        // Broken only where the next value has no room: no line is left with a value or two.
        EXPECT_EQ(view.GetCtrl()->LineCount(), static_cast<int>(FewestLines(verifier, GetParam().lines)) + 1) << text;
        std::string refused;
        EXPECT_EQ(Difference(CompiledBlock(text, refused), expected), "") << refused;
    }

    CSettings settings;
    platform::CScriptedPrompter prompter;
    IExecuter* verifier = ICreater().CreateDBVerifier(0, k_nLastD, 0);
    CDBDoc doc;
    CDBView view{&doc, [this] { return verifier; }};
    std::string original, expected, why;
};

} // namespace

// Broken alone and written in normal form by the verifier's items, each long
// line becomes lines that fit and keep every value; the normal form of each
// of them is itself.
TEST_P(DataBlockLongLines, BreakingAndTheNormalFormKeepEveryValue)
{
    const std::string broken = g_fBreakDBLines(original);
    EXPECT_EQ(WideLines(broken), std::vector<std::string>{});
    std::string refused;
    EXPECT_EQ(Difference(CompiledBlock(broken, refused), expected), "") << refused;
    const size_t fewest = FewestLines(verifier, GetParam().lines);
    EXPECT_EQ(LinesOf(broken), fewest) << broken;
    // Each broken piece in normal form stays one line.
    std::string pieces;
    std::istringstream brokenLines(broken);
    for (std::string piece; std::getline(brokenLines, piece);) {
        structCheckResult result;
        ASSERT_NE(verifier->ExecuteVerify(piece.c_str(), &result, 0), 0) << piece.substr(0, 60);
        pieces += g_fFormatDBLine(result.lstOperandText, result.strComment) + "\n";
    }
    EXPECT_EQ(LinesOf(pieces), fewest) << pieces;
    EXPECT_EQ(Difference(CompiledBlock(pieces, refused), expected), "") << refused;

    std::string normal;
    for (const std::string& line : GetParam().lines) {
        structCheckResult result;
        ASSERT_NE(verifier->ExecuteVerify(line.c_str(), &result, 0), 0) << line.substr(0, 60);
        normal += g_fFormatDBLine(result.lstOperandText, result.strComment) + "\n";
    }
    EXPECT_EQ(WideLines(normal), std::vector<std::string>{});
    EXPECT_EQ(LinesOf(normal), fewest) << normal;
    EXPECT_EQ(Difference(CompiledBlock(normal, refused), expected), "") << refused;
    std::istringstream lines(normal);
    for (std::string line; std::getline(lines, line);) {
        structCheckResult result;
        ASSERT_NE(verifier->ExecuteVerify(line.c_str(), &result, 0), 0) << line;
        EXPECT_EQ(g_fFormatDBLine(result.lstOperandText, result.strComment), line);
    }
}

// Typed key by key, each line ended with Enter, as a user writes them.
TEST_P(DataBlockLongLines, TypedLinesKeepEveryValue)
{
    for (const std::string& line : GetParam().lines) {
        QTest::keyClicks(view.GetCtrl(), QString::fromStdString(line));
        QTest::keyClick(view.GetCtrl(), Qt::Key_Return);
        settle();
    }
    ExpectTheSameBlock();
}

// Pasted from the clipboard with the editor's own paste (Ctrl+V).
TEST_P(DataBlockLongLines, PastedLinesKeepEveryValue)
{
    QGuiApplication::clipboard()->setText(QString::fromStdString(Join(GetParam().lines, "\r\n") + "\r\n"));
    QTest::keyClick(view.GetCtrl(), Qt::Key_V, Qt::ControlModifier);
    settle();
    // The caret leaves the last line, as after any paste the user goes on.
    QTest::keyClick(view.GetCtrl(), Qt::Key_Up);
    settle();
    ExpectTheSameBlock();
}

INSTANTIATE_TEST_SUITE_P(Forms, DataBlockLongLines, ::testing::ValuesIn(LongCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The line of the report: 221 stays 221 wherever the 1000-byte mark falls,
// and the continued line goes on at D620.
TEST(DBLineFormat, TheValueAtTheBreakStaysWhole)
{
    const std::string line = "D400 " + Join(Numbers(260, [](int i) { return std::to_string(i + 1); }), ", ") + ", 7";
    const std::vector<structDBLineBreak> breaks = g_fDBLineBreaks(line);
    ASSERT_EQ(breaks.size(), 1u);
    const std::string broken = g_fBreakDBLines(line);
    const size_t feed = broken.find('\n');
    EXPECT_LE(feed, k_nDBMaxLineBytes);
    // The break stands between two values; the next line starts with the next value.
    const std::string first = broken.substr(0, feed);
    const std::string next = broken.substr(feed + 1);
    const int lastOfFirst = std::stoi(first.substr(first.rfind(' ') + 1));
    EXPECT_EQ(next.substr(0, 8), std::string(8, ' '));
    EXPECT_EQ(std::stoi(next.substr(8)), lastOfFirst + 1);
    // A doubled register's continued line names where its values go on.
    const std::string wide = "DD100 " + Join(Numbers(300, [](int i) { return std::to_string(i); }), ", ");
    const std::string wideBroken = g_fBreakDBLines(wide);
    const std::string wideNext = wideBroken.substr(wideBroken.find('\n') + 1);
    const std::string head = wideNext.substr(0, wideNext.find(' '));
    const int firstValue = std::stoi(wideNext.substr(8));
    EXPECT_EQ(head, "DD" + std::to_string(100 + 2 * firstValue));
}

// A digit typed into the middle of a full line: the value it lands in grows,
// the line gives its last value to a continued line, and the caret stays
// behind the digit.
TEST(DataBlockLongLine, TypingInsideAFullLineMovesItsLastValueOn)
{
    CSettings settings;
    platform::CScriptedPrompter prompter;
    platform::g_fSetPrompter(&prompter);
    IExecuter* verifier = ICreater().CreateDBVerifier(0, k_nLastD, 0);
    ASSERT_NE(verifier, nullptr);
    {
        CDBDoc doc;
        CDBView view(&doc, [verifier] { return verifier; });
        view.show();
        view.GetCtrl()->setFocus();
        std::vector<std::string> values = Numbers(199, [](int i) { return std::to_string(1000 + i); });
        std::string line = "D10 " + Join(values, ", ");
        while (g_fDBByteWidth(line) < k_nDBMaxLineBytes) line += " ";
        setText(view, line, 4 + 6 * 50 + 2); // inside the 51st value, after "10"
        QTest::keyClick(view.GetCtrl(), Qt::Key_7);
        settle();
        EXPECT_EQ(view.GetCtrl()->LineCount(), 2);
        EXPECT_LE(g_fDBByteWidth(view.GetLineText(0)), k_nDBMaxLineBytes);
        const long caret = view.GetCtrl()->CurrentPos();
        EXPECT_EQ(view.GetCtrl()->LineFromPosition(caret), 0);
        EXPECT_EQ(view.GetCtrl()->GetTextRange(caret - 3, caret), "107");
        values[50] = "107" + values[50].substr(2);
        std::string why;
        const std::string expected = CompiledBlock("D10 " + Join(values, ", ") + "\n", why);
        ASSERT_FALSE(expected.empty()) << why;
        EXPECT_EQ(Difference(CompiledBlock(view.GetCtrl()->GetText(), why), expected), "") << why;
    }
    verifier->ReleaseVerifier();
    platform::g_fSetPrompter(nullptr);
}

// Lines made of every kind of item and separator, broken at many widths (a
// fixed sequence of pseudo-random choices): breaking them as they stand and
// writing them in normal form give the compiled values of the unbroken
// line, and each normal-form piece is its own normal form.
TEST(DBLineFormat, LinesOfEveryFormKeepTheirValuesAtAnyWidth)
{
    unsigned seed = 12345;
    const auto pick = [&seed](unsigned n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    const char* const items[] = {"1",   "22",   "333",     "-7", "65536",   "16#FF", "16#12345678",
                                 "2#101", "1.5", "-2.5E+3", "70000", "+5", "D5", "abc"};
    const char* const separators[] = {" ", ",", ", ", "\t", "  ,  "};
    const char* const registers[] = {"D10", "DD20", "d30", "dd40", ""};
    IExecuter* verifier = ICreater().CreateDBVerifier(0, k_nLastD, 0);
    ASSERT_NE(verifier, nullptr);
    int valid = 0;
    for (int round = 0; round < 6000; ++round) {
        std::string line = registers[pick(5)];
        for (unsigned i = 0, n = pick(30); i < n; ++i) {
            line += separators[pick(5)];
            line += items[pick(pick(10) == 0 ? 14 : 12)]; // now and then an item the compiler refuses
        }
        if (pick(3) == 0) line += std::string(separators[pick(5)]) + "// note 中文 " + std::string(pick(40), 'c');
        if (pick(4) == 0) line += separators[pick(5)];
        const size_t width = 8 + pick(60);
        std::string why;
        const std::string expected = CompiledBlock(line + "\n", why);
        if (expected.empty()) continue; // refused as it stands: nothing to keep
        ++valid;
        const std::string broken = g_fBreakDBLines(line, width);
        ASSERT_EQ(Difference(CompiledBlock(broken + "\n", why), expected), "")
            << why << "\nwidth " << width << "\n" << line << "\n" << broken;
        structCheckResult result;
        if (verifier->ExecuteVerify(line.c_str(), &result, 0) == 0) continue;
        const std::string normal = g_fFormatDBLine(result.lstOperandText, result.strComment, width);
        ASSERT_EQ(Difference(CompiledBlock(normal + "\n", why), expected), "")
            << why << "\nwidth " << width << "\n" << line << "\n" << normal;
        std::istringstream pieces(normal);
        for (std::string piece; std::getline(pieces, piece);) {
            structCheckResult again;
            ASSERT_NE(verifier->ExecuteVerify(piece.c_str(), &again, 0), 0) << piece;
            ASSERT_EQ(g_fFormatDBLine(again.lstOperandText, again.strComment, width), piece) << line;
        }
    }
    verifier->ReleaseVerifier();
    EXPECT_GT(valid, 3000);
}
