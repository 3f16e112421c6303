/*
 * Checks the passwords typed for programs and projects, and encrypts or decrypts one program or
 * all programs of a project. The check functions only turn the input into a message and the field
 * to focus; they touch no file. CProgramCrypt does the work through CCrypter and reports to its
 * host, which shows messages, saves and closes editor windows and learns of each changed program.
 * Encrypting saves the open window first, and decrypting verifies the password first. Only the run
 * over all programs also stores the new state in the project's file list.
 */
#include "project/ProgramCrypt.h"

#include "model/Crypter.h"
#include "model/StringTable.h"
#include "project/ProjCenter.h"
#include "project/ProjectPassword.h"
#include "platform/TextCodec.h"

// Each byte must be printable ASCII, space to tilde, so any multi-byte UTF-8 character is refused.
// Empty text passes; callers test for that themselves.
bool g_fIsValidPasswordText(const std::string& text)
{
    for (unsigned char c : text)
        if (c < 0x20 || c > 0x7E) return false;
    return true;
}

static size_t characterCount(const std::string& text) { return platform::g_fCharacterCount(text); }

// The first failing test decides the message and the focus. Length is tested before emptiness, and
// decrypting needs nothing further: the character rule and the confirmation apply only when a
// password is being set.
structCryptCheck g_fCheckProgramPassword(const std::string& password, const std::string& confirm, bool encrypt)
{
    if (characterCount(password) > k_nProgramPasswordMaxLength)
        return {k_nMsgBadCharacter, EnumCryptFocus::Password};
    if (password.empty()) return {k_nMsgEnterPassword, EnumCryptFocus::Password};
    if (!encrypt) return {};
    if (!g_fIsValidPasswordText(password)) return {k_nMsgBadCharacter, EnumCryptFocus::Password};
    if (confirm.empty()) return {k_nMsgEnterConfirm, EnumCryptFocus::Confirm};
    if (confirm != password) return {k_nMsgConfirmDiffers, EnumCryptFocus::Confirm};
    return {};
}

// Unlike a program password, this one may be empty: with both fields empty the result is the
// message about removing the password, while a confirmation alone asks for the password.
structCryptCheck g_fCheckProjectPassword(const std::string& password, const std::string& confirm)
{
    if (characterCount(password) > k_nProjectPasswordMaxLength)
        return {k_nMsgBadCharacter, EnumCryptFocus::Password};
    if (!password.empty()) {
        if (!g_fIsValidPasswordText(password)) return {k_nMsgBadCharacter, EnumCryptFocus::Password};
        if (confirm != password) return {k_nMsgConfirmDiffers, EnumCryptFocus::Confirm};
        return {};
    }
    if (!confirm.empty()) return {k_nMsgEnterPassword, EnumCryptFocus::Password};
    return {k_nMsgRemoveProjectPassword, EnumCryptFocus::Password};
}

