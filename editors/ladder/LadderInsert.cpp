// Putting elements into the diagram: an element from a verified instruction
// line (typed, chosen in a wizard, dropped, pasted) and vertical lines, with
// the placement rules of the ladder.

#include "LadderDoc.h"

#include <set>

namespace {

constexpr unsigned k_nMsgAfterOutput = 63091;   // an output stands left of the place
constexpr unsigned k_nMsgBeforeElement = 62212; // an output would have something right of it
constexpr unsigned k_nMsgPastLastCol = 63090;
constexpr unsigned k_nMsgSecondTrans = 62756;
constexpr unsigned k_nMsgNoVLineHere = 63089;
constexpr unsigned k_nMsgKeepTrans = 64211;     // overwriting the "TRANS" of a transition

bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

} // namespace

CLDElement* CLadderDoc::CreateElement(const structCheckResult& result, bool symbols)
{
    const int kind = result.nElemType;
    if (kind == LD_BLOCK_COMMENT || kind < 0 || kind >= LD_ELEM_TYPE_COUNT) return nullptr;
    CLDElement* e = CLDData::CreateCorrespondElem(kind);
    if (!e) return nullptr;
    const std::vector<std::string>& operands =
        symbols && result.lstOperandName.size() == result.lstOperandText.size() ? result.lstOperandName
                                                                                 : result.lstOperandText;
    std::string joined;
    for (const std::string& op : operands) joined += " " + op;
    switch (kind) {
    case LD_BOX:
    case LD_COMPARE:
        e->SetText(result.strName + joined);
        e->SetWidth(static_cast<int>(operands.size()) + 1);
        break;
    case LD_COIL:
        // OUT keeps the operand alone; SET, RST, TRANS ... keep their mnemonic.
        e->SetText(result.strName == "OUT" || result.strName.empty() ? (operands.empty() ? "" : operands.front())
                                                                     : result.strName + joined);
        break;
    case LD_CONTACT_NO:
    case LD_CONTACT_NC:
    case LD_STEP_COIL:
        e->SetText(operands.empty() ? std::string() : operands.front());
        break;
    default: break;
    }
    e->SetComment(result.strComment);
    return e;
}

bool CLadderDoc::MayStandHere(const structCheckResult& result)
{
    structCheckInput input;
    input.strName = result.strName;
    input.nRestriction = result.nScope;
    input.nElemType = result.nElemType;
    // The refusal names the instruction as the ladder shows it.
    std::unique_ptr<CLDElement> shown(CreateElement(result, ShowSymbols()));
    input.strText = shown ? shown->GetText() : result.strName;
    std::string message;
    return CheckVerifyResult(&input, true, m_nKind, message);
}

// ---------------------------------------------------------------- placement rules

bool CLadderDoc::CanPlaceElement(int kind, bool vline, int row, int col, bool overwrite, bool show)
{
    auto refuse = [&](unsigned id) {
        if (show) ShowMessage(id);
        return false;
    };
    auto isOutput = [&](int r, int c) {
        LDElemPtr e = m_pData->GetElemAt(r, c);
        return e && e->IsOutput();
    };
    for (int i = col - 1; i >= CLDData::nMinCol; --i)
        if (isOutput(row, i) || (vline && isOutput(row + 1, i))) return refuse(k_nMsgAfterOutput);
    if (kind == LD_BOX || kind == LD_COIL) {
        for (int j = col; j <= MaxCol(); ++j) {
            LDElemPtr held = GetCellElem(row, j);
            bool obstacle = held && !(j == col && held->GetType() == LD_VLINE);
            if (j > col && HasVLine(row - 1, j)) obstacle = true;
            if (!obstacle) continue;
            if (overwrite && j == col) continue;
            return refuse(k_nMsgBeforeElement);
        }
    }
    return true;
}

