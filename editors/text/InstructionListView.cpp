#include "InstructionListView.h"

#include "InstructionListDoc.h"
#include "PLCTextCtrl.h"

#include "docview/EditorHost.h"
#include "compiler/Executer.h"
#include "docview/InstructionMime.h"
#include "model/DCenter.h"
#include "model/ErrorCenter.h"
#include "model/ILData.h"
#include "model/SimpleDatas.h"
#include "model/StringTable.h"
#include "model/VarTable.h"
#include "platform/TextCodec.h"
#include "project/ProjCenter.h"

#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>


namespace {
using S = QsciScintillaBase;
}

CInstructionListView::CInstructionListView(CInstructionListDoc* document, structILServices services, QWidget* parent)
    : CPLCTextView(parent), m_pDocument(document), m_services(std::move(services))
{
    m_bShowSymbol = CResourceCenter::IsShowSymbol();
    if (!m_services.fnVerifier)
        m_services.fnVerifier = []() -> IExecuter* { return g_fEditorHost() ? g_fEditorHost()->ILVerifier() : nullptr; };
    if (!m_services.fnMnemonics)
        m_services.fnMnemonics = []() -> const std::vector<std::string>* {
            return g_fEditorHost() ? g_fEditorHost()->InstructionNames() : nullptr;
        };
    if (!m_services.fnIsCaptionUsed)
        m_services.fnIsCaptionUsed = [](const std::string& caption) {
            CProjCenter* centre = g_fEditorHost() ? g_fEditorHost()->ProjectCenter() : nullptr;
            return centre && centre->IsCaptionUsed(caption);
        };
    if (!m_services.fnGlobals)
        m_services.fnGlobals = []() -> CGVTList* {
            CDCenter* centre = g_fEditorHost() ? g_fEditorHost()->DataCenter() : nullptr;
            return centre ? centre->GetGVTList() : nullptr;
        };
    if (!m_services.fnShowHelp)
        m_services.fnShowHelp = [](const std::string& word) {
            if (IEditorHost* host = g_fEditorHost()) {
                if (word.empty()) host->ShowHelpContext(0);
                else host->ShowHelpKeyword(word);
            }
        };
    if (!m_services.fnMonitorMenu)
        m_services.fnMonitorMenu = [] {
            return g_fEditorHost() ? g_fEditorHost()->MonitorTableMenu() : std::vector<structMonitorMenuItem>();
        };
    if (!m_services.fnAddToMonitorTable)
        m_services.fnAddToMonitorTable = [](int id, const std::string& name, int type) {
            return g_fEditorHost() && g_fEditorHost()->AddToMonitorTable(id, name, type);
        };
    m_pCtrl->m_fnContextMenu = [this](QContextMenuEvent* event) { showContextMenu(event); };
    m_pCtrl->m_fnDrop = [this](QDropEvent* event, bool bDrop) { return handleInstructionDrop(event, bDrop); };
    m_fnUpdateTitle = [this] { if (m_pDocument) m_pDocument->UpdateTitle(); };
    m_fnResetTitle = [this] { if (m_pDocument) m_pDocument->ResetTitle(); };
    DefineMarkers();
    if (m_pDocument) m_pDocument->AttachView(this);
}

// ---------------------------------------------------------------- word source

bool CInstructionListView::IsMnemonic(const std::string& word) const
{
    const std::vector<std::string>* names = m_services.fnMnemonics ? m_services.fnMnemonics() : nullptr;
    if (!names) return false;
    const std::string upper = platform::g_fAsciiUpper(word);
    for (const std::string& name : *names)
        if (platform::g_fAsciiUpper(name) == upper) return true;
    return false;
}

bool CInstructionListView::IsCaptionUsed(const std::string& word) const
{
    return m_services.fnIsCaptionUsed && m_services.fnIsCaptionUsed(word);
}

bool CInstructionListView::IsLocalName(const std::string& name) const
{
    CLVTList* list = m_pDocument ? m_pDocument->GetLVTList() : nullptr;
    if (!list) return false;
    for (const CLVTItem& item : list->Items())
        if (item.strName == name) return true;
    return false;
}

bool CInstructionListView::IsGlobalName(const std::string& name) const
{
    CGVTList* list = m_services.fnGlobals ? m_services.fnGlobals() : nullptr;
    if (!list) return false;
    for (const CGVTItem& item : list->Items())
        if (item.strName == name) return true;
    return false;
}