// Accepts both separators, so "prog\sub/a.x" gives "a.x"; a path without a separator comes back
// whole.
std::string g_fCryptFileName(const std::string& path)
{
    size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

static bool isProgram(const structFileProp& entry)
{
    return entry.ProgType == k_nProgMain || entry.ProgType == k_nProgSubroutine ||
           entry.ProgType == k_nProgInterrupt;
}

CProgramCrypt::CProgramCrypt(CProjCenter& project, ICryptHost& host, std::string path, bool encrypt)
    : m_Project(project), m_Host(host), m_strPath(std::move(path)), m_bEncrypt(encrypt)
{
}

void CProgramCrypt::addLine(unsigned id, const std::string& suffix)
{
    m_Host.AddFindLine(g_fLoadString(id) + suffix);
}

// Passes the old entry with a changed copy to the project and saves at once, so programs already
// converted stay recorded if a later one fails.
void CProgramCrypt::storeFlag(const structFileProp& entry, int crypted)
{
    structFileProp changed = entry;
    changed.bCrypted = crypted;
    m_Project.UpdateFileProp(&entry, &changed, false);
    m_Host.SaveProjectFile();
}

bool CProgramCrypt::CryptProgram(const std::string& password)
{
    m_bWrongPassword = false;
    // Stays 0 when the path is not in the project's list.
    int fileId = 0;
    for (const structFileProp& entry : m_Project.GetFileList())
        if (entry.FileName == m_strPath) fileId = entry.nFileID;
    const std::string name = g_fCryptFileName(m_strPath);
    // Encrypting, verifying and decrypting must all be given this same parameter.
    const uint32_t key = g_fGetProgramCipherParameter();
    if (m_bEncrypt) {
        // The cipher works on the file on disk, so unsaved edits have to be written before it
        // runs.
        if (!m_Host.SaveModifiedFileWindow(fileId)) {
            m_Host.MessageBox(k_nMsgSaveFailed);
            return false;
        }
        if (!CCrypter::EncryptFileA(m_strPath, password, key, key)) {
            m_Host.MessageBox(k_nMsgEncryptFailed);
            return false;
        }
        m_Host.CryptChange(name, true);
        // The open window still holds the text from before the file was changed.
        m_Host.CloseFileWindow(fileId);
        m_Host.MessageBox(k_nMsgEncryptDone);
        return true;
    }
    int match = 0;
    // The return value tells whether the check could be carried out, and match whether the
    // password fits. It has to come before decrypting, because DecryptFileA takes no password.
    if (!CCrypter::VerifyPSW(m_strPath, password, key, match)) {
        m_Host.MessageBox(k_nMsgVerifyError);
        return false;
    }
    if (!match) {
        // Set for a mismatch only, so a caller can tell it from the other failures, which also
        // return false.
        m_bWrongPassword = true;
        m_Host.MessageBox(k_nMsgWrongPassword);
        return false;
    }
    if (!CCrypter::DecryptFileA(m_strPath, key, key)) {
        m_Host.MessageBox(k_nMsgDecryptFailed);
        return false;
    }
    m_Host.CryptChange(name, false);
    m_Host.CloseFileWindow(fileId);
    m_Host.MessageBox(k_nMsgDecryptDone);
    return true;
}

// A failed program does not stop the run: the rest are still tried and the result is false if any
// failed. Programs already in the wanted state are skipped without counting as failures, so a
// repeated run takes up only those left over. With three programs, one already encrypted,
// encrypting works on two.
bool CProgramCrypt::CryptAllPrograms(const std::string& password)
{
    m_bWrongPassword = false;
    bool ok = true;
    const uint32_t key = g_fGetProgramCipherParameter();
    // Copy: storing a flag replaces the entry in the list being walked.
    const FilePropList programs = m_Project.GetFileList();
    for (const structFileProp& entry : programs) {
        if (!isProgram(entry)) continue;
        const std::string name = g_fCryptFileName(entry.FileName);
        const std::string inParens = "(" + name + ")";
        if (m_bEncrypt) {
            if (entry.bCrypted) continue;
            if (!m_Host.SaveModifiedFileWindow(entry.nFileID)) {
                m_Host.MessageBox(k_nMsgSaveFailed);
                ok = false;
                continue;
            }
            if (!CCrypter::EncryptFileA(entry.FileName, password, key, key)) {
                addLine(k_nMsgEncryptFailed, inParens);
                ok = false;
                continue;
            }
            m_Host.CryptChange(name, true);
            m_Host.CloseFileWindow(entry.nFileID);
            // Only the program this object was made for is opened again; the others stay closed.
            if (entry.FileName == m_strPath) m_Host.OpenFileByID(entry.nFileID);
            storeFlag(entry, 1);
            addLine(k_nMsgEncryptDone, inParens);
            continue;
        }
        if (!entry.bCrypted) continue;
        int match = 0;
        // Verified for each program, since they may have been encrypted one by one with different
        // passwords.
        if (!CCrypter::VerifyPSW(entry.FileName, password, key, match)) {
            m_Host.MessageBox(k_nMsgVerifyError, name);
            m_Host.AddFindLine(name + g_fLoadString(k_nMsgVerifyError));
            ok = false;
            continue;
        }
        if (!match) {
            m_Host.MessageBox(k_nMsgWrongPassword, name);
            m_Host.AddFindLine(name + g_fLoadString(k_nMsgWrongPassword));
            // Once set, it stays set for the rest of the run, even if later programs match.
            m_bWrongPassword = true;
            ok = false;
            continue;
        }
        if (!CCrypter::DecryptFileA(entry.FileName, key, key)) {
            addLine(k_nMsgDecryptFailed, std::string());
            ok = false;
            continue;
        }
        m_Host.CryptChange(name, false);
        storeFlag(entry, 0);
        m_Host.CloseFileWindow(entry.nFileID);
        if (entry.FileName == m_strPath) m_Host.OpenFileByID(entry.nFileID);
        addLine(k_nMsgDecryptDone, inParens);
    }
    return ok;
}
