#include "FileHelpers.h"

#include "platform/PathUtil.h"
#include "platform/ScratchFolder.h"
#include "platform/TextCodec.h"
#include "platform/WriteGuard.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace english_resources { std::string_view FindResource(int id); }

std::string g_fGetConfigPath()
{
    const char* configured = std::getenv("TARVIK_CONFIG_DIR");
    if (configured && *configured)
        return configured;
    return platform::g_fJoinPath(platform::g_fExecutableDirectory(), "Config");
}

std::string g_fGetUserConfigPath()
{
    return platform::g_fJoinPath(platform::g_fUserDataDirectory(), "Config");
}

bool g_fFileExists(const std::string& pathOrPattern)
{
    std::string name = platform::g_fFileNameOf(pathOrPattern);
    if (name.find_first_of("*?") != std::string::npos) {
        std::string dir = platform::g_fDirectoryOf(pathOrPattern);
        return !platform::g_fFindFiles(platform::g_fToPosixPath(dir.empty() ? "." : dir), name).empty();
    }
    return platform::g_fPathIsFile(platform::g_fResolveCaseInsensitive(platform::g_fToPosixPath(pathOrPattern)));
}

bool g_fDirExists(const std::string& path)
{
    return platform::g_fPathIsDirectory(platform::g_fResolveCaseInsensitive(platform::g_fToPosixPath(path)));
}

namespace {

bool removeFile(const std::string& posixPath)
{
    return std::remove(posixPath.c_str()) == 0;
}

std::atomic<FnRemoveFile> g_remover{&removeFile};

} // namespace

void g_fSetFileRemover(FnRemoveFile remover)
{
    g_remover.store(remover ? remover : &removeFile);
}

bool g_fSafeDelFile(const std::string& path)
{
    std::string posix = platform::g_fToPosixPath(path);
    if (!platform::g_fPathIsFile(posix))
        return !platform::g_fPathIsDirectory(posix);
    if (platform::g_fIsWriteGuarded(posix)) return false;
    return g_remover.load()(posix) && !platform::g_fPathIsFile(posix);
}

std::string g_fDeleteFiles(const std::string& folder, const std::string& pattern)
{
    const std::string dir = platform::g_fToPosixPath(folder);
    if (!platform::g_fPathIsDirectory(dir))
        return std::string();
    std::string name = pattern;
    while (!name.empty() && (name.front() == '\\' || name.front() == '/'))
        name.erase(0, 1);
    if (name.empty() || name == "*.*")
        name = "*";
    std::string failed;
    for (const std::string& file : platform::g_fFindFiles(dir, name)) {
        const std::string path = platform::g_fJoinPath(dir, "/" + file);
        if (!g_fSafeDelFile(path)) {
            if (!failed.empty())
                failed += '\n';
            failed += path;
        }
    }
    return failed;
}

std::string g_fWorkingCopyFolder(const std::string& projectFolder)
{
    const std::string temp = platform::g_fJoinPath(projectFolder, "/Temp");
    return platform::g_fIsGuardedFolder(temp) ? platform::g_fPrivateScratchFolder() : temp;
}

bool g_fIsSafeUnitName(const std::string& name)
{
    if (name.empty() || name == "." || name == ".." || name.find("..") != std::string::npos) return false;
    for (unsigned char c : name)
        if (c == '/' || c == '\\' || c == ':' || c < 0x20) return false;
    return platform::g_fIsValidUtf8(name);
}

std::string g_fGetFileNameFromPath(const std::string& path)
{
    return platform::g_fFileNameOf(path);
}

bool g_fGetXMLSetting(unsigned int id, std::string& out)
{
    // XML settings are resources of their own ids; the string table is resource 1.
    if (id <= 1) return false;
    std::string_view text = english_resources::FindResource(static_cast<int>(id));
    if (text.empty()) return false;
    out.assign(text);
    return true;
}
