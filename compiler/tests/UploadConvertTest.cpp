// The upload conversion (option 3): a download image built from a project,
// given back as the PLC gives it, becomes the project's files again, and
// those files build the same image. Damaged and foreign images are refused
// with a message and leave nothing behind.

#include "JobTestBase.h"
#include "UploadJob.h"

#include "compiler/Compiler.h"
#include "model/Crypter.h"
#include "model/ILData.h"
#include "model/LDData.h"
#include "model/LDGridNotation.h"
#include "model/SFCData.h"
#include "model/PLCFile.h"
#include "model/POUTable.h"
#include "model/SysBlockData.h"
#include "model/TextBaseData.h"
#include "model/UCodeCrypt.h"
#include "platform/AtomicFile.h"
#include "platform/PathUtil.h"

#include <gtest/gtest.h>

#include <sstream>

#include <filesystem>

namespace {

std::vector<std::string> CodesOnPage()
{
    std::vector<std::string> codes;
    structErrorMessage m;
    for (int i = 0; CErrorCenter::GetMessage(i, ERROR_PAGE_COMPILE, m); ++i)
        if (!m.strCode.empty())
            codes.push_back(m.strCode);
    return codes;
}

// The first message of the compile page with its argument, for failures.
std::string FirstMessage()
{
    structErrorMessage m;
    for (int i = 0; CErrorCenter::GetMessage(i, ERROR_PAGE_COMPILE, m); ++i)
        if (!m.strCode.empty())
            return m.strCode + " " + m.strArgument;
    return std::string();
}

class UploadConvertTest : public CJobTestBase {
protected:
    void SetUp() override
    {
        CJobTestBase::SetUp();
        env.dc.SetProjectPath(dir.File("Demo.tvp"));
        env.dc.m_nByteOrder = 1;
        std::filesystem::create_directories(dir.File("UpLoad"));
    }