// ---------------------------------------------------------------- hooks

void CInstructionListView::ColouriseLine(const std::string& text, int state)
{
    applyStyles(g_fColouriseILLine(text, state, m_pDocument && m_pDocument->IsLocked(), m_bShowSymbol, *this));
}

int CInstructionListView::ClassifyWord(const std::string& word, int kind)
{
    return g_fClassifyILWord(word, kind, m_bShowSymbol, *this);
}

bool CInstructionListView::FormatLine(std::string& out, const structCheckResult& result)
{
    return g_fFormatILLine(result, m_bShowSymbol, out);
}

bool CInstructionListView::ParseLine(const std::string& text, std::string& errText, structCheckResult& result)
{
    errText.clear();
    if (text.empty() || (m_pDocument && m_pDocument->IsLocked())) return true;
    IExecuter* verifier = m_services.fnVerifier ? m_services.fnVerifier() : nullptr;
    if (!verifier) return true; // no model loaded: nothing to check against
    if (verifier->ExecuteVerify(text.c_str(), &result, 0) == 1) {
        if (!result.strName.empty() && m_pDocument) {
            structCheckInput input;
            input.strName = result.strName;
            input.strText = text;
            input.nRestriction = result.nScope;
            input.nElemType = result.nElemType;
            if (!m_pDocument->CheckVerifyResult(&input, false, 3, errText)) return false;
        }
        return true;
    }
    errText = VerifierErrorText(result);
    return false;
}

void CInstructionListView::SetupStyles()
{
    const std::string font = g_fLoadString(63108);
    SetStyle(S::STYLE_DEFAULT, QColor(0, 0, 0), QColor(255, 255, 255), 9, font.c_str());
    m_pCtrl->Send(S::SCI_STYLECLEARALL);
    SetStyle(IL_STYLE_OTHER, QColor(255, 0, 0), QColor(255, 255, 255));
}

void CInstructionListView::PrepareHeaderLines()
{
    m_arrHeaderLines.clear();
    IEditorHost* host = g_fEditorHost();
    CProjCenter* centre = host ? host->ProjectCenter() : nullptr;
    structFileProp entry;
    const bool known = centre && m_pDocument && centre->GetFileProp(m_pDocument->GetFileID(), entry);
    m_arrHeaderLines.push_back(g_fLoadString(62812) + (host ? host->ProjectName() : std::string()));
    m_arrHeaderLines.push_back(g_fLoadString(62813) + (known ? entry.Caption : std::string()));
    if (!known || entry.FileType == 0) {
        m_arrHeaderLines.push_back(g_fLoadString(62814) + (known ? entry.Author : std::string()));
        m_arrHeaderLines.push_back("");
    }
    m_arrHeaderLines.push_back(g_fLoadString(62743));
    m_arrHeaderLines.push_back("");
    std::vector<std::string> table;
    if (m_pDocument && m_pDocument->GetLVTList()) table = m_pDocument->GetLVTList()->GetPrintStrArray();
    const std::string rule(table.empty() ? 0 : [&] {
        auto n = platform::g_fGbkByteLength(table.front());
        return n ? *n : table.front().size();
    }(), '-');
    m_arrHeaderLines.push_back(rule);
    for (const std::string& line : table) m_arrHeaderLines.push_back(line);
    m_arrHeaderLines.push_back(rule);
    m_arrHeaderLines.push_back("");
    m_arrHeaderLines.push_back(g_fLoadString(62815));
    m_arrHeaderLines.push_back("");
}

// ---------------------------------------------------------------- commands

