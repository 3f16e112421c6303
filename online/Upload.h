#pragma once
// CUpload: the upload command of the main frame. It finds the connected
// model, creates a new, empty project for it, lets the user choose what to
// upload (CUpLoadDlg, with the upload password check), fetches the image
// files into the new project's "UpLoad" folder (the global variables
// always) and has the compiler convert them into the project's programs.
// When anything before the conversion fails, the new project is closed and
// what the upload created on disk is removed again; files that were in the
// folder before stay.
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

    IOnlineFrame& m_frame;
    ITransferHost& m_host;
};
