// The ladder view's openers of the instruction dialogs: the input pop-up,
// the wizards, the call dialog and the comment dialogs.

#include "LadderView.h"

#include "LDCallDlg.h"
#include "LadderBlockCommDlg.h"
#include "LadderComplexWizardDlg.h"
#include "LadderDoc.h"
#include "LadderEditCommDlg.h"
#include "LadderManualInputDlg.h"
#include "LadderSimpleWizardDlg.h"

#include "docview/EditorHost.h"
#include "model/DCenter.h"
#include "model/SimpleDatas.h"
#include "model/StringTable.h"
#include "platform/TextCodec.h"
#include "project/ProjCenter.h"

#include <QMouseEvent>

namespace {

constexpr unsigned k_nMsgCommentRow = 62265;
constexpr unsigned k_nMsgRowHasElements = 62264;
constexpr unsigned k_nMsgNoCall = 63255;

bool isCall(const CLDElement& e) { return platform::g_fEqualsNoCase(e.GetInstructionName(), "CALL"); }

} // namespace

bool CLadderView::CanEditCaretRow() const
{
    if (!m_pDoc) return false;
    LDElemPtr first = m_pDoc->GetData()->GetElemAt(m_caret.nRow, CLDData::nMinCol);
    return !first || first->GetType() != LD_BLOCK_COMMENT;
}

bool CLadderView::IsInputDialogOpen() const { return m_pInputDlg && m_pInputDlg->isVisible(); }

void CLadderView::CloseInputDialog()
{
    if (IsInputDialogOpen()) m_pInputDlg->hide();
}

void CLadderView::OpenInputDialog(int mode, const std::string& text, int kind)
{
    if (!m_pDoc || IsInputDialogOpen()) return;
    m_pInputDlg->Open(mode, text, kind);
}

void CLadderView::EditCaretElement()
{
    if (!m_pDoc || m_pDoc->IsLocked()) return;
    LDElemPtr e = m_pDoc->GetData()->GetElemAt(m_caret.nRow, m_caret.nCol);
    if (!e) return;
    switch (e->GetType()) {
    case LD_HLINE:
    case LD_VLINE: return;
    case LD_BLOCK_COMMENT: {
        CLadderBlockCommDlg dialog(e->GetText(), this);
        if (dialog.exec() != QDialog::Accepted) return;
        structCheckResult result;
        result.strName = dialog.GetText();
        result.nScope = -1;
        result.nElemType = LD_BLOCK_COMMENT;
        m_pDoc->ModifyElement(result);
        FullRefresh();
        return;
    }
    case LD_CONTACT_RISE: OpenInputDialog(CLadderManualInputDlg::MODE_MODIFY, "EU", e->GetType()); return;
    case LD_CONTACT_FALL: OpenInputDialog(CLadderManualInputDlg::MODE_MODIFY, "ED", e->GetType()); return;
    case LD_INVERT: OpenInputDialog(CLadderManualInputDlg::MODE_MODIFY, "INV", e->GetType()); return;
    default: break;
    }
    if (isCall(*e)) {
        IEditorHost* host = g_fEditorHost();
        CProjCenter* pc = host ? host->ProjectCenter() : nullptr;
        CLDCallDlg dialog(m_pDoc, pc ? &pc->GetFileList() : nullptr, e->GetWholeInstruction(), this);
        dialog.exec();
        FullRefresh();
        return;
    }
    OpenInputDialog(CLadderManualInputDlg::MODE_MODIFY, e->GetWholeInstruction(), e->GetType());
}

void CLadderView::InsertSimpleElement(int kind, const std::string& mnemonic, unsigned titleId)
{
    if (!m_pDoc || m_pDoc->IsLocked()) return;
    if (!CanEditCaretRow()) {
        CLadderDoc::ShowMessage(k_nMsgCommentRow);
        return;
    }
    if (!m_pDoc->CanPlaceElement(kind, false, m_caret.nRow, m_caret.nCol, m_pDoc->IsOverwriteMode(), true)) return;
    CLadderSimpleWizardDlg dialog(mnemonic, kind, m_pDoc, CLadderDoc::InstructionReader(), this);
    dialog.SetCaption(g_fLoadString(titleId));
    dialog.exec();
    FullRefresh();
}

