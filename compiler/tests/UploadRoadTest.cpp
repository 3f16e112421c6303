// The whole road of an upload: a project is built and downloaded to the
// simulated PLC, uploaded back through the communication library, converted
// into project files, built again into the same image, and that image,
// downloaded, runs the program the project had.

#include "JobTestBase.h"
#include "SimToolLink.h"
#include "UploadJob.h"

#include "model/ILData.h"
#include "model/SoftAddr.h"
#include "model/TextBaseData.h"
#include "sim/host/SimHostApp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace {

class UploadRoadTest : public CJobTestBase, public simtest::CSimToolLink {
protected:
    void SetUp() override
    {
        CJobTestBase::SetUp();
        CComm::Destroy();
        CComm::SetTimings(structCommTimings{});
        CComm::m_nPLCVersion = 1;
        options.nPort = 0;
        options.strDataDir = dir.File("sim");
        options.strConfigDir = TARVIK_CONFIG_DIR;
        env.dc.SetProjectPath(dir.File("Demo.tvp"));
        env.dc.m_nByteOrder = 1; // the simulated PLC keeps the most significant byte first
        std::filesystem::create_directories(dir.File("UpLoad"));
    }
    void TearDown() override
    {
        CComm::Destroy();
        CComm::m_nPLCVersion = 0;
        platform::CMessagePort::Instance().ProcessPending();
        registry.reset(); // written while its folder is still there
        CJobTestBase::TearDown();
    }
    void Connect(uint16_t port) { CSimToolLink::Connect(port, dir.File("registry.txt")); }
    structFileProp Unit(const std::string& folder, const std::string& text, int kind, int number,
                        const std::string& caption)
    {
        std::filesystem::create_directories(dir.File(folder));
        const std::string path = dir.File(folder + "/" + caption + ".il");
        if (!text.empty()) {
            CILData unit;
            unit.SetText(text);
            EXPECT_TRUE(unit.SaveFile(path));
        }
        return FileEntry(k_nFileIL, kind, number, caption, path);
    }
    static structFileProp DataBlock(const std::string& path)
    {
        return FileEntry(k_nFileDataBlock, k_nProgNone, -1, "数据块", path);
    }
    bool Run(const FilePropList* files, EnumCmpOption option)
    {
        CErrorCenter::ClearAllMessage();
        CUploadJob job(files, 0, option, &env.dc);
        return job.RunJob();
    }
    std::string Plain(const std::string& name) const { return dir.File("ReleaseUncryption/" + name); }
    void SetState(int command, EnumPLCState wanted)
    {
        ASSERT_EQ(CComm::SingleCommand(static_cast<EnumCmd>(command), window.Id(), EXECUTE_WAIT, LEVEL_URGENT), 1);
        EnumPLCState state = wanted == PLC_RUN ? PLC_STOP : PLC_RUN;
        for (int i = 0; i < 200 && state != wanted; ++i)
            ASSERT_EQ(CComm::GetVKRState(&state, window.Id(), EXECUTE_WAIT, LEVEL_URGENT), 1);
        ASSERT_EQ(state, wanted);
    }

    sim::structSimOptions options;
};

