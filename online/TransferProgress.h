#pragma once
// CTransferProgress: one download or upload of the image files between the
// project folder and the PLC, file by file. On opening it queues one posted
// transfer per file with the communication library (all at once, at the
// normal level), counts the WM_USER+106 answers that come back to its
// window, moves the overall figure and, for a download to a model that
// needs it, persists the program in the PLC as the last step. It ends with
// IDOK when every file went through; after a failure with IDCANCEL
// (download) or IDOK (upload: the caller reads AllOK), having shown the
// failure and why. The user can cancel it: the files not yet sent are not
// sent, the one under way stops, and it ends with IDCANCEL. A download that
// failed or was cancelled says which parts the PLC took and which not: the
// program there is incomplete and must be downloaded again. The Qt dialog
// CProgressDlg (ProgressDlg.h) is a view over it.

#include <functional>
#include <string>
#include <vector>

#include "comm/CommTypes.h"
#include "platform/MessagePort.h"

constexpr int k_nIDOK = 1;
constexpr int k_nIDCANCEL = 2;

struct structTransferChoice {
    EnumCmd nCmd = 0;      // program file code: 93/33 download, 99/76 upload
    int bProgram = 0;
    int bGVT = 0;
    int bSystemBlock = 0;
    int bDataBlock = 0;
    int bLCD = 0;
    int bNoPersist = 0;    // 1 leaves out the closing persist step
    int bPersist = 0;      // the model's NeedSolidity flag
    int bDataBlockSource = 0; // the model keeps the data-block source (DbsCapability != 0)
    int bSimulatedPLC = 0;    // the files go to the simulated PLC
    int bOperationBox = 0;    // the files go to the handheld operation box in the PLC's place
};

class IOnlineFrame;

class CTransferProgress {
public:
    // With a frame, results go to the output pane through the frame (which
    // knows a lost simulator link); without one, straight to the error centre.
    CTransferProgress(const structTransferChoice& choice, std::string projectFolder, IOnlineFrame* frame = nullptr);
    ~CTransferProgress();
    CTransferProgress(const CTransferProgress&) = delete;
    CTransferProgress& operator=(const CTransferProgress&) = delete;

    // The window the transfers answer to.
    platform::TargetId Window() const { return m_window; }

    // Opening: queues the transfers.
    void OnInitDialog();
    // One answer (WM_USER+106's wParam).
    void OnFileDone(int result);
    // Timer 5, every 10 ms: the busy animation and the slow creep of the overall figure.
    void OnTimer();
    // The user's Cancel: the transfers are given up and the progress ends with
    // IDCANCEL, saying so; the answers that came before it still count for
    // what the PLC took. Nothing happens once it has ended, or while the
    // closing persist command runs (which has its own Cancel).
    void Cancel();
    bool IsCancelled() const { return m_bCancelled; }

    bool IsDownload() const { return m_choice.nCmd == 93 || m_choice.nCmd == 33; }
    bool IsUpload() const { return m_choice.nCmd == 99 || m_choice.nCmd == 76; }
    bool IsFinished() const { return m_nEndCode != 0; }
    int EndCode() const { return m_nEndCode; }
    // The end waits 200 ms on success before it closes (the view does it).
    bool EndsWithPause() const { return m_bPauseAtEnd; }

    int Total() const { return m_nTotal; }
    int Done() const { return m_nDone; }
    int AllOK() const { return m_bAllOK; }
    int Percent() const { return m_nPercent; }
    int ItemPercent() const { return m_nTicks % 100; }
    // "正在下载程序块，请等待 ... ..."; "" before opening.
    const std::string& StepLabel() const { return m_strStep; }
    // "33%"; "" until the first answer.
    const std::string& PercentText() const { return m_strPercent; }
    const std::vector<std::string>& Steps() const { return m_astrSteps; }

    // Called after every change the view shows, and once at the end with the end code.
    std::function<void()> m_fnChanged;
    std::function<void(int endCode)> m_fnFinished;

private:
    void doDownload();
    void doUpload();
    void queueDownload(const std::string& path, EnumCmd code, const char* step);
    void queueUpload(const std::string& path, EnumCmd code, const char* step);
    void setPercent(int percent);
    void showStep(int index);
    void finish(int code, const std::string& failure);
    // Ends a download that did not go through, with its reasons and what the
    // PLC now holds.
    void failDownload();
    // The verdict and, for every file that failed, the result it answered as
    // text; each also gets its output line. After a lost simulator link the
    // loss is the one reason (its line came when it was lost).
    std::string failure(const char* verdict);
    // What a download that did not go through left in the PLC: the steps it
    // took and those it did not, and that the program must be downloaded again.
    std::string incompleteNote() const;
    void report(int result, const std::string& operation);
    bool simLinkLost() const;
    std::string folder(const char* name) const;

    structTransferChoice m_choice;
    std::string m_strProject;
    IOnlineFrame* m_pFrame = nullptr;
    platform::TargetId m_window = 0;
    int m_nTotal = 0;
    int m_nDone = 0;
    int m_bAllOK = 1;
    int m_nTicks = 0;
    int m_nPercent = 0;
    bool m_bTimer = false;
    bool m_bPauseAtEnd = false;
    int m_nEndCode = 0;
    bool m_bCancelled = false;
    bool m_bPersisting = false;
    std::vector<std::string> m_astrSteps;
    // The files that failed: their step index and the result they answered.
    std::vector<std::pair<size_t, int>> m_failures;
    size_t m_nNextStep = 0;
    std::string m_strStep;
    std::string m_strPercent;
};

// Runs the progress to its end and returns the end code (the Qt dialog in the
// program; tests and the default handle the message port until the end).
using ProgressRunner = std::function<int(CTransferProgress&)>;
int g_fRunProgressUntilDone(CTransferProgress& progress);
