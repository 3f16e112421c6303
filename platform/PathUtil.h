#pragma once
// One place where paths are built. The program's own texts name sub-folders
// and files with backslashes ("\POUS", "\Release", "\Tarvik.chm"); they are
// joined to POSIX paths here. File-name patterns and extensions compare
// without regard to ASCII case, as users' projects often come from systems
// that ignore case; existing files are resolved case-insensitively.

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A path text with every backslash turned into a slash.
std::string g_fToPosixPath(std::string_view path);
// base + part, where part may start with a separator ("\POUS", "/x", "x").
std::string g_fJoinPath(std::string_view base, std::string_view part);
// Text after the last '/' or '\'.
std::string g_fFileNameOf(std::string_view path);
// Text before the last '/' or '\' ("" when there is none).
std::string g_fDirectoryOf(std::string_view path);
// ".tvp" of "a/b.tvp"; "" when the name has no dot.
std::string g_fExtensionOf(std::string_view path);
// The name or path with its extension replaced (newExt includes the dot).
std::string g_fReplaceExtension(std::string_view path, std::string_view newExt);

// Glob match of a file name with '*' and '?', ASCII case ignored.
bool g_fMatchesPattern(std::string_view name, std::string_view pattern);
// Names (not paths) of the regular files in dir matching the pattern, sorted.
std::vector<std::string> g_fFindFiles(const std::string& dir, std::string_view pattern);
// Names of the sub-folders of dir, sorted.
std::vector<std::string> g_fFindDirectories(const std::string& dir);

bool g_fPathIsFile(const std::string& path);
bool g_fPathIsDirectory(const std::string& path);
// Creates the folder and its missing parents. True when it exists afterwards.
bool g_fMakeDirectories(const std::string& path);
// Removes a folder and everything in it. True when it is gone afterwards.
bool g_fRemoveTree(const std::string& path);

// The path itself when it exists; otherwise the existing path that differs
// from it only in the ASCII case of its components; otherwise the path unchanged.
std::string g_fResolveCaseInsensitive(const std::string& path);

// Folder of the running program.
std::string g_fExecutableDirectory();
// Per-user folders: settings ($XDG_CONFIG_HOME/Halvex/Tarvik) and data
// ($XDG_DATA_HOME/Halvex/Tarvik), created on first use.
std::string g_fUserConfigDirectory();
std::string g_fUserDataDirectory();
// The user's documents folder as the desktop names it; "" when unknown.
std::string g_fDocumentsDirectory();

} // namespace platform
