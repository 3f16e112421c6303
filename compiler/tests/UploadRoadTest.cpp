// The whole road of an upload: a project is built and downloaded to the
// simulated PLC, uploaded back through the communication library, converted
// into project files, built again into the same image, and that image,
// downloaded, runs the program the project had.

#include "JobTestBase.h"

#include "comm/Comm.h"
#include "comm/CommTypes.h"
#include "comm/ElemCmdResult.h"
#include "comm/ProCPP.h"
#include "comm/XThread.h"
#include "compiler/Compiler.h"
#include "model/ILData.h"
#include "model/MonitElemBuffer.h"
#include "model/SoftAddr.h"
#include "model/TextBaseData.h"
#include "platform/AtomicFile.h"
#include "platform/MessagePort.h"
#include "platform/Registry.h"
#include "sim/host/SimHostApp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace {

class CRoadJob : public CCompiler {
public:
    using CCompiler::CCompiler;
    bool RunJob() { return RunOption(); }
};

std::string Read(const std::string& path)
{
    std::string bytes;
    platform::g_fReadWholeFile(path, bytes);
    return bytes;
}

class UploadRoadTest : public CJobTestBase {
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
        CJobTestBase::TearDown();
    }
    void Connect(uint16_t port)
    {
        registry = std::make_unique<platform::CRegistry>(dir.File("registry.txt"));
        registry->SetDWORD("Software\\Halvex", "SocketPort", port);
        EnumInterfaceType tcp = INTERFACE_TCP_CLIENT;
        CComm::SetInterface(&tcp);
        CComm::GetCommThread()->GetProCPP()->GetClient()->SetRegistry(registry.get());
        structSerialInfo s;
        ASSERT_EQ(CComm::OpenCPPSerialPort(&s), 1);
    }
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
        structFileProp file;
        file.FileType = k_nFileIL;
        file.ProgType = kind;
        file.POUID = number;
        file.Caption = caption;
        file.FileName = path;
        return file;
    }
    structFileProp DataBlock(const std::string& path)
    {
        structFileProp file;
        file.FileType = k_nFileDataBlock;
        file.ProgType = k_nProgNone;
        file.Caption = "数据块";
        file.FileName = path;
        return file;
    }
    bool Run(const FilePropList* files, EnumCmpOption option)
    {
        CErrorCenter::ClearAllMessage();
        CRoadJob job(files, 0, option, &env.dc);
        return job.RunJob();
    }
    std::string Plain(const std::string& name) const { return dir.File("ReleaseUncryption/" + name); }
    // Watch registration and one read; the value text of each name.
    std::map<std::string, std::string> Watch(const std::vector<std::string>& names)
    {
        auto buffer = std::make_shared<CMonitElemBuffer>();
        CSoftAddrMap map;
        for (const std::string& name : names) {
            structSoftAddr r;
            r.strName = name;
            r.nType = name[0] == 'D' ? softaddr::kWord : softaddr::kBool;
            map.AddElem(r);
        }
        buffer->WriteMonitBuf(&map, 0);
        EXPECT_EQ(CComm::WriteWatchElem(0, EnumProgType{}, buffer, window.Id(), EXECUTE_WAIT, LEVEL_URGENT), 1);
        EXPECT_EQ(CComm::ReadWatchElemValue(buffer, window.Id(), EXECUTE_WAIT, LEVEL_URGENT), 1);
        CSoftAddrMap values;
        buffer->ReadMonitBuf(&values);
        std::map<std::string, std::string> out;
        for (const auto& [key, r] : values)
            if (r && r->nValid)
                out[r->strName] = r->strValue;
        return out;
    }
    void SetState(int command, EnumPLCState wanted)
    {
        ASSERT_EQ(CComm::SingleCommand(static_cast<EnumCmd>(command), window.Id(), EXECUTE_WAIT, LEVEL_URGENT), 1);
        EnumPLCState state = wanted == PLC_RUN ? PLC_STOP : PLC_RUN;
        for (int i = 0; i < 200 && state != wanted; ++i)
            ASSERT_EQ(CComm::GetVKRState(&state, window.Id(), EXECUTE_WAIT, LEVEL_URGENT), 1);
        ASSERT_EQ(state, wanted);
    }

    sim::structSimOptions options;
    std::unique_ptr<platform::CRegistry> registry;
    platform::CRecordingTarget window{platform::CMessagePort::Instance(), [](const platform::CRecordingTarget::Record& r) {
        if (r.message == comm_msg::kElemCmdResult)
            g_fFreeElemCmdResult(reinterpret_cast<structElemCmdResult*>(r.lParam),
                                 reinterpret_cast<CSoftAddrMap*>(r.wParam));
        return platform::LRESULT{0};
    }};
};

TEST_F(UploadRoadTest, AnUploadedProgramBuildsTheSameImageAndRunsTheSame)
{
    CDBData values;
    values.SetText("D100 77 -3");
    ASSERT_TRUE(values.SaveFile(dir.File("DatBlock.DB")));
    const FilePropList project = {
        Unit("POUS", "LD X0\nOUT Y0\nLD X0\nANI X1\nSET M2000\nLD M2000\nOUT Y1\nLD X2\nRST M2000", k_nProgMain,
             0, "Pump"),
        Unit("POUS", "LD X3\nOUT Y3", k_nProgSubroutine, 0, "Valve"),
        DataBlock(dir.File("DatBlock.DB")),
    };
    ASSERT_TRUE(Run(&project, CMP_BUILD));
    const std::string image = Read(Plain("PLCAPP.UCD"));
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
    const FilePropList converted = {
        Unit("Temp", "", k_nProgMain, 0, "Pump"),
        Unit("Temp", "", k_nProgSubroutine, 0, "Valve"),
        DataBlock(dir.File("Temp/DatBlock.DB")),
    };
    ASSERT_TRUE(Run(&converted, CMP_BUILD));
    EXPECT_EQ(Read(Plain("PLCAPP.UCD")), image);

    // The converted project's image, downloaded and run: X0 drives Y0 and
    // latches Y1 through M2000 until X2 resets it.
    ASSERT_EQ(CComm::Download(Plain("PLCAPP.UCD"), static_cast<EnumCmd>(0x5D), window.Id(), EXECUTE_WAIT,
                              LEVEL_URGENT),
              1);
    ASSERT_NO_FATAL_FAILURE(SetState(0x54, PLC_RUN));
    auto force = [&](const std::string& name, const char* value) {
        auto forces = std::make_unique<CSoftAddrMap>();
        structSoftAddr r;
        r.strName = name;
        r.nType = softaddr::kBool;
        r.strValue = value;
        forces->AddElem(r);
        EXPECT_EQ(CComm::Force(std::move(forces), window.Id(), nullptr, EXECUTE_WAIT, LEVEL_URGENT), 1);
    };
    auto settled = [&](const std::map<std::string, std::string>& expected) {
        std::map<std::string, std::string> seen;
        for (int i = 0; i < 50; ++i) {
            seen = Watch({"Y0", "Y1"});
            if (seen == expected)
                break;
        }
        EXPECT_EQ(seen, expected);
    };
    settled({{"Y0", "OFF"}, {"Y1", "OFF"}});
    force("X0", "ON");
    settled({{"Y0", "ON"}, {"Y1", "ON"}});
    force("X0", "OFF");
    settled({{"Y0", "OFF"}, {"Y1", "ON"}});
    force("X2", "ON");
    settled({{"Y0", "OFF"}, {"Y1", "OFF"}});
    ASSERT_NO_FATAL_FAILURE(SetState(0x55, PLC_STOP));
    CComm::Destroy();
    app.Stop();
}

} // namespace
