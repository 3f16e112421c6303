#pragma once
// The master sheet's logic over an empty configuration, a catalogue filled
// from EDS texts, a prompter that records, and a scratch folder for imports.

#include "commcfg/canopen/CanOpenMasterSheet.h"
#include "commcfg/tests/CanOpenFixture.h"
#include "model/DCenter.h"
#include "platform/Prompter.h"
#include "tables/grid/tests/RangeHWLexer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

// An EDS of one product: identity, heartbeat and guarding as asked, TPDO 1
// and RPDO 1 with $NODEID COB-IDs, and the objects given as "index,sub,type,access,mapping,name".
inline std::string DeviceEds(const std::string& product, const std::vector<std::string>& objects,
                             bool heartbeat = true, bool guarding = true,
                             const std::string& txDefault = "0x60000108", const std::string& rxDefault = "0x62000108")
{
    std::string t = "[FileInfo]\nFileVersion=1\nFileRevision=1\nDescription=Test device\nModifiedBy=Lab\n"
                    "[DeviceInfo]\nVendorName=Maker\nVendorNumber=0x55\nProductNumber=7\nProductName="
        + product + "\n[1000]\nDefaultValue=0x191\n";
    if (heartbeat) t += "[1017]\nDefaultValue=0\n";
    if (guarding) t += "[100C]\nDefaultValue=0\n";
    t += "[1800]\nSubNumber=6\n[1800sub1]\nDefaultValue=$NODEID+0x180\n[1800sub2]\nDefaultValue=255\n"
         "AccessType=rw\n[1800sub3]\nDefaultValue=0\n[1800sub5]\nDefaultValue=0\n"
         "[1A00]\nParameterName=TPDO1 mapping\n[1A00sub0]\nDefaultValue=1\n[1A00sub1]\nDefaultValue=" + txDefault + "\n"
         "[1400]\nSubNumber=3\n[1400sub1]\nDefaultValue=$NODEID+0x200\n[1400sub2]\nDefaultValue=255\n"
         "[1600]\nParameterName=RPDO1 mapping\n[1600sub0]\nDefaultValue=1\n[1600sub1]\nDefaultValue=" + rxDefault + "\n";
    for (const std::string& o : objects) {
        std::vector<std::string> f;
        size_t b = 0;
        for (size_t e; (e = o.find(',', b)) != std::string::npos; b = e + 1) f.push_back(o.substr(b, e - b));
        f.push_back(o.substr(b));
        std::string section = f[1] == "0" ? f[0] : f[0] + "sub" + f[1];
        t += "[" + section + "]\nParameterName=" + f[5] + "\nDataType=" + f[2] + "\nAccessType=" + f[3]
            + "\nPDOMapping=" + f[4] + "\n";
    }
    return t;
}

class CanOpenPagesFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::g_fSetPrompter(&prompter);
        folder = std::filesystem::temp_directory_path()
            / ("canopen-pages-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-"
               + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "config");
        std::filesystem::create_directories(folder / "user");
        lexer.ranges["D"] = {0, 7999};
    }
    void TearDown() override
    {
        platform::g_fSetPrompter(nullptr);
        std::filesystem::remove_all(folder);
    }

    CEdsCfgData& AddEds(const std::string& name, const std::string& text)
    {
        return g_fAddTestEds(catalogue, owned, name, text);
    }
    std::string WriteFile(const std::string& relative, const std::string& text)
    {
        auto path = folder / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
    // Opens the sheet once the catalogue is filled.
    CCanOpenMasterSheet& Open()
    {
        sheet = std::make_unique<CCanOpenMasterSheet>(config, catalogue, &lexer, &centre, Folders());
        return *sheet;
    }
    // The user's EDS folder ("user") and the shipped one ("config").
    structEdsFolders Folders() const { return {(folder / "user").string(), (folder / "config").string()}; }
    // Index of the tree item of a file.
    int TreeItem(const std::string& name)
    {
        const auto& tree = sheet->Network().Tree();
        for (size_t i = 0; i < tree.size(); ++i)
            if (tree[i].fileName == name) return static_cast<int>(i);
        return -1;
    }
    std::vector<int> Nodes()
    {
        std::vector<int> nodes;
        for (const auto& s : sheet->Sheet().WorkingCopy().slaves) nodes.push_back(s.nodeId);
        return nodes;
    }

    std::filesystem::path folder;
    CCommCanOpen config;
    EdsCatalogue catalogue;
    std::vector<std::unique_ptr<CEdsCfgData>> owned;
    platform::CScriptedPrompter prompter;
    CRangeHWLexer lexer;
    CDCenter centre;
    std::unique_ptr<CCanOpenMasterSheet> sheet;
};