    structFileProp Program(const std::string& folder, const std::string& text, int kind, int number,
                           const std::string& caption, const std::string& password = "")
    {
        CILData unit;
        unit.SetText(text);
        if (!password.empty())
            unit.SetPassword(password);
        const std::string path = dir.File(folder + "/" + caption + ".il");
        std::filesystem::create_directories(dir.File(folder));
        EXPECT_TRUE(unit.SaveFile(path));
        return Entry(k_nFileIL, kind, number, caption, path);
    }
    static structFileProp Entry(int type, int kind, int number, const std::string& caption, const std::string& path)
    {
        return FileEntry(type, kind, number, caption, path);
    }
    structFileProp DataBlock(const std::string& text)
    {
        CDBData block;
        block.SetText(text);
        const std::string path = dir.File("DatBlock.DB");
        EXPECT_TRUE(block.SaveFile(path));
        return Entry(k_nFileDataBlock, k_nProgNone, -1, "数据块", path);
    }
    structFileProp SysBlock()
    {
        CSysBlockData block;
        block.SetRecord("Retention", std::string("\x00\x03\x00\x10\x00\x20", 6));
        block.SetRecord("Filter", std::string("\x00\x07\x00\x01", 4));
        const std::string path = dir.File("SysCfgInfo.SSC");
        EXPECT_TRUE(block.SaveFile(path));
        return Entry(k_nFileSysBlock, k_nProgNone, -1, "系统块", path);
    }
    bool Build(const FilePropList& files)
    {
        CErrorCenter::ClearAllMessage();
        CUploadJob job(&files, 0, CMP_BUILD, &env.dc);
        return job.BuildDownloadImage();
    }
    // What the PLC gives back: the plain image files.
    void Upload()
    {
        for (const char* name : {"PLCAPP.UCD", "PLCAPP.POU", "PLCAPP.GVT", "PLCAPP.DB", "PLCAPP.SSC"}) {
            const std::string plain = dir.File(std::string("ReleaseUncryption/") + name);
            if (platform::g_fPathIsFile(plain)) {
                ASSERT_TRUE(platform::g_fWriteFileAtomic(dir.File(std::string("UpLoad/") + name), ReadWhole(plain)));
            }
        }
    }
    bool Convert()
    {
        CErrorCenter::ClearAllMessage();
        CUploadJob job(nullptr, 0, CMP_UPLOAD_CONVERT, &env.dc);
        return job.RunJob();
    }
    std::vector<std::string> Lines(const std::string& path)
    {
        CILData unit;
        EXPECT_TRUE(unit.OpenFile(path)) << path;
        std::vector<std::string> lines;
        for (std::string line : unit.GetLines()) {
            while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
                line.pop_back();
            lines.push_back(line);
        }
        return lines;
    }
    std::vector<std::string> TempFiles()
    {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(dir.File("Temp"), ec))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(UploadConvertTest, AnUploadedImageBecomesTheProjectAgainAndBuildsTheSameImage)
{
  for (int order : {1, 0}) {
    SCOPED_TRACE(order ? "big-endian" : "little-endian");
    env.dc.m_nByteOrder = static_cast<uint16_t>(order);
    // The bitmap layout of the data block with one order, the pairs with the other.
    env.dc.m_nDBFormat = static_cast<uint16_t>(order);
    std::filesystem::remove_all(dir.File("Temp"));
    const FilePropList project = {
        Program("POUS", "LD X0\nCALL SUB\nMOV -5 D10\nOUT Y0", k_nProgMain, 0, "MAIN"),
        Program("POUS", "LD X1\nOUT Y1", k_nProgSubroutine, 1, "SUB"),
        Program("POUS", "LD SM0\nINC D3", k_nProgInterrupt, 2, "INT2"),
        DataBlock("D0 5 -7\nD100 1000"),
        SysBlock(),
    };
    ASSERT_TRUE(Build(project)) << FirstMessage();
    const std::string image = ReadWhole(dir.File("ReleaseUncryption/PLCAPP.UCD"));
    const std::string dataBlock = ReadWhole(dir.File("ReleaseUncryption/PLCAPP.DB"));
    const std::string sysBlock = ReadWhole(dir.File("ReleaseUncryption/PLCAPP.SSC"));
    Upload();

    ASSERT_TRUE(Convert()) << FirstMessage();
    EXPECT_TRUE(CodesOnPage().empty());
    EXPECT_EQ(TempFiles(), (std::vector<std::string>{"AnyDrvTbl.adt", "DatBlock.DB", "GlobalVarTbl.GVT", "INT2.il",
                                                     "MAIN.il", "SUB.il", "SysCfgInfo.SSC"}));
    EXPECT_EQ(Lines(dir.File("Temp/MAIN.il")),
              (std::vector<std::string>{"LD  X0", "CALL  SUB", "MOV  65531 D10", "OUT  Y0"}));
    EXPECT_EQ(Lines(dir.File("Temp/SUB.il")), (std::vector<std::string>{"LD  X1", "OUT  Y1"}));
    EXPECT_EQ(Lines(dir.File("Temp/INT2.il")), (std::vector<std::string>{"LD  SM0", "INC  D3"}));
    // The tables' images are the project's now; the uploaded copies are gone.
    EXPECT_EQ(ReadWhole(dir.File("Release/PLCAPP.POU")), ReadWhole(dir.File("ReleaseUncryption/PLCAPP.POU")));
    EXPECT_FALSE(platform::g_fPathIsFile(dir.File("UpLoad/PLCAPP.POU")));
    EXPECT_FALSE(platform::g_fPathIsFile(dir.File("UpLoad/PLCAPP.GVT")));

    // The project made of the converted files builds the image it came from.
    const FilePropList converted = {
        Entry(k_nFileIL, k_nProgMain, 0, "MAIN", dir.File("Temp/MAIN.il")),
        Entry(k_nFileIL, k_nProgSubroutine, 1, "SUB", dir.File("Temp/SUB.il")),
        Entry(k_nFileIL, k_nProgInterrupt, 2, "INT2", dir.File("Temp/INT2.il")),
        Entry(k_nFileDataBlock, k_nProgNone, -1, "数据块", dir.File("Temp/DatBlock.DB")),
        Entry(k_nFileSysBlock, k_nProgNone, -1, "系统块", dir.File("Temp/SysCfgInfo.SSC")),
    };
    ASSERT_TRUE(Build(converted)) << FirstMessage();
    EXPECT_EQ(ReadWhole(dir.File("ReleaseUncryption/PLCAPP.UCD")), image);
    EXPECT_EQ(ReadWhole(dir.File("ReleaseUncryption/PLCAPP.DB")), dataBlock);
    EXPECT_EQ(ReadWhole(dir.File("ReleaseUncryption/PLCAPP.SSC")), sysBlock);
  }
}

// The words of IL lines, one blank apart, each address the list names
// written as "#name" instead.
std::vector<std::string> NamedLines(const std::vector<std::string>& lines, const CLVTList& list)
{
    std::vector<std::string> out;
    for (const std::string& line : lines) {
        std::istringstream words(line);
        std::string word, named;
        while (words >> word) {
            std::string name;
            if (list.FindNameByAddress(word, name)) word = "#" + name;
            named += (named.empty() ? "" : " ") + word;
        }
        out.push_back(named);
    }
    return out;
}

// A subroutine's parameters travel in the program-unit table; the uploaded
// subroutine gets them back as its local variables, named as its body uses
// their slots, so the CALL of the uploaded main program compiles against
// them and the project builds the image it came from.
TEST_F(UploadConvertTest, AnUploadedSubroutineGetsItsParametersAsLocalVariables)
{
    env.dc.m_nPOUTableFlag = 1;
    // Temporaries stand between the parameters: they never reach the PLC, so
    // the parameters' slots must not depend on them.
    structFileProp sub = Program("POUS", "LD #start\nOUT #flag\nLD SM0\nMOV #count #work\nMOV #work #done\nDMOV #total D10",
                                 k_nProgSubroutine, 1, "SUB");
    {
        CILData unit;
        ASSERT_TRUE(unit.OpenFile(sub.FileName));
        unit.GetLVTList().Add({"start", "", "", LVT_IN, 1, 0});
        unit.GetLVTList().Add({"flag", "", "", LVT_TEMP, 1, 0});
        unit.GetLVTList().Add({"count", "", "", LVT_IN, 2, 0});
        unit.GetLVTList().Add({"work", "", "", LVT_TEMP, 2, 0});
        unit.GetLVTList().Add({"done", "", "", LVT_OUT, 2, 0});
        unit.GetLVTList().Add({"total", "", "", LVT_INOUT, 8, 0});
        unit.GetLVTList().ReAssignAddress();
        ASSERT_TRUE(unit.SaveFile(sub.FileName));
    }
    const FilePropList project = {
        Program("POUS", "LD X0\nCALL SUB X2 D0 D1 D2", k_nProgMain, 0, "MAIN"),
        sub,
    };
    ASSERT_TRUE(Build(project)) << FirstMessage();
    const std::string image = ReadWhole(dir.File("ReleaseUncryption/PLCAPP.UCD"));
    Upload();
    ASSERT_TRUE(Convert()) << FirstMessage();

    CILData uploaded;
    ASSERT_TRUE(uploaded.OpenFile(dir.File("Temp/SUB.il")));
    std::vector<std::string> locals;
    for (const CLVTItem& item : uploaded.GetLVTList().Items())
        locals.push_back(item.strName + " " + item.GetIOTypeStr() + " " + item.GetDataTypeStr() + " " + item.strAddress);
    // The parameters in their order, in the PLC's slots (inputs, in-outs,
    // outputs; bits and words apart); the TEMP variables are not among them.
    EXPECT_EQ(locals, (std::vector<std::string>{"start IN BOOL LM0", "count IN WORD V0", "done OUT WORD V3",
                                                 "total IN_OUT DWORD V1"}));
    // The uploaded body names each parameter where the written one did; the
    // temporaries' slots (LM1, V4) are no parameter's.
    EXPECT_EQ(NamedLines(Lines(dir.File("Temp/SUB.il")), uploaded.GetLVTList()),
              (std::vector<std::string>{"LD #start", "OUT LM1", "LD SM0", "MOV #count V4", "MOV V4 #done",
                                        "DMOV #total D10"}));
    CILData main;
    ASSERT_TRUE(main.OpenFile(dir.File("Temp/MAIN.il")));
    EXPECT_EQ(main.GetLVTList().GetCount(), 0);

    const FilePropList converted = {
        Entry(k_nFileIL, k_nProgMain, 0, "MAIN", dir.File("Temp/MAIN.il")),
        Entry(k_nFileIL, k_nProgSubroutine, 1, "SUB", dir.File("Temp/SUB.il")),
    };
    ASSERT_TRUE(Build(converted)) << FirstMessage();
    EXPECT_EQ(ReadWhole(dir.File("ReleaseUncryption/PLCAPP.UCD")), image);
}

// A drawn subroutine compiles through its conversion to IL, and its
// parameters come with it: the call of MAIN is checked against them, and
// they reach the program-unit table of the image.
TEST_F(UploadConvertTest, DrawnSubroutinesKeepTheirParametersThroughTheConversion)
{
    env.dc.m_nPOUTableFlag = 1;
    auto withParameters = [](CLVTList& list) {
        list.Add({"go", "", "", LVT_IN, 1, 0});
        list.Add({"lamp", "", "", LVT_OUT, 1, 0});
        list.ReAssignAddress();
    };
    std::filesystem::create_directories(dir.File("POUS"));
    std::string error;
    CLDData ladder;
    ASSERT_TRUE(g_fParseLDGrid("[LM0] (LM1)\n", ladder, &error)) << error;
    withParameters(ladder.GetLVTList());
    ASSERT_TRUE(ladder.SaveFile(dir.File("POUS/LADSUB.LD")));
    CSFCData chart;
    ASSERT_TRUE(g_fParseSFCGrid("{LAD0}\n", *chart.GetSFCMap(), &error)) << error;
    SFCElemPtr block = chart.GetSFCMap()->Lookup(0, 0);
    ASSERT_TRUE(block && block->HasInnerLAD());
    block->GetLDData()->Clear();
    ASSERT_TRUE(g_fParseLDGrid("[LM0] (LM1)\n", *block->GetLDData(), &error)) << error;
    withParameters(chart.GetLVTList());
    ASSERT_TRUE(chart.SaveFile(dir.File("POUS/SFCSUB.SFC")));
    const FilePropList project = {
        Program("POUS", "LD SM0\nCALL LADSUB X0 Y0\nLD SM0\nCALL SFCSUB X1 Y1", k_nProgMain, 0, "MAIN"),
        Entry(k_nFileLD, k_nProgSubroutine, 1, "LADSUB", dir.File("POUS/LADSUB.LD")),
        Entry(k_nFileSFC, k_nProgSubroutine, 2, "SFCSUB", dir.File("POUS/SFCSUB.SFC")),
    };
    ASSERT_TRUE(Build(project)) << FirstMessage();
    Upload();
    ASSERT_TRUE(Convert()) << FirstMessage();
    for (const char* unit : {"LADSUB", "SFCSUB"}) {
        CILData uploaded;
        ASSERT_TRUE(uploaded.OpenFile(dir.File(std::string("Temp/") + unit + ".il"))) << unit;
        std::vector<std::string> locals;
        for (const CLVTItem& item : uploaded.GetLVTList().Items())
            locals.push_back(item.strName + " " + item.strAddress);
        EXPECT_EQ(locals, (std::vector<std::string>{"go LM0", "lamp LM1"})) << unit;
    }
}

TEST_F(UploadConvertTest, AMainOnlyProgramGivesOneFileWithoutItsEnd)
{
    ASSERT_TRUE(Build({Program("POUS", "LD X0\nOUT Y0", k_nProgMain, 0, "Motor")}));
    Upload();
    ASSERT_TRUE(Convert());
    EXPECT_EQ(Lines(dir.File("Temp/Motor.il")), (std::vector<std::string>{"LD  X0", "OUT  Y0"}));
    EXPECT_EQ(TempFiles(), (std::vector<std::string>{"AnyDrvTbl.adt", "GlobalVarTbl.GVT", "Motor.il", "SysCfgInfo.SSC"}));
}

TEST_F(UploadConvertTest, LayoutTwoSkipsTheZeroWordAndAnEncryptedUnitComesBackLocked)
{
    env.dc.m_nPrgEncrypt = 1;
    ASSERT_TRUE(Build({Program("POUS", "LD X0\nOUT Y0", k_nProgMain, 0, "MAIN", "secret"),
                       Program("POUS", "LD X1\nOUT Y1", k_nProgSubroutine, 0, "OPEN")}));
    Upload();
    ASSERT_TRUE(Convert()) << FirstMessage();
    int crypted = 0;
    ASSERT_EQ(CCrypter::IsCrypted(dir.File("Temp/MAIN.il"), crypted), 1);
    EXPECT_EQ(crypted, 1);
    int match = 0;
    ASSERT_NE(CCrypter::VerifyPSW(dir.File("Temp/MAIN.il"), "secret", g_fGetProgramCipherParameter(), match), 0);
    EXPECT_EQ(match, 1);
    EXPECT_EQ(Lines(dir.File("Temp/MAIN.il")), (std::vector<std::string>{"LD  X0", "OUT  Y0"}));
    ASSERT_EQ(CCrypter::IsCrypted(dir.File("Temp/OPEN.il"), crypted), 1);
    EXPECT_EQ(crypted, 0);
}

TEST_F(UploadConvertTest, DamagedOrForeignImagesAreRefusedAndLeaveNothing)
{
    ASSERT_TRUE(Build({Program("POUS", "LD X0\nMOV 1 D0\nOUT Y0", k_nProgMain, 0, "MAIN"),
                       Program("POUS", "LD X1\nOUT Y1", k_nProgSubroutine, 1, "SUB")}));
    const std::string good = ReadWhole(dir.File("ReleaseUncryption/PLCAPP.UCD"));
    // A record the compiler never writes, in a file whose frame is sound.
    auto reframed = [](std::string file, size_t at, char byte) {
        file[CPLCFile::k_nHeadSize + at] = byte;
        file.resize(file.size() - CPLCFile::k_nTailSize);
        EXPECT_TRUE(CPLCFile::WriteVKRFileTail(file, 2));
        return file;
    };
    struct structCase {
        const char* name;
        std::string image;
    };
    std::string flipped = good;
    flipped[CPLCFile::k_nHeadSize + 3] ^= 0x40;
    for (const structCase& c : {structCase{"check sum", flipped}, structCase{"unknown opcode", reframed(good, 2, '\xF3')},
                                structCase{"unknown class", reframed(good, 4, '\x7F')},
                                structCase{"class 0", reframed(good, 0, '\x10')},
                                structCase{"truncated", good.substr(0, good.size() - 10)}}) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir.File("Temp"));
        Upload();
        ASSERT_TRUE(platform::g_fWriteFileAtomic(dir.File("UpLoad/PLCAPP.UCD"), c.image));
        EXPECT_FALSE(Convert());
        const std::vector<std::string> codes = CodesOnPage();
        EXPECT_EQ(std::count(codes.begin(), codes.end(), "E0065"), 1);
        EXPECT_TRUE(TempFiles().empty());
        // The uploaded program stays, encrypted; the tables stay for another try.
        EXPECT_TRUE(CUCodeCrypt::IsEncrypted(ReadWhole(dir.File("UpLoad/PLCAPP.UCD"))));
        EXPECT_TRUE(platform::g_fPathIsFile(dir.File("UpLoad/PLCAPP.POU")));
    }
}

