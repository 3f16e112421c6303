// Text pasted into the data block, as any program may put it on the
// clipboard: refused when it holds a NUL character, otherwise brought into
// the editor's form (line feeds only, lines over the limit broken between
// their values) and then checked line by line as the editor checks a
// pasted line, each valid line written in its normal form. The compiler
// makes the same block of the pasted text and of the text as it came (and
// refuses the one when it refuses the other); a valid line is wider than
// the limit only where a value needs the width; a line that fits keeps to
// one line in normal form, and a normal form is its own normal form.
#include "FuzzInput.h"

#include "compiler/Creater.h"
#include "compiler/DBLineSyntax.h"
#include "compiler/DBParser.h"
#include "compiler/Executer.h"
#include "compiler/UCodeStream.h"
#include "editors/text/DBLineFormat.h"
#include "model/CheckResult.h"
#include "model/ErrorCenter.h"

#include <QString>

#include <sstream>
#include <vector>

namespace {

constexpr unsigned k_nLastD = 7999;
constexpr unsigned k_nLastR = 2047;

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The compiled block of the lines; empty when the compiler refuses them.
std::string Compiled(const std::vector<std::string>& lines)
{
    CDBParser parser(0, nullptr, k_nLastD, k_nLastR);
    for (const std::string& line : lines) parser.ParseLine(line.c_str());
    std::string block;
    if (parser.GetErrorCount() == 0) {
        CUCodeStream stream(true);
        parser.WriteBlock(stream, k_nLastD + 1, k_nLastR + 1, 1);
        const auto& bytes = stream.GetData();
        block.assign(bytes.begin(), bytes.end());
        block += '.'; // an accepted text is never empty
    }
    CErrorCenter::ClearAllMessage();
    return block;
}

// Whether a valid line is too wide for every way of breaking it between its
// values: a value (after a continued line's 8 columns), or the register with
// its first value, which never part, is wider than the limit.
bool NeedsTheWidth(const std::string& line)
{
    std::size_t commentAt = std::string::npos;
    const std::vector<structDBItem> items = g_fDBLineItems(line, commentAt);
    const auto width = [&](std::size_t k) { return g_fDBByteWidth(line.substr(items[k].nBegin, items[k].nEnd - items[k].nBegin)); };
    const bool hasRegister = !items.empty() && g_fIsDBRegisterLetter(line[items[0].nBegin]);
    if (hasRegister && items.size() > 1 && std::max<std::size_t>(8, width(0) + 1) + width(1) > k_nDBMaxLineBytes) return true;
    for (std::size_t k = hasRegister ? 1 : 0; k < items.size(); ++k)
        if (8 + width(k) > k_nDBMaxLineBytes) return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static IExecuter* verifier = ICreater().CreateDBVerifier(0, k_nLastD, k_nLastR);
    g_fFuzzCheck(verifier != nullptr, "the verifier is made");
    const std::string bytes = g_fFuzzBytes(data, std::min<size_t>(size, 8192));
    // Any bytes at all are taken without harm; the clipboard's text is UTF-8.
    (void)g_fNormalizeDBPaste(bytes);
    const std::string text = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())).toStdString();

    if (g_fDBPasteHoldsNul(text)) return 0; // refused before anything is pasted
    const std::string pasted = g_fNormalizeDBPaste(text);
    g_fFuzzCheck(pasted.find('\r') == std::string::npos, "line feeds only");
    std::string lf;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') lf += text[i];
        else if (i + 1 >= text.size() || text[i + 1] != '\n') lf += '\n';
    }
    const std::string block = Compiled(Lines(lf));
    const std::vector<std::string> lines = Lines(pasted);
    g_fFuzzCheck(Compiled(lines) == block, "the pasted text gives the block of the text as it came");

    std::vector<std::string> checked;
    for (const std::string& line : lines) {
        const bool fits = g_fDBByteWidth(line) <= k_nDBMaxLineBytes;
        structCheckResult result;
        if (line.find_first_not_of(" \t") == std::string::npos || verifier->ExecuteVerify(line.c_str(), &result, 0) == 0) {
            checked.push_back(line); // a line in error stays as it is, marked
            continue;
        }
        g_fFuzzCheck(fits || NeedsTheWidth(line), "a valid line is wide only where a value needs the width");
        const std::string normal = g_fFormatDBLine(result.lstOperandText, result.strComment);
        g_fFuzzCheck(!fits || normal.find('\n') == std::string::npos, "a line that fits stays one line");
        for (const std::string& piece : Lines(normal)) {
            structCheckResult again;
            g_fFuzzCheck(verifier->ExecuteVerify(piece.c_str(), &again, 0) != 0, "a normal form is valid");
            g_fFuzzCheck(g_fFormatDBLine(again.lstOperandText, again.strComment) == piece,
                         "a normal form is its own normal form");
            checked.push_back(piece);
        }
    }
    g_fFuzzCheck(Compiled(checked) == block, "the checked lines give the same block");
    CErrorCenter::ClearAllMessage();
    return 0;
}