TEST_F(UploadRoadTest, AnUploadedProgramBuildsTheSameImageAndRunsTheSame)
{
    CDBData values;
    values.SetText("D100 77 -3");
    ASSERT_TRUE(values.SaveFile(dir.File("DatBlock.DB")));
    const FilePropList project = {
        Unit("POUS",
             "LD X10\nOUT Y10\nLD X10\nANI X11\nSET M2000\nLD M2000\nOUT Y17\nLD X12\nRST M2000\n"
             "LD X177\nOUT Y177",
             k_nProgMain, 0, "Pump"),
        Unit("POUS", "LD X3\nOUT Y3", k_nProgSubroutine, 0, "Valve"),
        DataBlock(dir.File("DatBlock.DB")),
    };
    ASSERT_TRUE(Run(&project, CMP_BUILD));
    const std::string image = ReadWhole(Plain("PLCAPP.UCD"));
    ASSERT_FALSE(image.empty());

    sim::CSimHostApp app;
    std::string error;
    ASSERT_TRUE(app.Start(options, &error)) << error;
    ASSERT_NO_FATAL_FAILURE(Connect(app.Port()));
    // Download in the order of the download dialog, then upload as the upload does.
    const std::pair<const char*, int> blocks[] = {{"PLCAPP.UCD", 0}, {"PLCAPP.POU", 3}, {"PLCAPP.GVT", 4},
                                                  {"PLCAPP.DB", 2}};
    for (const auto& [name, offset] : blocks)
        ASSERT_EQ(CComm::Download(Plain(name), static_cast<EnumCmd>(0x5D + offset), window.Id(), EXECUTE_WAIT,
                                  LEVEL_URGENT),
                  1)
            << name;
    for (const auto& [name, offset] : blocks)
        ASSERT_EQ(CComm::Upload(dir.File(std::string("UpLoad/") + name), static_cast<EnumCmd>(0x63 + offset),
                                window.Id(), EXECUTE_WAIT, LEVEL_URGENT),
                  1)
            << name;

    ASSERT_TRUE(Run(nullptr, CMP_UPLOAD_CONVERT));
    CILData pump;
    ASSERT_TRUE(pump.OpenFile(dir.File("Temp/Pump.il")));
    EXPECT_NE(pump.GetText().find("SET  M2000"), std::string::npos);
    // X and Y come back numbered in octal, as they were written.
    for (const char* line : {"LD  X10", "ANI  X11", "OUT  Y10", "OUT  Y17", "LD  X12", "LD  X177", "OUT  Y177"})
        EXPECT_NE(pump.GetText().find(line), std::string::npos) << line << " in\n" << pump.GetText();
    const FilePropList converted = {
        Unit("Temp", "", k_nProgMain, 0, "Pump"),
        Unit("Temp", "", k_nProgSubroutine, 0, "Valve"),
        DataBlock(dir.File("Temp/DatBlock.DB")),
    };
    ASSERT_TRUE(Run(&converted, CMP_BUILD));
    EXPECT_EQ(ReadWhole(Plain("PLCAPP.UCD")), image);

    // The converted project's image, downloaded and run: X10 drives Y10 and
    // latches Y17 through M2000 until X12 resets it.
    ASSERT_EQ(CComm::Download(Plain("PLCAPP.UCD"), static_cast<EnumCmd>(0x5D), window.Id(), EXECUTE_WAIT,
                              LEVEL_URGENT),
              1);
    ASSERT_NO_FATAL_FAILURE(SetState(0x54, PLC_RUN));
    // The PLC takes X and Y by their decimal element numbers, as the IDE
    // sends them: X10 is element 8, Y17 element 15.
    auto force = [&](const std::string& octal, const char* value) {
        std::string name;
        ASSERT_TRUE(g_fChangeAddrBase(octal, true, name)) << octal;
        auto forces = std::make_unique<CSoftAddrMap>();
        forces->AddElem(Elem(name, softaddr::kBool, value));
        EXPECT_EQ(CComm::Force(std::move(forces), window.Id(), nullptr, EXECUTE_WAIT, LEVEL_URGENT), 1);
    };
    auto settled = [&](const std::map<std::string, std::string>& expected) {
        std::map<std::string, std::string> seen;
        for (int i = 0; i < 50; ++i) {
            seen = Watch({Elem("Y8", softaddr::kBool), Elem("Y15", softaddr::kBool)});
            if (seen == expected)
                break;
        }
        EXPECT_EQ(seen, expected);
    };
    settled({{"Y8", "OFF"}, {"Y15", "OFF"}});
    force("X10", "ON");
    settled({{"Y8", "ON"}, {"Y15", "ON"}});
    force("X10", "OFF");
    settled({{"Y8", "OFF"}, {"Y15", "ON"}});
    force("X12", "ON");
    settled({{"Y8", "OFF"}, {"Y15", "OFF"}});
    ASSERT_NO_FATAL_FAILURE(SetState(0x55, PLC_STOP));
    CComm::Destroy();
    app.Stop();
}

} // namespace
