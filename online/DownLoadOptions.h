#pragma once
// CDownLoadOptions: what the two download options dialogs share (the PLC's,
// CDownLoadSet, and the operation box's, CDownLoadBox): the image files that
// the project's "Release" folder offers, the upload permission (for models
// with the upload-permission commands), the clearing of element values after
// the download, the remembered choices "nUploadOption" and "ClearAfterDown"
// in the settings store, and the Download button's checks ending in the
// download password check.
//
// The choices are remembered by their meaning, shared by both dialogs:
// "nUploadOption" 0 allow, 1 forbid; "bClearAfterDownload" 1 clear, 0 keep.
// The clearing buttons stand in opposite order in the two dialogs, so each
// dialog maps meaning and button (ClearButtonIndex, ClearsAfterDownload).
// Older versions stored the clearing button's index under "ClearAfterDown";
// such a value is read once, by the button order of the dialog that reads
// it, and replaced by its meaning. An unset or unknown value chooses
// neither clearing nor a change of the upload permission.

#include <string>

#include "PWSet.h"
#include "model/ModCharacter.h"

class CDownLoadOptions {
public:
    virtual ~CDownLoadOptions() = default;

    // Clicks on the boxes (the new state of the box).
    void OnProgramClicked(int checked);
    void OnSystemBlockClicked(int checked);
    void OnDataBlockClicked(int checked);

    // Whether the chosen clearing button asks for the element values to be cleared.
    bool ClearsAfterDownload() const { return m_nClearAfterDown >= 0 && m_nClearAfterDown == ClearButtonIndex(true); }
    // The index of the clearing button that means clear (true) or keep.
    virtual int ClearButtonIndex(bool clear) const = 0;

    int m_bProgram = 0, m_bSystemBlock = 0, m_bDataBlock = 0, m_bGVT = 0;
    int m_nUploadOption;    // 0 "允许", 1 "禁止", -1 none chosen
    int m_nClearAfterDown;  // index of the chosen clearing button, -1 none
    int m_bGVTExists = 0;
    bool m_bProgramEnabled = true, m_bGVTEnabled = true, m_bSystemBlockEnabled = true,
         m_bDataBlockEnabled = true, m_bUploadEnabled = true, m_bDownloadEnabled = false;

protected:
    CDownLoadOptions(std::string releaseFolder, const structModCharacter& features, PasswordEntryRunner runner,
                     int initialUpload, int initialClear);

    // Opening: the remembered choices, the files present, the enabled boxes
    // and buttons, the Download button.
    void initOptions();
    // The Download button's first step: the choices remembered.
    void storeChoices() const;
    // Its last steps: the all-contents rule for "允许", then the password
    // check; true when the dialog closes with IDOK.
    bool checkAndProve() const;
    // The Download button is enabled when one of these is chosen.
    virtual bool anyChosen() const;
    void updateDownloadButton() { m_bDownloadEnabled = anyChosen(); }
    bool releaseHas(const char* name) const;

    std::string m_strRelease;
    structModCharacter m_features;
    PasswordEntryRunner m_runner;
};
