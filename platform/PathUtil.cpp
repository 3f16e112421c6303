/*
 * Splits, joins and matches path text, lists and changes directories, and locates the user's
 * folders. The text helpers work without touching the disk and accept both kinds of slash. The
 * others use the error_code forms of std::filesystem, so a file-system error shows up as false, a
 * shorter list or a fallback path instead of an exception. The user folders are built from
 * environment variables on top of these helpers.
 */
#include "PathUtil.h"

#include "TextCodec.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform {

std::string g_fToPosixPath(std::string_view path)
{
    std::string out(path);
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

// Joins with exactly one slash: "a\b/" and "/c" give "a/b/c". Leading slashes of the second part
// are dropped, so an absolute part still lands below the base. An empty side yields the other one
// alone.
std::string g_fJoinPath(std::string_view base, std::string_view part)
{
    std::string left = g_fToPosixPath(base);
    std::string right = g_fToPosixPath(part);
    while (left.size() > 1 && left.back() == '/')
        left.pop_back();
    size_t skip = 0;
    while (skip < right.size() && right[skip] == '/')
        ++skip;
    right.erase(0, skip);
    if (left.empty()) return right;
    if (right.empty()) return left;
    // The root already ends in the slash that would be added.
    if (left == "/") return left + right;
    return left + "/" + right;
}

std::string g_fFileNameOf(std::string_view path)
{
    auto pos = path.find_last_of("/\\");
    // A path that ends in a slash has an empty name.
    return std::string(pos == std::string_view::npos ? path : path.substr(pos + 1));
}

std::string g_fDirectoryOf(std::string_view path)
{
    auto pos = path.find_last_of("/\\");
    if (pos == std::string_view::npos) return {};
    // Keeps the root: "/a" gives "/", while "a" without a separator gives an empty string.
    if (pos == 0) return "/";
    return std::string(path.substr(0, pos));
}

std::string g_fExtensionOf(std::string_view path)
{
    std::string name = g_fFileNameOf(path);
    auto dot = name.find_last_of('.');
    if (dot == std::string::npos) return {};
    // The dot is included and the last one counts: "a.tar.gz" gives ".gz", and ".profile" gives
    // all of itself.
    return name.substr(dot);
}

std::string g_fReplaceExtension(std::string_view path, std::string_view newExt)
{
    std::string text(path);
    auto sep = text.find_last_of("/\\");
    auto dot = text.find_last_of('.');
    // A dot before the last separator belongs to a folder: "a.b/c" with ".txt" becomes
    // "a.b/c.txt". The new extension must bring its own dot.
    if (dot != std::string::npos && (sep == std::string::npos || dot > sep))
        text.erase(dot);
    return text + std::string(newExt);
}

namespace {
// Folds ASCII letters only; other bytes must match exactly.
char fold(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool globMatch(std::string_view s, std::string_view p)
{
    size_t si = 0, pi = 0, star = std::string_view::npos, mark = 0;
    while (si < s.size()) {
        if (pi < p.size() && (p[pi] == '?' || fold(p[pi]) == fold(s[si]))) {
            ++si;
            ++pi;
        } else if (pi < p.size() && p[pi] == '*') {
            star = pi++;
            mark = si;
        } else if (star != std::string_view::npos) {
            // On a mismatch the latest star takes in one more character and matching resumes
            // behind it. With "abcb" against "*b", the first "b" matches too early, so the star
            // grows until the last "b" ends both texts.
            pi = star + 1;
            si = ++mark;
        } else {
            return false;
        }
    }
    // Stars left at the end match nothing, so "abc" fits "abc*".
    while (pi < p.size() && p[pi] == '*')
        ++pi;
    return pi == p.size();
}

std::vector<std::string> listEntries(const std::string& dir, bool wantDirectories)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        // A separate error code, so that an entry whose type cannot be read is skipped without
        // ending the walk.
        std::error_code typeError;
        bool isDir = it->is_directory(typeError);
        bool isFile = it->is_regular_file(typeError);
        if ((wantDirectories && isDir) || (!wantDirectories && isFile))
            names.push_back(it->path().filename().string());
    }
    // Directory iteration has no defined order; sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}
} // namespace

bool g_fMatchesPattern(std::string_view name, std::string_view pattern)
{
    return globMatch(name, pattern);
}

std::vector<std::string> g_fFindFiles(const std::string& dir, std::string_view pattern)
{
    std::vector<std::string> out;
    for (auto& name : listEntries(dir, false))
        if (globMatch(name, pattern))
            out.push_back(name);
    return out;
}

std::vector<std::string> g_fFindDirectories(const std::string& dir)
{
    return listEntries(dir, true);
}

bool g_fPathIsFile(const std::string& path)
{
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool g_fPathIsDirectory(const std::string& path)
{
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool g_fMakeDirectories(const std::string& path)
{
    std::error_code ec;
    fs::create_directories(path, ec);
    // Judged by the outcome, because create_directories also returns false when the directory
    // already exists.
    return g_fPathIsDirectory(path);
}

bool g_fRemoveTree(const std::string& path)
{
    std::error_code ec;
    fs::remove_all(path, ec);
    // A path that was not there to begin with counts as removed.
    return !fs::exists(path, ec);
}

// Rebuilds the path one component at a time from the root or the current directory. The spelling
// given is tried first, then the first entry that equals it ignoring case. If a component has no
// match, the path comes back as it was passed in.
std::string g_fResolveCaseInsensitive(const std::string& path)
{
    std::error_code ec;
    if (path.empty() || fs::exists(path, ec))
        return path;
    fs::path p(path);
    fs::path resolved = p.is_absolute() ? fs::path("/") : fs::path(".");
    bool first = true;
    for (const auto& component : p.relative_path()) {
        fs::path candidate = resolved / component;
        if (!fs::exists(candidate, ec)) {
            bool found = false;
            for (fs::directory_iterator it(resolved, ec), end; !ec && it != end; it.increment(ec)) {
                if (g_fEqualsNoCase(it->path().filename().string(), component.string())) {
                    candidate = it->path();
                    found = true;
                    break;
                }
            }
            if (!found)
                return path;
        }
        // A relative walk starts at ".", so the first candidate reads "./name"; this strips the
        // "./" and keeps the result in the caller's form.
        resolved = first && !p.is_absolute() ? candidate.lexically_relative(".") : candidate;
        first = false;
    }
    return resolved.string();
}

std::string g_fExecutableDirectory()
{
    std::error_code ec;
    // On Linux this link names the running program; where it cannot be read, the current directory
    // stands in.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return ".";
    return exe.parent_path().string();
}

namespace {
std::string homeDirectory()
{
    const char* home = std::getenv("HOME");
    return home ? home : "";
}

std::string xdgBase(const char* variable, const char* fallback)
{
    const char* value = std::getenv(variable);
    // Only an absolute value counts, as the XDG base directory rules require; otherwise the
    // fallback below the home directory is used.
    if (value && *value == '/')
        return value;
    return g_fJoinPath(homeDirectory(), fallback);
}
} // namespace

std::string g_fUserConfigDirectory()
{
    std::string dir = g_fJoinPath(xdgBase("XDG_CONFIG_HOME", ".config"), "Halvex/Tarvik");
    // Created on the way if missing; the path is returned whether or not that worked.
    g_fMakeDirectories(dir);
    return dir;
}

std::string g_fUserDataDirectory()
{
    std::string dir = g_fJoinPath(xdgBase("XDG_DATA_HOME", ".local/share"), "Halvex/Tarvik");
    g_fMakeDirectories(dir);
    return dir;
}

std::string g_fDocumentsDirectory()
{
    std::string home = homeDirectory();
    if (home.empty()) return {};
    // The desktop's own naming, as xdg-user-dirs writes it.
    std::ifstream dirs(g_fJoinPath(xdgBase("XDG_CONFIG_HOME", ".config"), "user-dirs.dirs"));
    std::string line;
    while (std::getline(dirs, line)) {
        const std::string key = "XDG_DOCUMENTS_DIR=\"";
        // The key must open the line, so commented-out entries do not match. The closing quote is
        // checked here because the next step cuts it off.
        if (line.rfind(key, 0) != 0 || line.back() != '"') continue;
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        // With a home of "/home/u", "$HOME/Docs" becomes "/home/u/Docs"; 5 is the length of
        // "$HOME".
        if (value.rfind("$HOME", 0) == 0)
            value = home + value.substr(5);
        // An entry that names a missing directory is passed over, and the search goes on to the
        // fallbacks below.
        if (g_fPathIsDirectory(value))
            return value;
    }
    std::string documents = g_fJoinPath(home, "Documents");
    return g_fPathIsDirectory(documents) ? documents : home;
}

} // namespace platform
