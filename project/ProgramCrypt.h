#pragma once
// Encrypting and decrypting the programs of a project with a password, and the
// checks on typed passwords. Plain logic: the dialogs are thin views over it,
// and what belongs to windows (saving or closing an editor, message boxes, the
// output pane) goes through ICryptHost.

#include <string>

#include "model/FileProp.h"

class CProjCenter;

// Message ids of the passes and checks.
constexpr unsigned k_nMsgEnterPassword = 62905;
constexpr unsigned k_nMsgEnterConfirm = 62906;
constexpr unsigned k_nMsgConfirmDiffers = 62907;
constexpr unsigned k_nMsgSaveFailed = 62908;
constexpr unsigned k_nMsgEncryptFailed = 62909;
constexpr unsigned k_nMsgEncryptDone = 62910;
constexpr unsigned k_nMsgVerifyError = 62911;
constexpr unsigned k_nMsgDecryptFailed = 62912;
constexpr unsigned k_nMsgDecryptDone = 62913;
constexpr unsigned k_nMsgWrongPassword = 62842;
constexpr unsigned k_nMsgBadCharacter = 63241;
constexpr unsigned k_nMsgRemoveProjectPassword = 63362;

// At most this many characters in a program password.
constexpr int k_nProgramPasswordMaxLength = 16;

// True when every byte is printable ASCII (0x20..0x7E); an empty text passes.
bool g_fIsValidPasswordText(const std::string& text);

// Which control a refusal puts the focus on.
enum class EnumCryptFocus { None, Password, Confirm };

struct structCryptCheck {
    unsigned nMessage = 0;  // 0 when the text is accepted
    EnumCryptFocus focus = EnumCryptFocus::None;
};

// The checks of the program password dialog before a pass runs (length limit
// included, for texts that reach it by other means than the edit control).
structCryptCheck g_fCheckProgramPassword(const std::string& password, const std::string& confirm, bool encrypt);

// The checks of the project password dialog. nMessage 63362 is the question
// whether to remove the password; the others are refusals. Accepted when 0.
structCryptCheck g_fCheckProjectPassword(const std::string& password, const std::string& confirm);

class ICryptHost {
public:
    virtual ~ICryptHost() = default;
    // Saves the open window of the file when it is modified; true when nothing needed doing.
    virtual bool SaveModifiedFileWindow(int fileId) = 0;
    virtual void CloseFileWindow(int fileId) = 0;
    virtual void OpenFileByID(int fileId) = 0;
    // Marks the program name encrypted or plain in the cross-reference data and writes it.
    virtual void CryptChange(const std::string& fileName, bool crypted) = 0;
    // A message box with the text of the id, prefixed with `prefix`.
    virtual void MessageBox(unsigned id, const std::string& prefix = std::string()) = 0;
    // One line of the output pane's find page.
    virtual void AddFindLine(const std::string& text) = 0;
    // Writes the project file when the project is marked modified.
    virtual void SaveProjectFile() = 0;
};

class CProgramCrypt {
public:
    CProgramCrypt(CProjCenter& project, ICryptHost& host, std::string path, bool encrypt);

    // The one program of the dialog; true on success. wrongPassword tells that
    // the password did not fit (the dialog then focuses the password edit).
    bool CryptProgram(const std::string& password);
    // Every program of the project; true when no program failed.
    bool CryptAllPrograms(const std::string& password);
    bool WrongPassword() const { return m_bWrongPassword; }

private:
    bool encryptOne(const structFileProp& entry, const std::string& password, bool inPass);
    void addLine(unsigned id, const std::string& suffix);
    void storeFlag(const structFileProp& entry, int crypted);

    CProjCenter& m_Project;
    ICryptHost& m_Host;
    std::string m_strPath;
    bool m_bEncrypt;
    bool m_bWrongPassword = false;
};

// The part of a path after its last separator (either slash), or the whole path.
std::string g_fCryptFileName(const std::string& path);