void CLadderDoc::ClearCells(int row, int col, int width, UNDO::MultiCommand& composite)
{
    for (int i = col; i < col + width; ++i) {
        if (HasVLine(row, i)) {
            auto* line = new CLadderVLineCommand(false, this);
            line->AddCoord(row, i);
            composite.Add(line);
        }
        if (LDElemPtr e = m_pData->GetElemAt(row, i)) {
            auto* remove = new CLadderElemCommand(false, this);
            remove->AddElement(e);
            composite.Add(remove);
        }
        // No line may end inside the new element.
        if (i > col && HasVLine(row - 1, i)) {
            auto* line = new CLadderVLineCommand(false, this);
            line->AddCoord(row - 1, i);
            composite.Add(line);
        }
    }
}

bool CLadderDoc::IsInsideSpanningElem(int row, int col) const
{
    LDElemPtr e = m_pData->GetElem(row, col);
    return e && e->GetCol() != col;
}

void CLadderDoc::RemoveSpanningElem(int row, int col, UNDO::MultiCommand& composite)
{
    LDElemPtr e = m_pData->GetElem(row, col);
    if (!e || e->GetCol() == col) return;
    auto* remove = new CLadderElemCommand(false, this);
    remove->AddElement(e);
    composite.Add(remove);
}

bool CLadderDoc::FitsWithoutShift(const CLDElement& elem) const
{
    const int r = elem.GetRow(), c = elem.GetCol(), w = elem.GetWidth();
    if (c + w - 1 > MaxCol()) return false;
    for (int i = c; i < c + w; ++i) {
        if (m_pData->GetElem(r, i)) return false;
        // A line on the caret cell's left edge stays; one inside the element may not.
        if (i > c && (HasVLine(r, i) || HasVLine(r - 1, i))) return false;
    }
    return true;
}

void CLadderDoc::JoinToOutput(const CLDElement& elem, UNDO::MultiCommand& composite)
{
    if (elem.IsOutput() || elem.GetType() == LD_VLINE || elem.GetType() == LD_BLOCK_COMMENT) return;
    const int r = elem.GetRow(), from = elem.GetCol() + elem.GetWidth();
    int output = -1;
    for (int i = from; i <= MaxCol() && output < 0; ++i) {
        // A line joining another row at the way makes it a branch: left as drawn.
        if (HasVLine(r, i) || HasVLine(r - 1, i)) return;
        LDElemPtr e = m_pData->GetElem(r, i);
        if (!e) continue;
        if (!e->IsOutput() || e->GetCol() != i) return;
        output = i;
    }
    if (output <= from) return;
    std::vector<LDElemPtr> wires;
    for (int i = from; i < output; ++i) {
        LDElemPtr wire(new CLDHLine());
        wire->SetPosition(r, i);
        wires.push_back(wire);
    }
    auto* add = new CLadderElemCommand(true, this);
    add->SetElements(wires);
    composite.Add(add);
}

