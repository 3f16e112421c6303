#include "commcfg/EdsFolder.h"

#include "model/FileHelpers.h"
#include "platform/Registry.h"

#include <algorithm>
#include <filesystem>
#include <strings.h>

namespace {

bool IsEdsFile(const std::filesystem::path& path)
{
    const std::string extension = path.extension().string();
    return strcasecmp(extension.c_str(), ".eds") == 0;
}

// Where the versions of the files already named from their file names are kept.
constexpr const char* k_strNoticeKey = "Software\\Halvex\\Tarvik\\EdsNotices";

// A file's version as the notice remembers it: its size and time of last change.
std::string VersionOf(const std::filesystem::path& path)
{
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return {};
    const auto time = std::filesystem::last_write_time(path, ec);
    if (ec) return {};
    return std::to_string(size) + ":" + std::to_string(time.time_since_epoch().count());
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) text += "\n" + line;
    return text;
}

} // namespace

std::string structEdsScan::Notice() const
{
    std::string text;
    if (!skipped.empty()) text = "以下EDS文件无法读取，未列入设备目录：" + Joined(skipped);
    if (!unnamed.empty())
        text += (text.empty() ? "" : "\n\n") + std::string("以下EDS文件没有[DeviceInfo] ProductName，设备以文件名命名：") +
                Joined(unnamed);
    return text;
}

std::string g_fEdsUnnamedNotice(const CEdsCfgData& eds)
{
    if (!eds.NamedFromFile()) return {};
    return "EDS文件“" + eds.FileName() + "”没有[DeviceInfo] ProductName，设备以文件名“" + eds.ProductName() + "”命名。";
}

structEdsScan g_fLoadEdsFolder(const std::string& folder, EdsFileMap& map)
{
    structEdsScan scan;
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file(ec) && IsEdsFile(entry.path())) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
        const std::string name = path.filename().string();
        if (map.count(name))
            continue;
        auto eds = std::make_unique<CEdsCfgData>();
        std::string error;
        if (!eds->LoadFile(path.string(), error)) {
            scan.skipped.push_back(error); // it names the file
            continue;
        }
        if (eds->NamedFromFile()) {
            scan.unnamed.push_back(name + " → " + eds->ProductName());
            scan.unnamedFiles.push_back({path.string(), VersionOf(path)});
        }
        map.emplace(name, std::move(eds));
    }
    return scan;
}

structEdsFolders structEdsFolders::OfThisUser()
{
    return {g_fGetUserConfigPath(), g_fGetConfigPath()};
}

structEdsScan g_fLoadEdsFolders(const structEdsFolders& folders, EdsFileMap& map)
{
    structEdsScan scan;
    for (const std::string& folder : {folders.strUser, folders.strShipped}) {
        if (folder.empty()) continue;
        structEdsScan one = g_fLoadEdsFolder(folder, map);
        scan.skipped.insert(scan.skipped.end(), one.skipped.begin(), one.skipped.end());
        scan.unnamed.insert(scan.unnamed.end(), one.unnamed.begin(), one.unnamed.end());
        scan.unnamedFiles.insert(scan.unnamedFiles.end(), one.unnamedFiles.begin(), one.unnamedFiles.end());
    }
    return scan;
}

std::string g_fTakeEdsNotice(structEdsScan& scan, platform::CRegistry& registry)
{
    structEdsScan told;
    told.skipped = std::move(scan.skipped);
    for (size_t i = 0; i < scan.unnamed.size(); ++i) {
        const structEdsScan::structFileVersion file = i < scan.unnamedFiles.size() ? scan.unnamedFiles[i]
                                                                                   : structEdsScan::structFileVersion{};
        std::string named;
        if (!file.version.empty() && registry.QueryString(k_strNoticeKey, file.path, named) && named == file.version)
            continue;
        told.unnamed.push_back(scan.unnamed[i]);
        if (!file.version.empty()) registry.SetString(k_strNoticeKey, file.path, file.version);
    }
    scan = {};
    return told.Notice();
}
