/*
 * Converts ladder and SFC grids to text and back. Both parsers empty their target, split the text
 * into rows and tokens with SplitLines and Tokenize, then turn each token into an element whose
 * row is the line index and whose column follows from the tokens before it. Both renderers first
 * collect the cell texts and column widths, then write the rows with "." for empty cells, since
 * the parsers find a column only by counting. A change to a token's form has to be made in the
 * parser and the renderer of that grid together.
 */
#include "model/LDGridNotation.h"

#include "model/LDData.h"
#include "model/SFCElem.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {

// Cuts the text at line feeds and drops a carriage return before each. Blank lines in the middle
// are kept because a line's index is its grid row; those at the end are removed, so "a\n\nb\n"
// gives three lines.
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t b = 0;
    while (b <= text.size()) {
        size_t e = text.find('\n', b);
        std::string line = text.substr(b, e == std::string::npos ? std::string::npos : e - b);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        if (e == std::string::npos) break;
        b = e + 1;
    }
    while (!lines.empty() && lines.back().find_first_not_of(" \t") == std::string::npos) lines.pop_back();
    return lines;
}

// Tokens of one row; a brace group is one token.
bool Tokenize(const std::string& line, std::vector<std::string>& tokens, std::string& error)
{
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t') {
            ++i;
            continue;
        }
        size_t b = i;
        // A comment takes the rest of the line, blanks included, so nothing after it is split.
        if (line[i] == '#') {
            tokens.push_back(line.substr(i));
            return true;
        }
        if (line[i] == '{' || line[i] == '(') {
            // A box, or a coil with its mnemonic ("(SET Y0)"), holds blanks.
            const char close = line[i] == '{' ? '}' : ')';
            // The group ends at the first closing character, so groups do not nest. An opening
            // brace or parenthesis counts only at the start of a token.
            size_t e = line.find(close, i);
            if (e == std::string::npos) {
                error = std::string("unclosed '") + line[i] + "' in \"" + line + "\"";
                return false;
            }
            i = e + 1;
            // A '|' touching the group belongs to the same token, as it does in "[X0]|", where the
            // plain branch runs on to the next blank.
            if (i < line.size() && line[i] == '|') ++i;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        }
        tokens.push_back(line.substr(b, i - b));
    }
    return true;
}

} // namespace

bool g_fParseLDGrid(const std::string& text, CLDData& data, std::string* error)
{
    std::string why;
    auto fail = [&](const std::string& msg) {
        if (error) *error = msg;
        return false;
    };
    // The old content is gone even if parsing fails later, and the elements added before the bad
    // token remain in data. Callers should use the ladder only when the result is true.
    data.Clear();
    std::vector<std::string> lines = SplitLines(text);
    for (int row = 0; row < static_cast<int>(lines.size()); ++row) {
        std::vector<std::string> tokens;
        if (!Tokenize(lines[static_cast<size_t>(row)], tokens, why)) return fail(why);
        int col = 0;
        for (std::string tok : tokens) {
            if (tok[0] == '#') {
                CLDElement* c = CLDElement::CreateElem(LD_BLOCK_COMMENT);
                c->SetText(tok.substr(1));
                c->SetPosition(row, 0);
                if (!data.AddElem(c)) return fail("comment row " + std::to_string(row) + " overlaps");
                break;
            }
            // A lone "|" is too short to count as a cell with a vertical line. It keeps its text,
            // matches no cell form and ends in the error below; an empty cell with a line has to
            // be written ".|".
            bool vline = tok.size() > 1 && tok.back() == '|';
            if (vline) tok.pop_back();
            CLDElement* e = nullptr;
            // Drops skip characters at the front and one at the back: "[/X0]" with skip 2 gives
            // "X0", and "[^]" gives an empty text.
            auto inner = [&](size_t skip) { return tok.substr(skip, tok.size() - skip - 1); };
            // An empty cell makes no element, but it still moves col on by one below.
            if (tok == ".") {
            } else if (tok == "---") {
                e = CLDElement::CreateElem(LD_HLINE);
            } else if (tok == "!") {
                e = CLDElement::CreateElem(LD_INVERT);
            } else if (tok.size() > 2 && tok.front() == '[' && tok.back() == ']') {
                int type = LD_CONTACT_NO;
                size_t skip = 1;
                // The character after the bracket selects the kind and is then left out of the
                // operand.
                if (tok[1] == '/') type = LD_CONTACT_NC, skip = 2;
                else if (tok[1] == '^') type = LD_CONTACT_RISE, skip = 2;
                else if (tok[1] == 'v') type = LD_CONTACT_FALL, skip = 2;
                e = CLDElement::CreateElem(type);
                e->SetText(inner(skip));
            } else if (tok.size() > 2 && tok.front() == '(' && tok.back() == ')') {
                e = CLDElement::CreateElem(LD_COIL);
                e->SetText(inner(1));
            } else if (tok.size() > 2 && tok.front() == '<' && tok.back() == '>') {
                e = CLDElement::CreateElem(LD_STEP_COIL);
                e->SetText(inner(1));
            } else if (tok.size() > 2 && tok.front() == '{' && tok.back() == '}') {
                bool compare = tok[1] == '?';
                e = CLDElement::CreateElem(compare ? LD_COMPARE : LD_BOX);
                e->SetText(inner(compare ? 2 : 1));
                // The text must be set first, as the width is counted from its operands: "MOV D0
                // D1" has two, so the box takes three columns.
                e->SetWidth(static_cast<int>(e->GetParamList().size()) + 1);
            } else {
                return fail("unknown ladder cell \"" + tok + "\" in row " + std::to_string(row));
            }
            if (e) {
                e->SetPosition(row, col);
                LDElemPtr handle(e);
                if (!data.AddElem(handle))
                    return fail("cell \"" + tok + "\" in row " + std::to_string(row) + " overlaps or is off the grid");
            }
            if (vline) {
                CLDElement* v = CLDElement::CreateElem(LD_VLINE);
                v->SetPosition(row, col);
                if (!data.AddElem(v)) return fail("vertical line off the grid in row " + std::to_string(row));
            }
            // The next token starts after the full width of this one, so the columns a box covers
            // need no "." tokens of their own.
            col += e ? e->GetWidth() : 1;
        }
    }
    return true;
}