bool CLadderDoc::MakeRoomForInsert(const CLDElement& elem, UNDO::MultiCommand& composite)
{
    const int r = elem.GetRow(), c = elem.GetCol(), w = elem.GetWidth();
    const int last = MaxCol();
    int found = -1;
    for (int i = c; i <= last && found < 0; ++i)
        if (GetCellElem(r, i) || HasVLine(r - 1, i)) found = i;
    if (found < 0) return true;

    // The band of rows that moves: the rows joined to the row by the vertical
    // lines of the columns that move.
    int top = r, bottom = r;
    std::vector<LDElemPtr> collected;
    std::set<const CLDElement*> collectedSet;
    for (int i = found; i <= last; ++i) {
        if (i != c) {
            while (top - 1 >= CLDData::nMinRow && HasVLine(top - 1, i)) --top;
            while (HasVLine(bottom, i)) ++bottom;
        }
        for (int row = top; row <= bottom; ++row) {
            LDElemPtr e = GetCellElem(row, i);
            if (!e) continue;
            if (e->GetType() == LD_VLINE ? i + w > last : e->GetLastCol() + w > last) {
                ShowMessage(k_nMsgPastLastCol);
                return false;
            }
            collected.push_back(e);
            collectedSet.insert(e.Get());
        }
    }

    // Elements left of the moved ones that end where a moved one starts keep
    // their connection through new horizontal lines.
    m_pData->SetAllCommsConn();
    std::set<const CLDConnector*> visited;
    std::vector<LDElemPtr> moved, wires;
    for (const LDElemPtr& m : collected) {
        const structCoordinate cell = CellOf(*m);
        if (cell.nRow == r && cell.nCol == c) {
            if (HasVLine(r, c)) {
                auto* line = new CLadderVLineCommand(false, this);
                line->AddCoord(r, c);
                composite.Add(line);
            }
            if (m->GetType() == LD_VLINE) continue;
            moved.push_back(m);
            continue;
        }
        moved.push_back(m);
        const CLDConnector* node = m->GetStartConn().Get();
        if (!node || node->IsLeftRail() || !visited.insert(node).second) continue;
        for (const CLDElement* joined : node->GetTailList()) {
            if (collectedSet.count(joined)) continue;
            for (int k = 0; k < w; ++k) {
                LDElemPtr wire(new CLDHLine());
                wire->SetPosition(joined->GetRow(), m->GetCol() + k);
                wires.push_back(wire);
            }
        }
    }
    m_pData->ClearAllConnections();
    if (!moved.empty()) {
        auto* move = new CLadderMoveCommand(this, w, 0);
        move->SetElements(moved);
        composite.Add(move);
    }
    if (!wires.empty()) {
        auto* add = new CLadderElemCommand(true, this);
        add->SetElements(wires);
        composite.Add(add);
    }
    return true;
}

// ---------------------------------------------------------------- insertion

