#include "OutputPaneModel.h"
#include "OutputLineText.h"

#include "DocumentHost.h"
#include "TarvikApp.h"

#include "model/ErrorCenter.h"
#include "model/StringTable.h"

COutputPaneModel::COutputPaneModel()
{
    m_lists[k_nTabCompile].nPage = ERROR_PAGE_COMPILE;
    m_lists[k_nTabComm].nPage = ERROR_PAGE_COMM;
    m_lists[k_nTabFind].nPage = ERROR_PAGE_FIND;
}

FnProgramName COutputPaneModel::programName() const
{
    if (fnProgramName) return fnProgramName;
    // The caption of the project's entry for that file.
    return [](const std::string& path) {
        CTarvikApp* app = CTarvikApp::Instance();
        const std::list<structFileProp>* files = app ? app->GetFileList() : nullptr;
        if (files)
            for (const structFileProp& entry : *files)
                if (entry.FileName == path) return entry.Caption;
        return std::string();
    };
}

int COutputPaneModel::TabOfPage(int page)
{
    switch (page) {
    case ERROR_PAGE_COMM: return k_nTabComm;
    case ERROR_PAGE_COMPILE:
    case ERROR_PAGE_CONVERT: return k_nTabCompile;
    case ERROR_PAGE_FIND: return k_nTabFind;
    default: return -1;
    }
}

int COutputPaneModel::tabOf(int page)
{
    const int tab = TabOfPage(page);
    return tab < 0 ? k_nTabCompile : tab;
}

platform::LRESULT COutputPaneModel::OnOutputMessage(platform::WPARAM wParam, const structErrorMessage* record)
{
    switch (wParam) {
    case 3: ClearList(ERROR_PAGE_COMM); return 1;
    case 4:
    case 5: ClearList(ERROR_PAGE_COMPILE); return 1;
    case 6: ClearList(ERROR_PAGE_FIND); return 1;
    default: break;
    }
    if (fnShowPane) fnShowPane(true);
    if (!record) return 1;
    const int tab = TabOfPage(record->nDisplayPage);
    if (tab < 0 || record->strMessage.empty() || record->nLineIndex < 0) return 1;
    m_bBusy = true;
    structList& list = m_lists[tab];
    const size_t at = std::min(static_cast<size_t>(record->nLineIndex), list.lines.size());
    list.lines.insert(list.lines.begin() + static_cast<std::ptrdiff_t>(at), g_fOutputLineText(*record, programName()));
    m_nActiveTab = tab;
    list.nSelected = static_cast<int>(at);
    m_bBusy = false;
    changed();
    return 1;
}

void COutputPaneModel::ClearList(int page)
{
    structList& list = m_lists[tabOf(page)];
    list.lines.clear();
    list.nSelected = -1;
    // The centre's page goes too; an empty page sends no second notice.
    CErrorCenter::ClearMessage(list.nPage);
    changed();
}

void COutputPaneModel::Select(int page, int index)
{
    structList& list = m_lists[tabOf(page)];
    list.nSelected = index >= 0 && index < static_cast<int>(list.lines.size()) ? index : -1;
}

bool COutputPaneModel::selectedMessage(int page, structErrorMessage& out) const
{
    const structList& list = List(page);
    if (list.nSelected < 0) return false;
    return CErrorCenter::GetMessage(list.nSelected, list.nPage, out);
}

bool COutputPaneModel::IsLineCommandEnabled(int page) const { return List(page).nSelected >= 0; }

bool COutputPaneModel::IsGotoEnabled(int page) const
{
    const structList& list = List(page);
    if (list.nSelected < 0 || (list.nPage != ERROR_PAGE_COMPILE && list.nPage != ERROR_PAGE_CONVERT)) return false;
    structErrorMessage message;
    if (!selectedMessage(page, message)) return false;
    return !message.strCode.empty() && (message.strCode[0] == 'E' || message.strCode[0] == 'W');
}

void COutputPaneModel::GotoLocation(int page)
{
    const structList& list = List(page);
    if (list.nPage == ERROR_PAGE_COMM) return;
    structErrorMessage message;
    if (!selectedMessage(page, message)) return;
    CTarvikApp* app = CTarvikApp::Instance();
    if (message.nPosKind == ERROR_POS_SYSBLOCK) {
        if (fnShowSystemBlock)
            fnShowSystemBlock(0);
        else if (app && app->DocumentHost())
            app->DocumentHost()->ShowSystemBlock(0);
        return;
    }
    if (message.strFile.empty()) return;
    auto go = [&](int line, int column, int sfcRow, int sfcColumn) {
        if (fnGotoFileLocation)
            fnGotoFileLocation(message.strFile, line, column, sfcRow, sfcColumn);
        else if (app)
            app->GotoFileLocation(message.strFile, line, column, sfcRow, sfcColumn);
    };
    switch (message.nPosKind) {
    case ERROR_POS_LD:
        if (message.nLDRow >= 0 && message.nLDCol >= 0) go(message.nLDRow, message.nLDCol, -1, -1);
        break;
    case ERROR_POS_LD_IN_SFC:
    case ERROR_POS_SFC: go(message.nLDRow, message.nLDCol, message.nSFCRow, message.nSFCCol); break;
    case ERROR_POS_IL:
        if (message.nILLine >= 0) go(message.nILLine, -1, -1, -1);
        break;
    default: break;
    }
}

void COutputPaneModel::DoubleClick(int page)
{
    GotoLocation(page);
    if (fnFocusActiveChild) {
        fnFocusActiveChild();
    } else if (CTarvikApp* app = CTarvikApp::Instance()) {
        if (app->DocumentHost()) app->DocumentHost()->FocusActiveChildFrame();
    }
}

bool COutputPaneModel::Help(int page)
{
    if (g_fIsEnglishUI()) return false;
    structErrorMessage message;
    if (!selectedMessage(page, message) || message.strCode.empty()) return false;
    if (fnShowHelp) fnShowHelp(message.strCode);
    return true;
}
