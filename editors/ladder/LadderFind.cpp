// Find and replace of operands in the ladder document.

#include "LadderDoc.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr unsigned k_nMsgNoNameChange = 63092;

std::string upper(std::string text)
{
    for (char& ch : text) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return text;
}

// The line's tokens split at blanks; a quoted string stays one token with its blanks.
std::vector<std::string> tokens(const std::string& line)
{
    std::vector<std::string> out;
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ') {
            ++i;
            continue;
        }
        size_t end = i;
        bool quoted = false;
        while (end < line.size() && (quoted || line[end] != ' ')) {
            if (line[end] == '"') quoted = !quoted;
            ++end;
        }
        out.push_back(line.substr(i, end - i));
        i = end;
    }
    return out;
}

} // namespace

bool CLadderDoc::MatchesFind(const CLDElement& elem, const std::string& find, bool matchCase, bool wholeWord)
{
    if (find.empty() || elem.GetType() == LD_BLOCK_COMMENT) return false;
    const std::string key = matchCase ? find : upper(find);
    const std::string line = elem.GetWholeInstruction();
    if (wholeWord) {
        for (const std::string& t : tokens(line))
            if ((matchCase ? t : upper(t)) == key) return true;
        return false;
    }
    return (matchCase ? line : upper(line)).find(key) != std::string::npos;
}

bool CLadderDoc::FindNext(int row, int col, structCoordinate& out, const std::string& find, bool down, bool matchCase,
                          bool wholeWord) const
{
    auto before = [](int r1, int c1, int r2, int c2) { return r1 < r2 || (r1 == r2 && c1 < c2); };
    structCoordinate best = down ? structCoordinate{GetRowCount(), CLDData::nMaxCol}
                                 : structCoordinate{CLDData::nMinRow, CLDData::nMinCol};
    bool found = false;
    for (const auto& [key, e] : m_pData->GetElemMap()) {
        if (!MatchesFind(*e, find, matchCase, wholeWord)) continue;
        const int r = e->GetRow(), c = e->GetCol();
        if (down) {
            if (before(r, c, row, col) || before(best.nRow, best.nCol, r, c)) continue;
        } else {
            if (before(row, col, r, c) || before(r, c, best.nRow, best.nCol)) continue;
        }
        best = {r, c};
        found = true;
    }
    if (found) out = best;
    return found;
}

std::string CLadderDoc::ReplaceInInstruction(const std::string& line, const std::string& find,
                                             const std::string& replace, bool matchCase, bool wholeWord)
{
    if (find.empty() || replace.empty() || line.empty() || line.find(' ') == std::string::npos) return line;
    const std::string key = matchCase ? find : upper(find);
    std::vector<std::string> parts = tokens(line);
    for (std::string& token : parts) {
        if (wholeWord) {
            if ((matchCase ? token : upper(token)) == key) token = replace;
            continue;
        }
        std::string copy = matchCase ? token : upper(token);
        size_t at = copy.find(key);
        while (at != std::string::npos) {
            token.replace(at, key.size(), replace);
            copy = matchCase ? token : upper(token);
            at = copy.find(key, at + replace.size());
        }
    }
    std::string joined;
    for (const std::string& token : parts) joined += (joined.empty() ? "" : " ") + token;
    return joined;
}

int CLadderDoc::ReplaceNext(int row, int col, const std::string& find, const std::string& replace, bool down,
                            bool matchCase, bool wholeWord, bool show, UNDO::MultiCommand* outer)
{
    (void)down;
    LDElemPtr e = m_pData->GetElemAt(row, col);
    if (!e || e->GetType() == LD_BLOCK_COMMENT || e->IsLine()) return 0;
    const std::string line = e->GetWholeInstruction();
    const std::string changed = ReplaceInInstruction(line, find, replace, matchCase, wholeWord);
    if (changed == line) return 0;
    structCheckResult result;
    switch (VerifyLine(changed, result)) {
    case LINE_NO_VERIFIER: return 1;
    case LINE_REFUSED:
        if (show) ReportCheckFailure(result, GetPathName());
        return 1;
    case LINE_OK: break;
    }
    if (result.strName != e->GetInstructionName()) {
        if (show) ShowMessage(k_nMsgNoNameChange);
        return 1;
    }
    structCheckInput input;
    input.strName = result.strName;
    input.strText = changed;
    input.nRestriction = result.nScope;
    input.nElemType = result.nElemType;
    std::string message;
    if (!CheckVerifyResult(&input, show, m_nKind, message)) return 1;
    std::unique_ptr<CLDElement> made(CreateElement(result, ShowSymbols()));
    if (!made || made->GetType() != e->GetType() || made->GetWidth() != e->GetWidth()) return 1;
    auto* modify = new CLadderModifyCommand(this, e, e->GetText(), made->GetText());
    if (outer) {
        outer->Add(modify);
        return 2;
    }
    if (!Record(modify)) return 1;
    RedrawViews();
    return 2;
}

int CLadderDoc::ReplaceAll(const std::string& find, const std::string& replace, bool down, bool matchCase,
                           bool wholeWord)
{
    auto composite = std::make_unique<UNDO::MultiCommand>();
    int count = 0;
    std::vector<LDElemPtr> elems;
    for (const auto& [key, e] : m_pData->GetElemMap()) elems.push_back(e);
    for (const LDElemPtr& e : elems)
        if (ReplaceNext(e->GetRow(), e->GetCol(), find, replace, down, matchCase, wholeWord, false, composite.get()) ==
            2)
            ++count;
    if (composite->IsEmpty()) return 0;
    if (!Record(composite.release())) return 0;
    RedrawViews();
    return count;
}