bool CLadderDoc::InsertElement(const structCheckResult& result, UNDO::MultiCommand* outer, bool quiet, bool replace)
{
    if (result.nElemType == LD_VLINE) return InsertVLine(outer, quiet);
    if (!replace && !MayStandHere(result)) return false;
    const int r = GetCaretRow(), c = GetCaretCol();
    if (r < CLDData::nMinRow || r >= CLDData::k_nMaxRows || c < CLDData::nMinCol || c > MaxCol()) return false;
    const bool caretLine = HasVLine(r, c);

    // A line that no ladder element shows is refused: nothing was placed.
    LDElemPtr elem(CreateElement(result, ShowSymbols()));
    if (!elem) return false;
    elem->SetPosition(r, c);
    const int kind = elem->GetType();
    const bool overwrite = IsOverwriteMode();
    if (!replace && !CanPlaceElement(kind, false, r, c, overwrite, true)) return false;
    if (c + elem->GetWidth() - 1 > MaxCol()) {
        ShowMessage(k_nMsgPastLastCol);
        return false;
    }

    // Every refusal comes before the first planned command: an outer
    // composite never keeps half an insertion.
    if (result.strName == "TRANS") {
        for (const auto& [key, e] : m_pData->GetElemMap()) {
            if (e->GetInstructionName() != "TRANS") continue;
            if ((overwrite || quiet || replace) && e->GetRow() == r && e->GetCol() == c) continue;
            ShowMessage(k_nMsgSecondTrans);
            return false;
        }
    } else if (overwrite && !quiet && !replace) {
        // The end of a transition's condition is never typed over unasked: it is deleted first.
        for (int i = c; i < c + elem->GetWidth(); ++i)
            if (LDElemPtr held = m_pData->GetElem(r, i); held && held->IsTrans()) {
                ShowMessage(k_nMsgKeepTrans);
                return false;
            }
    }

    auto own = outer ? nullptr : std::make_unique<UNDO::MultiCommand>();
    UNDO::MultiCommand& composite = outer ? *outer : *own;
    // Whether the cells right of the new element stay as they stand (nothing shifts).
    bool inPlace = true;
    if (overwrite || quiet || replace) {
        ClearCells(r, c, elem->GetWidth(), composite);
        RemoveSpanningElem(r, c, composite);
    } else if (FitsWithoutShift(*elem)) {
        // Free cells take the element as they are; a line on the caret cell's edge is kept below.
        ClearCells(r, c, elem->GetWidth(), composite);
    } else {
        inPlace = false;
        if (!MakeRoomForInsert(*elem, composite)) return false;
        // The caret inside a wide element: that element gives way, the cells never overlap.
        RemoveSpanningElem(r, c, composite);
    }

    auto* add = new CLadderElemCommand(true, this);
    add->AddElement(elem);
    composite.Add(add);
    if (caretLine) {
        auto* line = new CLadderVLineCommand(true, this);
        line->AddCoord(r, c);
        composite.Add(line);
    }
    if (!replace && !quiet && inPlace) JoinToOutput(*elem, composite);

    if (!replace && r > CLDData::nMinRow) {
        // A parallel branch typed under an element joins it on both sides.
        const std::string& name = result.strName;
        LDElemPtr above = m_pData->GetElemAt(r - 1, c);
        int span = 0;
        if ((name == "OR" || name == "ORI") && above &&
            (above->GetType() == LD_CONTACT_NO || above->GetType() == LD_CONTACT_NC))
            span = 1;
        else if ((name == "BOR" || name == "BORI") && above && above->GetType() == LD_COMPARE &&
                 startsWith(above->GetInstructionName(), "BLD"))
            span = 3;
        else if (kind == LD_COMPARE && name.find("OR") != std::string::npos && above &&
                 above->GetType() == LD_COMPARE && startsWith(above->GetInstructionName(), "LD"))
            span = 3;
        if (span > 0) {
            MoveCaretTo(r - 1, c);
            InsertVLine(&composite, false);
            if (c + span <= MaxCol()) {
                MoveCaretTo(r - 1, c + span);
                InsertVLine(&composite, false);
            }
            MoveCaretTo(r, c);
        }
    }

    if (!outer && !Record(own.release())) return false;
    if (!quiet && m_pView) {
        m_pView->Repaint();
        m_pView->UpdateCaretDisplay();
        // A new element typed or placed: the caret goes on past it.
        if (!replace && !outer) m_pView->AdvanceCaret(false);
    }
    return true;
}

bool CLadderDoc::InsertVLine(UNDO::MultiCommand* outer, bool quiet)
{
    const int r = GetCaretRow(), c = GetCaretCol();
    if (r < CLDData::nMinRow || r + 1 >= CLDData::k_nMaxRows || c > MaxCol()) return false;
    if (HasVLine(r, c) || c <= CLDData::nMinCol) {
        if (m_pView) m_pView->UpdateCaretDisplay();
        return true;
    }
    if (!quiet && IsInsideSpanningElem(r + 1, c)) {
        ShowMessage(k_nMsgNoVLineHere);
        return false;
    }
    if (!CanPlaceElement(LD_VLINE, true, r, c, IsOverwriteMode(), true)) return false;
    auto own = outer ? nullptr : std::make_unique<UNDO::MultiCommand>();
    UNDO::MultiCommand& composite = outer ? *outer : *own;
    RemoveSpanningElem(r, c, composite);
    RemoveSpanningElem(r + 1, c, composite);
    auto* line = new CLadderVLineCommand(true, this);
    line->AddCoord(r, c);
    composite.Add(line);
    if (!outer) {
        if (!Record(own.release())) return false;
        if (!quiet && m_pView) {
            m_pView->Repaint();
            m_pView->UpdateCaretDisplay();
        }
    }
    return true;
}

bool CLadderDoc::DeleteVLine(int row, int col)
{
    if (!HasVLine(row, col)) return false;
    auto* line = new CLadderVLineCommand(false, this);
    line->AddCoord(row, col);
    return Record(line);
}