void CInstructionListView::SetShowSymbol(bool bSymbol)
{
    m_bShowSymbol = bSymbol;
    setUpdatesEnabled(false);
    const long caret = m_pCtrl->CurrentPos();
    const int line = m_pCtrl->LineFromPosition(caret);
    const long column = caret - m_pCtrl->PositionFromLine(line);
    if (m_pDocument) m_pDocument->RefreshTableView();
    CILData temp;
    temp.SetAddressWay(bSymbol ? 0 : 1, nullptr, false);
    temp.SetText(m_pCtrl->GetText());
    // The program's own variables map names and addresses, then the globals.
    if (m_pDocument && m_pDocument->GetLVTList()) temp.GetLVTList() = *m_pDocument->GetLVTList();
    const std::string before = temp.GetText();
    temp.SetAddressWay(bSymbol ? 1 : 0, m_services.fnGlobals ? m_services.fnGlobals() : nullptr, true);
    if (temp.GetText() != before) {
        const bool readOnly = m_pCtrl->Send(S::SCI_GETREADONLY) != 0;
        if (readOnly) m_pCtrl->Send(S::SCI_SETREADONLY, 0);
        m_pCtrl->SetText(temp.GetText());
        if (readOnly) m_pCtrl->Send(S::SCI_SETREADONLY, 1);
        m_pCtrl->Send(S::SCI_EMPTYUNDOBUFFER);
        m_pCtrl->m_bConverted = true;
        if (m_pDocument) m_pDocument->UpdateTitle();
        const int lines = m_pCtrl->LineCount();
        const int l = std::min(line, lines - 1);
        const long p = std::min(m_pCtrl->PositionFromLine(l) + column, m_pCtrl->LineEndPosition(l));
        m_pCtrl->Send(S::SCI_SETSEL, static_cast<unsigned long>(p), p);
        m_pCtrl->Send(S::SCI_SETCURRENTPOS, static_cast<unsigned long>(p));
    }
    setUpdatesEnabled(true);
}

void CInstructionListView::InsertInstruction(const std::string& text)
{
    const long p = m_pCtrl->CurrentPos();
    const std::string inserted = text + " ";
    m_pCtrl->SendScintilla(S::SCI_INSERTTEXT, static_cast<uintptr_t>(-1), inserted.c_str());
    const long q = p + static_cast<long>(inserted.size());
    m_pCtrl->Send(S::SCI_SETSEL, static_cast<unsigned long>(q), q);
}

bool CInstructionListView::CanDropInstruction(const QPoint& point)
{
    if (!m_pCtrl->viewport()->rect().contains(point)) return false;
    const long pos = m_pCtrl->Send(S::SCI_POSITIONFROMPOINT, static_cast<unsigned long>(point.x()), point.y());
    if (pos < 0) return false;
    m_pCtrl->Send(S::SCI_SETSEL, static_cast<unsigned long>(pos), pos);
    return true;
}

bool CInstructionListView::DropInstruction(const std::string& text, const QPoint& point)
{
    if (!m_pCtrl->viewport()->rect().contains(point)) return false;
    if (!m_pCtrl->hasFocus()) m_pCtrl->setFocus();
    const long pos = m_pCtrl->Send(S::SCI_POSITIONFROMPOINT, static_cast<unsigned long>(point.x()), point.y());
    if (pos < 0) return false;
    m_pCtrl->Send(S::SCI_SETSEL, static_cast<unsigned long>(pos), pos);
    const std::string inserted = text + " ";
    m_pCtrl->SendScintilla(S::SCI_INSERTTEXT, static_cast<uintptr_t>(pos), inserted.c_str());
    const long q = pos + static_cast<long>(inserted.size());
    m_pCtrl->Send(S::SCI_SETSEL, static_cast<unsigned long>(q), q);
    return true;
}

bool CInstructionListView::handleInstructionDrop(QDropEvent* event, bool bDrop)
{
    const QMimeData* data = event->mimeData();
    if (!data || !data->hasFormat(k_strInstructionMimeType)) return false; // other text: the component's own
    const std::string text = data->data(k_strInstructionMimeType).toStdString();
    const QPoint point = event->position().toPoint();
    // A read-only program (monitoring, locked) takes nothing.
    const bool readOnly = (m_pDocument && m_pDocument->IsReadOnly()) || m_pCtrl->Send(S::SCI_GETREADONLY) != 0;
    bool ok = false;
    if (!text.empty() && !readOnly) ok = bDrop ? DropInstruction(text, point) : CanDropInstruction(point);
    if (ok) event->acceptProposedAction();
    else event->ignore();
    return true;
}

void CInstructionListView::ShowHelpOnCaretLine()
{
    const int line = m_pCtrl->LineFromPosition(m_pCtrl->CurrentPos());
    // An empty word asks for the editor's own topic.
    if (m_services.fnShowHelp) m_services.fnShowHelp(g_fFirstILWord(GetLineText(line)));
}

bool CInstructionListView::handleKey(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        ShowHelpOnCaretLine();
        return true;
    }
    return CPLCTextView::handleKey(event);
}

