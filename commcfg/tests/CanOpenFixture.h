#pragma once
// A sheet over an empty configuration, an EDS catalogue the test fills from
// text, and a prompter that records the messages.

#include "commcfg/CanOpenSheet.h"
#include "platform/Prompter.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// Reads an EDS text into a catalogue entry that `owned` keeps.
inline CEdsCfgData& g_fAddTestEds(EdsCatalogue& catalogue, std::vector<std::unique_ptr<CEdsCfgData>>& owned,
                                  const std::string& name, const std::string& text)
{
    auto eds = std::make_unique<CEdsCfgData>();
    std::string error;
    EXPECT_TRUE(eds->ParseText(text, error)) << error;
    catalogue[name] = eds.get();
    owned.push_back(std::move(eds));
    return *owned.back();
}

class CanOpenFixture : public ::testing::Test {
protected:
    void SetUp() override { platform::g_fSetPrompter(&prompter); }
    void TearDown() override { platform::g_fSetPrompter(nullptr); }

    CEdsCfgData& AddEds(const std::string& name, const std::string& text)
    {
        return g_fAddTestEds(catalogue, owned, name, text);
    }
    // Reads an EDS file of the tests' data folder into the catalogue under `name`.
    void AddEdsFile(const std::string& file, const std::string& name)
    {
        auto eds = std::make_unique<CEdsCfgData>();
        std::string error;
        ASSERT_TRUE(eds->LoadFile(std::string(TARVIK_TEST_DATA_DIR) + "/" + file, error)) << error;
        catalogue[name] = eds.get();
        owned.push_back(std::move(eds));
    }

    // Inserts a slave and builds it from the named EDS.
    structSLAVEINFO& AddSlave(const std::string& name)
    {
        structSLAVEINFO* s = sheet.InsertSlave(structSLAVEINFO());
        EXPECT_NE(s, nullptr);
        EXPECT_TRUE(sheet.BuildSlaveFromEds(*s, *catalogue.at(name), name));
        return *s;
    }

    CCommCanOpen config;
    EdsCatalogue catalogue;
    std::vector<std::unique_ptr<CEdsCfgData>> owned;
    platform::CScriptedPrompter prompter;
    CCanOpenSheet sheet{&config, catalogue, nullptr};
};

// One PDO's communication and mapping sections: cob is sub 1's text, entries the mapped objects.
// Sub 4 (no setting of ours) holds a value of its own, so that a reader of
// the wrong sub-object cannot pass for the inhibit time (3) or the event timer (5).
inline std::string PdoSections(unsigned mapIndex, const std::string& cob, const std::vector<std::string>& entries,
                               unsigned transmissionType = 255, unsigned inhibitTime = 0, unsigned eventTimer = 0)
{
    char comm[16], map[16];
    std::snprintf(comm, sizeof comm, "%X", mapIndex & ~0x200u);
    std::snprintf(map, sizeof map, "%X", mapIndex);
    std::string t = std::string("[") + comm + "]\nSubNumber=6\n[" + comm + "sub1]\nDefaultValue=" + cob + "\n[" + comm
        + "sub2]\nDefaultValue=" + std::to_string(transmissionType) + "\n[" + comm + "sub3]\nDefaultValue="
        + std::to_string(inhibitTime) + "\n[" + comm + "sub4]\nDefaultValue=0x44\n[" + comm + "sub5]\nDefaultValue="
        + std::to_string(eventTimer) + "\n";
    t += std::string("[") + map + "]\nSubNumber=" + std::to_string(entries.size() + 1) + "\n";
    t += std::string("[") + map + "sub0]\nDefaultValue=" + std::to_string(entries.size()) + "\n";
    for (size_t i = 0; i < entries.size(); ++i)
        t += std::string("[") + map + "sub" + std::to_string(i + 1) + "]\nDefaultValue=" + entries[i] + "\n";
    return t;
}

inline const std::string k_sIdentity = "[FileInfo]\nFileVersion=1\nFileRevision=2\n"
                                       "[DeviceInfo]\nVendorNumber=0x1A\nProductNumber=77\n"
                                       "[1000]\nDefaultValue=0x00020191\n";
