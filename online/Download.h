#pragma once
// CDownload: the download command of the main frame. It checks that the
// connected PLC is of the project's model and stopped, has the project
// compiled into the download image unless the user takes the last image,
// lets the user choose files and options (CDownLoadSet, with the download
// password check), hands the transfer to CTransferProgress and afterwards
// sends the upload-permission choice and the clearing of element values and
// reports the outcome. In online modify the program alone goes to the
// running PLC.
//
// A download only ever starts from a complete image: after a failed build
// the image in "Release" is partial, and nothing is downloaded.

#include <string>

#include "TransferHost.h"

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
    void reset();

    IOnlineFrame& m_frame;
    ITransferHost& m_host;
};
