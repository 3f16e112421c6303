#pragma once
// CAppEditorHost: the application's answer to what editors ask (IEditorHost).
// The project's side comes from the application object, the window side
// (status bar, commands, find sheet, online state) from the window that holds
// the documents. Either may be missing: then the host answers "no project"
// or "no window". The application installs one for its run.

#include "docview/EditorHost.h"

class CTarvikApp;
class IDocumentHost;

class CAppEditorHost : public IEditorHost {
public:
    // frame null: the application's document window, whichever exists at the time.
    explicit CAppEditorHost(CTarvikApp* app, IDocumentHost* frame = nullptr) : m_pApp(app), m_pFrame(frame) {}

    CDCenter* DataCenter() override;
    CProjCenter* ProjectCenter() override;
    std::string ProjectName() override;
    std::string DocumentTitle(int fileId, int tableIndex) override;
    bool SaveProjectFile() override;
    void ProgramSaved(int fileId) override;
    bool RebuildCrossReference() override;
    bool MayWriteProject() override;

    IExecuter* ILVerifier() override;
    IExecuter* DBVerifier() override;
    const std::vector<std::string>* InstructionNames() override;
    bool IsKeyword(const std::string& word) override;

    platform::IPrompter& Prompter() override;
    platform::TargetId FrameTarget() override;
    void SetStatusText(const std::string& text) override;
    CMDIDocBase* OpenDocument(int fileId) override;
    CMDIDocBase* FindOpenDocument(int fileId) override;
    bool GotoLocation(const std::string& path, int line, int column, int sfcRow, int sfcColumn) override;
    bool ExecuteCommand(int id) override;
    bool IsCommandEnabled(int id) override;
    void ShowFindSheet(int page) override;
    void ShowHelpKeyword(const std::string& keyword) override;
    void ShowHelpContext(unsigned context) override;
    bool ShowKeptDocument(CMDIDocBase& document, int fileType, std::function<void()> onClosed) override;
    void CloseKeptDocument(CMDIDocBase& document) override;

    int IsMonitoring() override;
    bool IsOnlineModify() override;
    bool HasPendingAction() override;
    CForceTable* ForceTable() override;
    void UnforceAllElements() override;

    std::vector<structMonitorMenuItem> MonitorTableMenu() override;
    bool AddToMonitorTable(int commandId, const std::string& element, int dataType) override;
    void OpenElementValueDialog(EnumElementValueMode mode, const CSoftAddrMap* elements) override;

private:
    IDocumentHost* frame() const;

    CTarvikApp* m_pApp;
    IDocumentHost* m_pFrame;
};
