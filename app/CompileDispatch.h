#pragma once
// CCompileDispatch: the main frame's side of compile and conversion jobs.
// Before a job starts it records the pending action; the job reports with
// 0x464 (compile, posted) or 0x465 (conversion, sent) to the dispatcher's
// message target, and the dispatcher refreshes the editors and carries the
// action out: download, start of monitoring, program comparison, the
// compile-result file, taking an upload or a foreign import into the project,
// or reopening a converted program in its new editor.
//
// The continuations that belong to the online operations (download,
// monitoring, comparison, the file dialog) are a table of functions the frame
// fills; an empty entry is skipped. Jobs come from a replaceable factory (the
// compiler library's ICreater by default). UI thread only.

#include "compiler/Executer.h"
#include "model/FileProp.h"
#include "platform/MessagePort.h"

#include <functional>
#include <string>

class CDCenter;
class CMDIDocBase;
class CTarvikApp;
class IDocumentHost;

// Values of the pending action.
enum EnumPendingAction {
    PENDING_NONE = 0,
    PENDING_CONVERT_LD = 1,
    PENDING_CONVERT_IL = 2,
    PENDING_CONVERT_SFC = 3,
    PENDING_DOWNLOAD = 4,
    PENDING_UPLOAD = 5,
    PENDING_COMPILE = 6,
    PENDING_MONITOR = 7,
    PENDING_COMPARE = 8,
    PENDING_RESULT_FILE = 9,
    PENDING_IMPORT = 10,
};

// Sent to a ladder view after the image build: recompute the left margin.
constexpr unsigned k_nMsgLadderMargin = 0x046C;

// Where jobs come from.
struct structJobFactory {
    std::function<IExecuter*(const FilePropList* files, platform::TargetId window, EnumCmpOption option,
                             CDCenter* center)>
        fnCreateCompiler;
    // type: 0 instruction list, 1 ladder, 2 SFC.
    std::function<IExecuter*(const FilePropList* files, platform::TargetId window, int type, CDCenter* center)>
        fnCreateConverter;
    // Whether fnCreateCompiler makes a job that does the work of that kind (none: every kind).
    std::function<bool(EnumCmpOption option)> fnCanCompile;
};
// The compiler library's factory (no converter yet: the conversion is not part of the library).
structJobFactory g_fDefaultJobFactory();

// What the dispatcher asks of the frame and the online operations.
struct structDispatchHooks {
    std::function<void()> fnCommitTableEdit;
    std::function<void(bool show)> fnShowOutputBar;
    // After a compile: the ladder windows refresh themselves (option, result).
    std::function<void(int option, int result)> fnRefreshLadderViews;
    // Pending action 4 after a successful build; may reset the action itself.
    std::function<void()> fnDownloadProject;
    // Pending action 7 after success.
    std::function<void()> fnStartMonitoring;
    // Pending action 8 after success (the comparison, not for monitoring).
    std::function<void()> fnValidatePLCProgram;
    // Pending action 9: the path of the compile-result file; false on cancel.
    std::function<bool(std::string& path)> fnAskCompileResultFile;
    // The active document of a stand-alone ladder or of the inner ladder of an SFC element.
    std::function<bool(CMDIDocBase* document)> fnIsInnerLadder;
    // Pending action 5 after a failed conversion (none: the project made for it is closed).
    std::function<void()> fnUploadNotConverted;
    // The link goes to the simulated PLC (the IDE works in simulation).
    std::function<bool()> fnIsSimulating;
};

// The enabled and checked state of an editor-switch command.
struct structSwitchUI {
    bool bEnabled = false;
    bool bChecked = false;
};
struct structSwitchState {
    bool bHasActiveChild = false;
    int nActiveViewType = 9;      // 0 IL, 1 LD, 2 SFC ...
    bool bCanConvert = true;      // a converter is there
    int nActiveProgType = 3;      // ProgType of the active document's entry
    bool bInnerLadder = false;    // the active ladder is the inner ladder of an SFC element
    bool bMonitoring = false;
    bool bProgramEditable = false;
    bool bPending = false;
};
// target: 0 instruction list (32867), 1 ladder (32868), 2 SFC (32869).
structSwitchUI g_fEditorSwitchUI(int target, const structSwitchState& state);

class CCompileDispatch {
public:
    CCompileDispatch(CTarvikApp& app, platform::CMessagePort& port = platform::CMessagePort::Instance());
    ~CCompileDispatch();
    CCompileDispatch(const CCompileDispatch&) = delete;
    CCompileDispatch& operator=(const CCompileDispatch&) = delete;

    // The window the jobs report to.
    platform::TargetId Target() const { return m_nTarget; }
    void SetJobFactory(structJobFactory factory) { m_factory = std::move(factory); }
    // Whether the factory converts programs between the editors.
    bool CanConvert() const { return static_cast<bool>(m_factory.fnCreateConverter); }
    // Whether the factory's compile jobs do the work of that kind.
    bool CanCompile(EnumCmpOption option) const
    {
        return m_factory.fnCreateCompiler && (!m_factory.fnCanCompile || m_factory.fnCanCompile(option));
    }
    void SetHooks(structDispatchHooks hooks) { m_hooks = std::move(hooks); }
    // The hooks in place (one owner fills its own slots without touching the others).
    structDispatchHooks& Hooks() { return m_hooks; }

    int GetPendingAction() const { return m_nPendingAction; }
    bool HasPendingAction() const { return m_nPendingAction != PENDING_NONE; }
    void SetPendingAction(int action) { m_nPendingAction = action; }
    int GetConvertedFileId() const { return m_nConvertedFileId; }
    // 1 only while a converted program is reopened.
    int IsConverting() const { return m_nConverting; }
    void SetProgramUploaded(bool uploaded) { m_nProgramUploaded = uploaded ? 1 : 0; }
    int IsProgramUploaded() const { return m_nProgramUploaded; }

    // Command 32992: compiles the program of the active window (option 0 for a
    // data block, 1 otherwise).
    void OnCompile();
    // Starts a compile job over the list with the action to run when it reports
    // (the online commands' way in: download 4 with option 2 ...). False, and
    // no action pending, when the job could not be made or started.
    bool StartCompile(int action, const FilePropList& files, EnumCmpOption option);
    // The whole project's file list as the image build takes it.
    FilePropList ProjectFileList() const;
    // Commands 32867/32868/32869: converts the active program (type 0 IL, 1 LD, 2 SFC).
    void ConvertActiveProgram(int type);
    structSwitchState SwitchState(bool monitoring) const;

    // The two job messages.
    void OnCompileDone(int option, int result);
    void OnConvertDone(int result);

    // Takes what an upload conversion or foreign import left in "Temp" and "UpLoad" into the project.
    void ImportReleaseFiles();
    // Pending action 9: writes the compile-result file; true when it was written.
    bool WriteCompileResultFile();

private:
    bool startJob(IExecuter* job, int action);
    void showBanner();
    void saveCrossRef();
    void reportNotStarted();
    void showOutput();

    CTarvikApp& m_app;
    platform::CMessagePort& m_port;
    platform::TargetId m_nTarget = 0;
    structJobFactory m_factory;
    structDispatchHooks m_hooks;
    int m_nPendingAction = PENDING_NONE;
    int m_nConvertedFileId = 0;
    int m_nConverting = 0;
    int m_nProgramUploaded = 0;
};