std::string g_fRenderLDGrid(const CLDData& data)
{
    int rows = data.GetMaxElemRow();
    std::map<std::pair<int, int>, std::string> cells;
    std::map<int, size_t> widths;
    int lastCol = -1;
    for (const auto& [key, e] : data.GetElemMap()) {
        std::string t;
        switch (e->GetType()) {
        case LD_CONTACT_NO: t = "[" + e->GetText() + "]"; break;
        case LD_CONTACT_NC: t = "[/" + e->GetText() + "]"; break;
        case LD_CONTACT_RISE: t = "[^" + e->GetText() + "]"; break;
        case LD_CONTACT_FALL: t = "[v" + e->GetText() + "]"; break;
        case LD_COIL: t = "(" + e->GetText() + ")"; break;
        case LD_STEP_COIL: t = "<" + e->GetText() + ">"; break;
        case LD_BOX: t = "{" + e->GetText() + "}"; break;
        case LD_COMPARE: t = "{?" + e->GetText() + "}"; break;
        case LD_HLINE: t = "---"; break;
        case LD_INVERT: t = "!"; break;
        case LD_BLOCK_COMMENT: t = "#" + e->GetText(); break;
        default: break;
        }
        cells[{e->GetRow(), e->GetCol()}] = t;
        // Comment rows do not count towards the last column, which is taken from the other
        // elements and the vertical lines.
        if (e->GetType() != LD_BLOCK_COMMENT) lastCol = std::max(lastCol, e->GetCol());
    }
    for (const auto& [key, v] : data.GetVLineMap()) {
        auto& t = cells[{v->GetRow(), v->GetCol()}];
        // A vertical line with no element in its cell needs the "." in front, because the parser
        // rejects a bare "|".
        if (t.empty()) t = ".";
        t += "|";
        lastCol = std::max(lastCol, v->GetCol());
    }
    // Comments are left out here, or a long one would stretch the first column in every other row.
    for (const auto& [rc, t] : cells)
        if (t[0] != '#') widths[rc.second] = std::max(widths[rc.second], t.size());
    std::string out;
    for (int row = 0; row < rows; ++row) {
        std::string line;
        for (int col = 0; col <= lastCol;) {
            auto it = cells.find({row, col});
            std::string t = it == cells.end() ? "." : it->second;
            if (t[0] == '#') {
                line += t;
                break;
            }
            LDElemPtr e = data.GetElem(row, col);
            // Only an element that starts in this column lends its width; otherwise the step is
            // one column.
            int span = (e && e->GetCol() == col) ? e->GetWidth() : 1;
            size_t w = 0;
            // Adds the widths of the spanned columns and one blank for each gap between them. With
            // widths 8 and 4, a two-column "{INC D0}" gets 8 + 4 + 1 = 13 characters, so 5 blanks
            // are added.
            for (int c = col; c < col + span; ++c) w += widths[c] + (c > col ? 1 : 0);
            if (!line.empty()) line += ' ';
            line += t;
            if (col + span <= lastCol) line.append(w > t.size() ? w - t.size() : 0, ' ');
            col += span;
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        out += line + "\n";
    }
    return out;
}

bool g_fParseSFCGrid(const std::string& text, CSFCElemMap& map, std::string* error)
{
    std::string why;
    auto fail = [&](const std::string& msg) {
        if (error) *error = msg;
        return false;
    };
    // As with the ladder, a failed parse leaves the chart holding the elements placed before the
    // error.
    map.RemoveAll();
    std::vector<std::string> lines = SplitLines(text);
    for (int row = 0; row < static_cast<int>(lines.size()); ++row) {
        std::vector<std::string> tokens;
        if (!Tokenize(lines[static_cast<size_t>(row)], tokens, why)) return fail(why);
        // Each token here fills exactly one column, so the token index is the column.
        for (int col = 0; col < static_cast<int>(tokens.size()); ++col) {
            std::string tok = tokens[static_cast<size_t>(col)];
            if (tok == ".") continue;
            CSFCElemBase* e = nullptr;
            bool dbl = tok.size() == 2 && tok[1] == '=';
            char c0 = tok[0];
            if ((tok.size() == 1 || dbl) && (c0 == '|' || c0 == '-' || c0 == '+')) {
                auto* line = new CSFCLine();
                // The flags are up, down, left, right and double. '|' sets the first two, '-' the
                // next two and '+' all four; "-=" is a horizontal double line.
                line->SetFlags(c0 != '-', c0 != '-', c0 != '|', c0 != '|', dbl);
                e = line;
            } else if (tok.size() > 2 && c0 == '=') {
                e = CSFCElemBase::CreateElem(SFC_INIT_STEP);
                e->SetSoftAddr(tok.substr(1));
            } else if (tok == "T") {
                e = CSFCElemBase::CreateElem(SFC_TRANS);
            } else if (tok.size() > 2 && c0 == '{' && tok.back() == '}') {
                e = CSFCElemBase::CreateElem(SFC_LAD_BLOCK);
                e->SetSoftAddr(tok.substr(1, tok.size() - 2));
            } else if (tok.size() > 3 && tok.compare(0, 2, "R>") == 0) {
                e = CSFCElemBase::CreateElem(SFC_RESET);
                e->SetSoftAddr(tok.substr(2));
            } else if (tok.size() > 1 && c0 == '>') {
                e = CSFCElemBase::CreateElem(SFC_JUMP);
                e->SetSoftAddr(tok.substr(1));
            } else if (CSFCElemBase::IsStepString(tok)) {
                // Steps carry no marker character, so they are tried after the marked forms.
                e = CSFCElemBase::CreateElem(SFC_STEP);
                e->SetSoftAddr(tok);
            } else {
                return fail("unknown SFC cell \"" + tok + "\" in row " + std::to_string(row));
            }
            e->SetCoordinate(row, col);
            SFCElemPtr handle(e);
            // The column limit is tested first, so an element beyond it is never offered to the
            // map. A nonzero result from AddOneElem means it was refused.
            if (col >= CSFCElemBase::GetMaxCols() || map.AddOneElem(handle) != 0)
                return fail("SFC cell \"" + tok + "\" is taken or off the chart");
        }
    }
    return true;
}

std::string g_fRenderSFCGrid(const CSFCElemMap& map)
{
    int rows = map.GetLastRow() + 1;
    int cols = 0;
    for (const auto& [key, e] : map.Elements()) cols = std::max(cols, e->GetCol() + 1);
    std::vector<std::vector<std::string>> grid(static_cast<size_t>(rows), std::vector<std::string>(cols, "."));
    // The widths start at 1 because each cell begins as ".", also in a column with no elements.
    std::vector<size_t> widths(static_cast<size_t>(cols), 1);
    for (const auto& [key, e] : map.Elements()) {
        std::string t;
        switch (e->GetType()) {
        case SFC_INIT_STEP: t = "=" + e->GetText(); break;
        case SFC_STEP: t = e->GetText(); break;
        case SFC_TRANS: t = "T"; break;
        case SFC_LAD_BLOCK: t = "{" + e->GetText() + "}"; break;
        case SFC_JUMP: t = ">" + e->GetText(); break;
        case SFC_RESET: t = "R>" + e->GetText(); break;
        case SFC_LINE: {
            const auto* l = static_cast<const CSFCLine*>(e.Get());
            bool vert = l->m_bUp || l->m_bDown, horz = l->m_bLeft || l->m_bRight;
            // The notation has no sign for a single arm or a corner: a line with only down set
            // becomes "|", one with down and right becomes "+". Parsing the text again therefore
            // sets both ends, or all four.
            t = (vert && horz) ? "+" : vert ? "|" : "-";
            if (l->m_bParallel) t += "=";
            break;
        }
        default: t = "?"; break;
        }
        grid[static_cast<size_t>(e->GetRow())][static_cast<size_t>(e->GetCol())] = t;
        widths[static_cast<size_t>(e->GetCol())] = std::max(widths[static_cast<size_t>(e->GetCol())], t.size());
    }
    std::string out;
    for (const auto& row : grid) {
        std::string line;
        for (size_t c = 0; c < row.size(); ++c) {
            if (c) line += ' ';
            line += row[c];
            // The subtraction cannot wrap below zero, since widths[c] is at least the length of
            // every text stored in column c.
            line.append(widths[c] - row[c].size(), ' ');
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        out += line + "\n";
    }
    return out;
}
