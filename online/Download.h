#pragma once
// CDownload: the download command of the main frame. It checks that the
// connected PLC is of the project's model and stopped, has the project
// compiled into the download image unless the user takes the last image,
// lets the user choose files and options (CDownLoadSet, with the download
// password check), hands the transfer to CTransferProgress and afterwards
// sends the upload-permission choice and the clearing of element values and
// reports the outcome. In online modify the program alone goes to the
// running PLC. The operation-box download (command 33130) sends the image
// to the handheld box connected in the PLC's place (CDownLoadBox) and then
// tells it the project's model.
//
// A download only ever starts from a complete image: after a failed build
// the image in "Release" is partial, and nothing is downloaded.

#include <string>

#include "TransferHost.h"
#include "model/ModCharacter.h"

class CDownLoadOptions;
class IOnlineFrame;

// The connected PLC's model: the model library whose product code the PLC
// reports. A failed read is reported under "读取PLC信息"; an unknown code is shown.
bool g_fGetConnectedPLCModel(IOnlineFrame& frame, ITransferHost& host, std::string& model);
// The folder of a project file ("" when it has none).
std::string g_fProjectFolderOf(const std::string& projectFile);

// The frame's pending action while a download runs.
constexpr int k_nPendingDownload = 4;

class CDownload {
public:
    CDownload(IOnlineFrame& frame, ITransferHost& host) : m_frame(frame), m_host(host) {}

    // Command 32882.
    void OnDownload();
    // Command 33130: the download to the operation box.
    void OnDownloadBox();
    // 1 while the download goes to a PLC, 0 for the operation box.
    int DownloadToPLC() const { return m_bDownloadToPLC; }
    // The connected PLC's model (the model library whose product code the PLC reports).
    bool GetConnectedPLCModel(std::string& model);
    // The executor: the options, the transfer and the follow-up commands.
    void DownloadProject();
    // The compile-finished dispatch for pending action 4.
    void OnBuildFinished(bool succeeded);

    // The project's folders ("" without a project).
    std::string ProjectFolder() const;
    std::string ReleaseFolder() const { return ProjectFolder() + "/Release"; }

private:
    void downloadOnlineModify();
    void downloadToPLC();
    void downloadToBox();
    // Asks about the recompile when ask, then compiles or runs the executor.
    void compileOrDownload(bool ask);
    // The upload-permission and clearing commands after a transfer; false
    // when the executor ends without its success report.
    bool sendFollowUps(const CDownLoadOptions& options, const structModCharacter& features);
    void reset();

    IOnlineFrame& m_frame;
    ITransferHost& m_host;
    int m_bDownloadToPLC = 1;
};
