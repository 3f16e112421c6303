#pragma once
// Registers the project file type at every start: the classes hive of the
// registry ("Software\Classes": the type id, its icon, its open command and
// the extension), plus what the desktop reads on this system, a shared MIME
// type for the extension and a .desktop entry under the user's data folder.

#include <string>
#include <vector>

namespace platform { class CRegistry; }

// The classes hive inside the user's registry.
inline constexpr const char* k_strClassesRoot = "Software\\Classes";
inline constexpr const char* k_strProjectMimeType = "application/x-tarvik-project";

// Document string 129 split at its line feeds: 0 window title, 1 and 2 the
// document names, 3 the filter name, 4 the extension, 5 the type id, 6 the type name.
std::vector<std::string> g_fSplitDocString(const std::string& docString);

struct structFileTypeResult {
    bool bClassesWritten = false;   // type id, icon and open command written
    bool bExtensionClaimed = false; // the extension named our type afterwards (and ShellNew was made)
    bool bDesktopWritten = false;   // .desktop entry (and, with the extension ours, the MIME type) written
    std::string strError;
};

class CFileTypeRegistration {
public:
    // programPath: the program the open command runs; dataHome: the user's
    // data folder ($XDG_DATA_HOME); iconPng: the program icon, may be empty.
    CFileTypeRegistration(std::string programPath, std::string dataHome, std::string iconPng = {});

    structFileTypeResult Register(platform::CRegistry& registry, const std::vector<std::string>& docString) const;

    // The files the desktop part writes.
    std::string MimePackagePath() const;
    std::string DesktopEntryPath() const;
    std::string IconPath() const;
    // The Exec= value of the .desktop entry: the quoted program and %f.
    std::string DesktopExec() const;

    // $XDG_DATA_HOME, or ~/.local/share.
    static std::string DefaultDataHome();

private:
    bool writeDesktopFiles(const std::vector<std::string>& doc, bool claimExtension, std::string& error) const;
    std::string m_strProgram;
    std::string m_strDataHome;
    std::string m_strIconPng;
};
