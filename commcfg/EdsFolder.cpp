#include "commcfg/EdsFolder.h"

#include "model/FileHelpers.h"

#include <algorithm>
#include <filesystem>
#include <strings.h>

namespace {

bool IsEdsFile(const std::filesystem::path& path)
{
    const std::string extension = path.extension().string();
    return strcasecmp(extension.c_str(), ".eds") == 0;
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
        if (eds->NamedFromFile()) scan.unnamed.push_back(name + " → " + eds->ProductName());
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
    }
    return scan;
}
