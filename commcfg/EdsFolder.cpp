#include "commcfg/EdsFolder.h"

#include <filesystem>
#include <strings.h>

namespace {

bool IsEdsFile(const std::filesystem::path& path)
{
    const std::string extension = path.extension().string();
    return strcasecmp(extension.c_str(), ".eds") == 0;
}

} // namespace

void g_fLoadEdsFolder(const std::string& folder, EdsFileMap& map)
{
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (!entry.is_regular_file(ec) || !IsEdsFile(entry.path()))
            continue;
        const std::string name = entry.path().filename().string();
        if (map.count(name))
            continue;
        auto eds = std::make_unique<CEdsCfgData>();
        std::string error;
        if (eds->LoadFile(entry.path().string(), error))
            map.emplace(name, std::move(eds));
    }
}