TEST_F(UploadConvertTest, ADamagedDataBlockIsRefusedBeforeAnythingIsWritten)
{
    ASSERT_TRUE(Build({Program("POUS", "LD X0\nOUT Y0", k_nProgMain, 0, "MAIN"), DataBlock("D0 5\nD10 6")}));
    const std::string good = ReadWhole(dir.File("ReleaseUncryption/PLCAPP.DB"));
    ASSERT_FALSE(good.empty());
    // A block cut inside an address/value pair within a sound frame, and a
    // block whose check sum no longer matches.
    std::string cut = good.substr(0, CPLCFile::k_nHeadSize + 6);
    ASSERT_TRUE(CPLCFile::WriteVKRFileTail(cut, 2));
    std::string flipped = good;
    flipped[CPLCFile::k_nHeadSize] ^= 0x01;
    for (const std::string& block : {cut, flipped}) {
        std::filesystem::remove_all(dir.File("Temp"));
        Upload();
        ASSERT_TRUE(platform::g_fWriteFileAtomic(dir.File("UpLoad/PLCAPP.DB"), block));
        EXPECT_FALSE(Convert());
        const std::vector<std::string> codes = CodesOnPage();
        EXPECT_EQ(std::count(codes.begin(), codes.end(), "E0090"), 1);
        EXPECT_TRUE(TempFiles().empty());
        EXPECT_TRUE(platform::g_fPathIsFile(dir.File("UpLoad/PLCAPP.POU")));
    }
}

TEST_F(UploadConvertTest, UnitNamesThatLeaveTheFolderAreRefused)
{
    ASSERT_TRUE(Build({Program("POUS", "LD X0\nOUT Y0", k_nProgMain, 0, "MAIN")}));
    Upload();
    for (const char* name : {"../../escape", "a/b", "a\\b", "C:x"}) {
        SCOPED_TRACE(name);
        structPOUItem main;
        main.strName = name;
        std::string table;
        ASSERT_TRUE(CPOUTable::BuildVKRPOU({main}, 0, 0, table));
        ASSERT_TRUE(platform::g_fWriteFileAtomic(dir.File("UpLoad/PLCAPP.POU"), table));
        EXPECT_FALSE(Convert());
        EXPECT_EQ(CodesOnPage(), (std::vector<std::string>{"E0065"}));
        EXPECT_TRUE(TempFiles().empty());
        EXPECT_FALSE(platform::g_fPathIsFile(dir.File("escape.il")));
        ASSERT_TRUE(platform::g_fWriteFileAtomic(dir.File("UpLoad/PLCAPP.UCD"),
                                                 ReadWhole(dir.File("ReleaseUncryption/PLCAPP.UCD"))));
    }
}

} // namespace
