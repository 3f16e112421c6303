#pragma once
// CUpload: the upload command of the main frame. It finds the connected
// model, lets the user choose what to upload (CUpLoadDlg, with the upload
// password check), fetches the image files (the global variables always)
// into a folder aside, and only when all of them came creates the new
// project for the model, moves them into its "UpLoad" folder and has the
// compiler convert them into the project's programs. A failed or cut-off
// transfer leaves the open project open and makes nothing; when the new
// project or its conversion fails, the new project is closed, what the
// upload created on disk is removed again (files that were in the folder
// before stay) and the project open before is opened again.
//
// The object lives as long as the frame: the conversion's end comes later,
// through the frame's compile-finished dispatch.

#include <string>

#include "TransferHost.h"

class IOnlineFrame;

constexpr int k_nPendingUpload = 5;

class CUpload {
public:
    CUpload(IOnlineFrame& frame, ITransferHost& host) : m_frame(frame), m_host(host) {}

    // Commands 32881 and 33129.
    void OnUpload();
    // The compile-finished dispatch for pending action 5 (the conversion, option 3).
    void OnConversionFinished(bool succeeded);

    int m_bUploadedProgram = 0;

private:
    void abandon(const std::string& projectFile);
    // Opens the project of before again when none is open.
    void reopenPrevious();

    IOnlineFrame& m_frame;
    ITransferHost& m_host;
    std::string m_strPreviousProject; // open when the upload began, until its project exists
};