void CLadderView::InsertComplexElement(int kind, unsigned titleId, const std::string& initial)
{
    if (!m_pDoc || m_pDoc->IsLocked()) return;
    if (!CanEditCaretRow()) {
        CLadderDoc::ShowMessage(k_nMsgCommentRow);
        return;
    }
    if (!m_pDoc->CanPlaceElement(kind, false, m_caret.nRow, m_caret.nCol, m_pDoc->IsOverwriteMode(), true)) return;
    const int mode = kind == LD_COMPARE ? CLadderComplexWizard::MODE_COMPARE : CLadderComplexWizard::MODE_APPLICATION;
    CLadderComplexWizardDlg dialog(m_pDoc, CLadderDoc::InstructionReader(), mode, platform::g_fAsciiUpper(initial), this);
    dialog.SetCaption(g_fLoadString(titleId));
    dialog.exec();
    FullRefresh();
}

void CLadderView::InsertCall()
{
    if (!m_pDoc || m_pDoc->IsLocked()) return;
    if (!CanEditCaretRow()) {
        CLadderDoc::ShowMessage(k_nMsgCommentRow);
        return;
    }
    if (!m_pDoc->CanPlaceElement(LD_BOX, false, m_caret.nRow, m_caret.nCol, m_pDoc->IsOverwriteMode(), true)) return;
    IEditorHost* host = g_fEditorHost();
    CProjCenter* pc = host ? host->ProjectCenter() : nullptr;
    CLDCallDlg dialog(m_pDoc, pc ? &pc->GetFileList() : nullptr, std::string(), this);
    dialog.exec();
    FullRefresh();
}

void CLadderView::InsertBlockCommentRow()
{
    if (!m_pDoc || m_pDoc->IsLocked()) return;
    if (m_pDoc->RowHasElement(m_caret.nRow)) {
        CLadderDoc::ShowMessage(k_nMsgRowHasElements);
        return;
    }
    CLadderBlockCommDlg dialog(std::string(), this);
    if (dialog.exec() != QDialog::Accepted) return;
    structCheckResult result;
    result.strName = dialog.GetText();
    result.nScope = 3;
    result.nElemType = LD_BLOCK_COMMENT;
    m_pDoc->InsertBlockComment(result, nullptr, false);
    FullRefresh();
}

void CLadderView::EditGlobalVariables()
{
    if (!m_pDoc) return;
    LDElemPtr e = m_pDoc->GetData()->GetElemAt(m_caret.nRow, m_caret.nCol);
    if (!e) return;
    structCheckResult result;
    if (!CLadderDoc::VerifyAndReport(e->GetWholeInstruction(), result, m_pDoc->GetPathName())) return;
    if (platform::g_fEqualsNoCase(result.strName, "CALL")) {
        CLadderDoc::ShowMessage(k_nMsgNoCall);
        return;
    }
    CLadderEditCommDlg dialog(result.lstOperandText, result.arrConstFlag, this);
    if (dialog.exec() != QDialog::Accepted) return;
    m_pDoc->RefreshAll();
    m_pDoc->SetShowSymbol(CResourceCenter::IsShowSymbol());
}

void CLadderView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!m_pDoc || event->button() != Qt::LeftButton) return CLadderScrollView::mouseDoubleClickEvent(event);
    const structLDPoint d = DeviceToDocPoint({static_cast<int>(event->position().x()),
                                              static_cast<int>(event->position().y())});
    const int W = static_cast<int>(g_LDGridSize.nWidth), H = static_cast<int>(g_LDGridSize.nHeight);
    if (W == 0 || H == 0 || d.x < m_pDoc->GetLeftMargin()) return;
    MoveCaretTo(d.y / H, (d.x - m_pDoc->GetLeftMargin()) / W, false);
    UpdateCaret(true, false, false);
    EditCaretElement();
}
