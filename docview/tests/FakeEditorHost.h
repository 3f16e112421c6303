#pragma once
// A recording editor host for the tests of editors, tables and pages: the
// online state and the answers are plain members, the calls are counted.
// Install it with CFakeEditorHost::CInstalled for the scope of a test.

#include "docview/EditorHost.h"
#include "model/SoftAddr.h"
#include "platform/Prompter.h"

#include "model/ForceTable.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class CFakeEditorHost : public IEditorHost {
public:
    // ---- answers ----
    CDCenter* pDataCenter = nullptr;
    CProjCenter* pProjectCenter = nullptr;
    std::string strProjectName;
    std::string strTitle;  // every document's title
    IExecuter* pILVerifier = nullptr;
    IExecuter* pDBVerifier = nullptr;
    std::vector<std::string> instructionNames;
    std::vector<structMonitorMenuItem> monitorMenu;
    int nMonitoring = 0;
    bool bOnlineModify = false;
    bool bPending = false;
    std::vector<int> enabledCommands;
    platform::CScriptedPrompter prompter;
    std::vector<std::pair<int, CMDIDocBase*>> openDocuments;  // file id, its open document
    CForceTable forceTable;
    // False: no window can show a kept document.
    bool bShowsKeptDocuments = true;

    // ---- what was asked ----
    std::vector<int> savedPrograms;
    std::vector<int> executedCommands;
    std::vector<int> findSheetPages;
    std::vector<unsigned> helpContexts;
    std::vector<int> openedFiles;
    struct structPlace {
        std::string strPath;
        int nLine, nColumn, nSFCRow, nSFCColumn;
    };
    std::vector<structPlace> places;
    std::vector<std::string> statusTexts;
    int nProjectFileSaves = 0;
    int nCrossRefRebuilds = 0;
    struct structAdded {
        int nCommandId;
        std::string strElement;
        int nDataType;
    };
    std::vector<structAdded> addedToMonitorTables;
    std::vector<EnumElementValueMode> elementDialogs;
    std::vector<CSoftAddrMap> elementDialogMaps;  // what each dialog was handed
    // The element names each element value dialog was given, in the map's order.
    std::vector<std::vector<std::string>> elementDialogNames;
    int nUnforceAll = 0;
    // The kept documents a frame shows now, each with what its close runs.
    std::vector<std::pair<CMDIDocBase*, std::function<void()>>> keptFrames;
    int nKeptActivations = 0;

    CDCenter* DataCenter() override { return pDataCenter; }
    CProjCenter* ProjectCenter() override { return pProjectCenter; }
    std::string ProjectName() override { return strProjectName; }
    std::string DocumentTitle(int, int) override { return strTitle; }
    bool SaveProjectFile() override { return ++nProjectFileSaves, true; }
    void ProgramSaved(int fileId) override { savedPrograms.push_back(fileId); }
    bool RebuildCrossReference() override { return ++nCrossRefRebuilds, true; }
    IExecuter* ILVerifier() override { return pILVerifier; }
    IExecuter* DBVerifier() override { return pDBVerifier; }
    const std::vector<std::string>* InstructionNames() override { return &instructionNames; }
    platform::IPrompter& Prompter() override { return prompter; }
    platform::TargetId FrameTarget() override { return 0; }
    void SetStatusText(const std::string& text) override { statusTexts.push_back(text); }
    CMDIDocBase* OpenDocument(int fileId) override { return openedFiles.push_back(fileId), nullptr; }
    CMDIDocBase* FindOpenDocument(int fileId) override
    {
        for (const auto& [id, doc] : openDocuments)
            if (id == fileId) return doc;
        return nullptr;
    }
    bool GotoLocation(const std::string& path, int line, int column, int sfcRow, int sfcColumn) override
    {
        places.push_back({path, line, column, sfcRow, sfcColumn});
        return false;
    }
    bool ExecuteCommand(int id) override { return executedCommands.push_back(id), IsCommandEnabled(id); }
    bool IsCommandEnabled(int id) override
    {
        for (int e : enabledCommands)
            if (e == id) return true;
        return false;
    }
    void ShowFindSheet(int page) override { findSheetPages.push_back(page); }
    void ShowHelpContext(unsigned context) override { helpContexts.push_back(context); }
    bool ShowKeptDocument(CMDIDocBase& document, int, std::function<void()> onClosed) override
    {
        if (!bShowsKeptDocuments) return false;
        if (IsKeptShown(document)) return ++nKeptActivations, true;
        keptFrames.emplace_back(&document, std::move(onClosed));
        return true;
    }
    void CloseKeptDocument(CMDIDocBase& document) override
    {
        std::erase_if(keptFrames, [&](const auto& frame) { return frame.first == &document; });
    }
    bool IsKeptShown(const CMDIDocBase& document) const
    {
        return std::any_of(keptFrames.begin(), keptFrames.end(), [&](const auto& f) { return f.first == &document; });
    }
    // The user closes the frame of a kept document.
    void UserClosesKept(CMDIDocBase& document)
    {
        auto it = std::find_if(keptFrames.begin(), keptFrames.end(), [&](const auto& f) { return f.first == &document; });
        if (it == keptFrames.end()) return;
        std::function<void()> closed = std::move(it->second);
        keptFrames.erase(it);
        if (closed) closed();
    }
    int IsMonitoring() override { return nMonitoring; }
    bool IsOnlineModify() override { return bOnlineModify; }
    bool HasPendingAction() override { return bPending; }
    CForceTable* ForceTable() override { return &forceTable; }
    std::vector<structMonitorMenuItem> MonitorTableMenu() override { return monitorMenu; }
    bool AddToMonitorTable(int commandId, const std::string& element, int dataType) override
    {
        addedToMonitorTables.push_back({commandId, element, dataType});
        return true;
    }
    void UnforceAllElements() override { ++nUnforceAll; }
    void OpenElementValueDialog(EnumElementValueMode mode, const CSoftAddrMap* elements) override
    {
        std::vector<std::string> names;
        if (elements)
            for (const auto& [key, record] : *elements)
                if (record) names.push_back(record->strName);
        elementDialogNames.push_back(names);
        elementDialogs.push_back(mode);
        elementDialogMaps.push_back(elements ? *elements : CSoftAddrMap());
    }

    // Installs the host for its lifetime.
    class CInstalled {
    public:
        explicit CInstalled(IEditorHost& host) { g_fSetEditorHost(&host); }
        ~CInstalled() { g_fSetEditorHost(nullptr); }
        CInstalled(const CInstalled&) = delete;
        CInstalled& operator=(const CInstalled&) = delete;
    };
};
