#pragma once
// Small file services every part of the IDE and its libraries uses.

#include <string>

// The configuration folder: model libraries, wizard plug-ins, EDS files.
// "Config" beside the program, or the folder named by TARVIK_CONFIG_DIR.
// It is shipped with the program and never written.
std::string g_fGetConfigPath();
// The user's own configuration folder ("Config" in the user's data folder,
// $XDG_DATA_HOME/Halvex/Tarvik): the files the user adds (EDS files
// imported) go here, and are read together with the shipped ones.
std::string g_fGetUserConfigPath();

// True when the file exists; a name with '*' or '?' is a pattern, true when
// any file of its folder matches (ASCII case ignored).
bool g_fFileExists(const std::string& pathOrPattern);
bool g_fDirExists(const std::string& path);
// Deletes the file when it exists; true when it is gone afterwards. A file
// of a guarded folder (platform/WriteGuard.h) is not deleted.
bool g_fSafeDelFile(const std::string& path);
// Deletes the files of `folder` that match `pattern` ("\\*.*" or "*.il"; a
// leading separator is ignored and "*.*" matches every name). Answers the
// paths of the files that are still there, one per line; empty when all went
// or the folder does not exist.
std::string g_fDeleteFiles(const std::string& folder, const std::string& pattern);
// The single place where files are removed (POSIX path; true when removed).
// Tests replace it to see how callers handle a file that cannot be deleted;
// null restores the standard remover.
using FnRemoveFile = bool (*)(const std::string& posixPath);
void g_fSetFileRemover(FnRemoveFile remover);
// Where an online command puts its decrypted working copies of the image
// of the project in projectFolder: its "Temp" folder, or this program's
// private folder while the project is open read-only (its "Temp" guarded).
std::string g_fWorkingCopyFolder(const std::string& projectFolder);
// True when a program unit's name (it comes from the PLC on upload) can name
// a file inside a project folder: not empty, no "..", no separator, drive
// colon or control character, and valid UTF-8.
bool g_fIsSafeUnitName(const std::string& name);
// The text after the last '\' or '/'.
std::string g_fGetFileNameFromPath(const std::string& path);
// An XML setting carried by the program (by resource id); false when there is none.
bool g_fGetXMLSetting(unsigned int id, std::string& out);
