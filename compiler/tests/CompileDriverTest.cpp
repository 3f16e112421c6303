// The compile driver: banner and summary lines, unit checks before the
// lines, and the line numbers of a unit's messages.

#include "JobTestBase.h"
#include "TestTempDir.h"

#include "compiler/Compiler.h"
#include "compiler/Creater.h"
#include "compiler/ExecThread.h"
#include "compiler/UCodeStream.h"
#include "model/ErrorCenter.h"
#include "model/ILData.h"
#include "model/LDData.h"
#include "model/LDGridNotation.h"
#include "platform/AtomicFile.h"
#include "platform/MessagePort.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include "platform/tests/LastOf.h"

namespace {

using platform::CMessagePort;
using platform::CRecordingTarget;

class CompileDriverTest : public CJobTestBase {
protected:
    structFileProp ILFile(const std::string& text, int kind = k_nProgMain, int number = 0,
                          const std::string& caption = "MAIN")
    {
        structFileProp file = CJobTestBase::ILFile(text, kind, number, caption);
        file.nFileID = 1;
        return file;
    }
    // Runs a job to its end; its completion message.
    platform::CRecordingTarget::Record Run(const structFileProp& file, EnumCmpOption option = CMP_COMPILE)
    {
        CRecordingTarget target;
        FilePropList files{file};
        ICreater creater;
        IExecuter* job = creater.CreateCompiler(&files, target.Id(), option, &env.dc);
        EXPECT_EQ(job->ExecuteCompile(), 1);
        for (int i = 0; i < 600 && target.Count(k_nMsgCompileDone) < 1; ++i)
            CMessagePort::Instance().WaitAndProcess(100);
        EXPECT_EQ(target.Count(k_nMsgCompileDone), 1u);
        return target.Records().empty() ? platform::CRecordingTarget::Record{} : target.Records()[0];
    }
    // Every line of the compile page: "E0001 LDX" for coded messages, the text for plain ones.
    std::vector<std::string> Page()
    {
        std::vector<std::string> lines;
        structErrorMessage m;
        for (int i = 0; CErrorCenter::GetMessage(i, ERROR_PAGE_COMPILE, m); ++i)
            lines.push_back(m.strCode.empty() ? m.strMessage : m.strCode + " " + m.strArgument);
        return lines;
    }
    std::vector<std::string> Banner()
    {
        std::string model;
        env.hw->GetModuleName(model);
        return {"PLC主模块[" + model + "]", "正在编译... ..."};
    }
};

TEST_F(CompileDriverTest, OneWrongLineGivesItsMessageAndTheSummary)
{
    auto done = Run(ILFile("LD X0\nLDX Y0\nOUT Y0"));
    auto expected = Banner();
    expected.push_back("E0001 LDX");
    expected.push_back("MAIN  统计 - (1)错误");
    EXPECT_EQ(Page(), expected);
    EXPECT_EQ(done.message, 0x464u);
    EXPECT_EQ(done.wParam, 1u);
    EXPECT_EQ(done.lParam, 1); // a unit with errors is reported as failed
}

// A build for the simulated PLC names every instruction it cannot run, at
// its line; for a PLC the same program compiles.
TEST_F(CompileDriverTest, ABuildForTheSimulatedPLCNamesWhatItCannotRunAtItsLine)
{
    const std::string text = "LD X0\nMODLINK 1 D100 M0\nOUT Y0\nLD X1\nCANXMT 0 D200 M1\nMOV 5 D0";
    env.dc.m_bForSimulatedPLC = false;
    Run(ILFile(text));
    for (const std::string& line : Page()) EXPECT_EQ(line.rfind("E", 0), std::string::npos) << line;

    env.dc.m_bForSimulatedPLC = true;
    CErrorCenter::ClearAllMessage();
    auto done = Run(ILFile(text));
    std::vector<std::string> located;
    structErrorMessage m;
    for (int i = 0; CErrorCenter::GetMessage(i, ERROR_PAGE_COMPILE, m); ++i)
        if (!m.strCode.empty()) located.push_back(m.strCode + " " + m.strArgument + " @" + std::to_string(m.nLDRow));
    EXPECT_EQ(located, (std::vector<std::string>{"E1151 MODLINK @2", "E1151 CANXMT @5"}));
    EXPECT_EQ(done.lParam, 1);
    env.dc.m_bForSimulatedPLC = false;
}

TEST_F(CompileDriverTest, EmptyMainProgramFailsOnce)
{
    auto done = Run(ILFile(" \n\t\n"));
    auto expected = Banner();
    expected.push_back("E0066 MAIN");
    expected.push_back("MAIN  统计 - (1)错误");
    EXPECT_EQ(Page(), expected);
    EXPECT_EQ(done.lParam, 1);
}

TEST_F(CompileDriverTest, AUnitThatCannotBeReadFails)
{
    structFileProp file = ILFile("LD X0");
    std::remove(file.FileName.c_str());
    auto done = Run(file);
    auto expected = Banner();
    expected.push_back("E0039 MAIN");
    expected.push_back("MAIN  统计 - (1)错误");
    EXPECT_EQ(Page(), expected);
    EXPECT_EQ(done.lParam, 1);
}

TEST_F(CompileDriverTest, InterruptEventTheModelLacksIsRefusedBeforeItsLines)
{
    std::map<unsigned, std::string> sources;
    ASSERT_TRUE(env.hw->GetIntList(sources));
    unsigned missing = 0;
    while (sources.count(missing))
        ++missing;
    auto done = Run(ILFile("LDX X0", k_nProgInterrupt, static_cast<int>(missing), "INT"));
    auto expected = Banner();
    expected.push_back("E1137 " + std::to_string(missing));
    expected.push_back("INT  统计 - (1)错误");
    EXPECT_EQ(Page(), expected);
    EXPECT_EQ(done.lParam, 1);
}

TEST_F(CompileDriverTest, SubroutineWithoutNumberIsPassedOver)
{
    auto done = Run(ILFile("LDX X0", k_nProgSubroutine, -1, "SUB"));
    auto expected = Banner();
    expected.push_back("SUB  统计 - (0)错误");
    EXPECT_EQ(Page(), expected);
    EXPECT_EQ(done.lParam, 0);
}

TEST_F(CompileDriverTest, LeadingEmptyLinesKeepTheLineNumbers)
{
    Run(ILFile("\n\n\nLDX X0\r\nOUT Y0\r\nLDX X1"));
    std::vector<int> lines;
    structErrorMessage m;
    for (int i = 0; CErrorCenter::GetMessage(i, ERROR_PAGE_COMPILE, m); ++i)
        if (!m.strCode.empty())
            lines.push_back(m.nLDRow);
    // A carriage return and line feed pair gives an empty line between them.
    EXPECT_EQ(lines, (std::vector<int>{4, 8}));
}

TEST_F(CompileDriverTest, ProgramOfSeveralUnitsIsLinkedAndWritten)
{
    FilePropList files{ILFile("LD X0\nCALL SUB\nOUT Y0"), ILFile("LD X1\nOUT Y1", k_nProgSubroutine, 1, "SUB"),
                       ILFile("", k_nProgInterrupt, 0, "INT0")};
    // The list order does not matter: the main program is compiled first.
    files.reverse();
    CCompiler job(&files, 0, CMP_BUILD, &env.dc);
    CUCodeStream stream(true);
    ASSERT_TRUE(job.CompileProgram(stream)) << g_fLastOf(Page());
    EXPECT_EQ(job.GetCompileErrors(), 0);
    std::string hex;
    char buffer[4];
    for (unsigned char c : stream.GetData()) {
        std::snprintf(buffer, sizeof buffer, "%02X ", c);
        hex += buffer;
    }
    EXPECT_EQ(hex, "11 00 F0 21 00 01 00 00 00 00 00 00 72 00 F0 2B F0 01 00 01 11 01 72 01 F0 23 "
                   "F0 02 00 00 F0 25 FF FF ");
}

// A subroutine that lost a parameter its caller still passes: the one
// build reports the subroutine's own faults and the caller's E0017 together,
// whether the subroutine's faults stop a line, its structure or its
// conversion. Only a subroutine that cannot be read leaves its callers
// unchecked (its parameters are unknown).
TEST_F(CompileDriverTest, ACallerIsCheckedInTheBuildThatFindsItsSubroutinesFaults)
{
    CLVTList locals;
    locals.Add({"speed", "V0", "", LVT_IN, 2, 0});
    const std::string path = dir.File("SUB.sub");
    auto il = [&](const std::string& text) {
        CILData unit;
        unit.SetText(text);
        unit.GetLVTList() = locals;
        return unit.SaveFile(path);
    };
    auto ladder = [&](const std::string& grid) {
        CLDData unit;
        unit.GetLVTList() = locals;
        return g_fParseLDGrid(grid, unit) && unit.SaveFile(path);
    };
    const struct {
        const char* name;
        int fileType;
        std::function<bool()> write;
        std::vector<std::string> page;
    } cases[] = {
        {"a line", k_nFileIL, [&] { return il("LD SM0\nMOV #speed D100\nMOV #limit D101\n"); },
         {"E0032 limit", "E0017 SUB"}},
        {"its structure", k_nFileIL, [&] { return il("STL S0\nLD #speed\nSET S20\n"); }, {"E1112 STL S0", "E0017 SUB"}},
        {"a ladder line", k_nFileLD, [&] { return ladder("[SM0] {MOV #limit D101}\n"); },
         {"E0032 limit", "E0017 SUB"}},
        {"its conversion", k_nFileLD, [&] { return ladder("[SM0] {MOV #speed D100}\n[X4]\n"); },
         {"E1003 X4", "E0017 SUB"}},
        {"unreadable", k_nFileIL, [&] { return platform::g_fWriteFileAtomic(path, "not a program"); },
         {"E0039 SUB"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CErrorCenter::ClearAllMessage();
        ASSERT_TRUE(c.write());
        structFileProp sub = FileEntry(c.fileType, k_nProgSubroutine, 1, "SUB", path);
        FilePropList files{ILFile("LD SM0\nCALL SUB D0 D1"), sub};
        CCompiler job(&files, 0, CMP_BUILD, &env.dc);
        CUCodeStream stream(true);
        EXPECT_FALSE(job.CompileProgram(stream));
        EXPECT_EQ(Page(), c.page);
        EXPECT_EQ(job.GetCompileErrors(), static_cast<int>(c.page.size()));
        EXPECT_TRUE(stream.GetData().empty());
    }
}

TEST_F(CompileDriverTest, ProgramWithRecursionIsNotWritten)
{
    FilePropList files{ILFile("LD X0\nCALL A"), ILFile("LD X1\nCALL A", k_nProgSubroutine, 1, "A")};
    CCompiler job(&files, 0, CMP_BUILD, &env.dc);
    CUCodeStream stream(true);
    EXPECT_FALSE(job.CompileProgram(stream));
    EXPECT_EQ(job.GetCompileErrors(), 1);
    EXPECT_TRUE(stream.GetData().empty());
    EXPECT_EQ(Page(), std::vector<std::string>{"E0023 A->A"});
}

} // namespace

namespace {

TEST_F(CompileDriverTest, AUnitWhoseStructureFailsIsNotCompiledAndItsFaultCounts)
{
    auto done = Run(ILFile("STL S0\nLD X0\nSET S20\nSTL S20\nLD X1\nOUT Y0"));
    auto expected = Banner();
    expected.push_back("E1078 ");
    expected.push_back("MAIN  统计 - (1)错误");
    EXPECT_EQ(Page(), expected);
    EXPECT_EQ(done.lParam, 1);
    structErrorMessage m;
    for (int i = 0; CErrorCenter::GetMessage(i, ERROR_PAGE_COMPILE, m); ++i)
        if (m.strCode == "E1078") {
            EXPECT_EQ(m.nILLine, 5);
            EXPECT_EQ(m.nDisplayPage, ERROR_PAGE_COMPILE);
        }
    // With its RET the same chart compiles.
    CErrorCenter::ClearAllMessage();
    done = Run(ILFile("STL S0\nLD X0\nSET S20\nSTL S20\nLD X1\nOUT Y0\nRET"));
    EXPECT_EQ(done.lParam, 0);
}

} // namespace
