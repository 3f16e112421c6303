// Compile jobs: the copy of the file list, the private readers, the worker
// thread and its completion message.

#include "JobTestBase.h"
#include "TestTempDir.h"

#include "compiler/Compiler.h"
#include "compiler/Creater.h"
#include "compiler/ExecThread.h"
#include "model/ErrorCenter.h"
#include "model/ILData.h"
#include "platform/MessagePort.h"

#include <gtest/gtest.h>
#include "platform/tests/LastOf.h"

namespace {

using platform::CMessagePort;
using platform::CRecordingTarget;

class CompilerJobTest : public CJobTestBase {
protected:
    // Handles messages until the target holds count completion messages (or a minute passed).
    void WaitFor(CRecordingTarget& target, size_t count)
    {
        for (int i = 0; i < 600 && target.Count(k_nMsgCompileDone) < count; ++i)
            CMessagePort::Instance().WaitAndProcess(100);
        ASSERT_EQ(target.Count(k_nMsgCompileDone), count);
    }
    structFileProp ILFile(const std::string& text, const std::string& caption = "MAIN")
    {
        CILData unit;
        unit.SetText(text);
        std::string path = dir.File(caption + ".il");
        EXPECT_TRUE(unit.SaveFile(path));
        structFileProp file;
        file.nFileID = 1;
        file.FileType = k_nFileIL;
        file.ProgType = k_nProgMain;
        file.FileName = path;
        file.Caption = caption;
        file.POUID = 0;
        return file;
    }
    std::vector<std::string> CompileCodes()
    {
        std::vector<std::string> codes;
        structErrorMessage m;
        for (int i = 0; CErrorCenter::GetMessage(i, ERROR_PAGE_COMPILE, m); ++i)
            if (!m.strCode.empty())
                codes.push_back(m.strCode);
        return codes;
    }
    // The first coded message (the banner and summary lines carry none).
    static bool FirstCoded(structErrorMessage& out)
    {
        for (int i = 0; CErrorCenter::GetMessage(i, ERROR_PAGE_COMPILE, out); ++i)
            if (!out.strCode.empty())
                return true;
        return false;
    }
};

TEST_F(CompilerJobTest, AnUnknownOptionDoesNoWorkAndReportsFailure)
{
    CRecordingTarget target;
    FilePropList files{ILFile("LD X0")};
    ICreater creater;
    IExecuter* job = creater.CreateCompiler(&files, target.Id(), static_cast<EnumCmpOption>(7), &env.dc);
    ASSERT_NE(job, nullptr);
    ASSERT_EQ(job->ExecuteCompile(), 1);
    WaitFor(target, 1);
    auto records = target.Records();
    EXPECT_EQ(records[0].message, 0x464u);
    EXPECT_EQ(records[0].wParam, 7u);
    EXPECT_EQ(records[0].lParam, 1);
}

TEST_F(CompilerJobTest, TheJobKeepsItsOwnCopyOfTheFileList)
{
    auto files = std::make_unique<FilePropList>();
    files->push_back(ILFile("LD X0", "MAIN"));
    files->push_back(ILFile("LD X1", "SUB"));
    ICreater creater;
    auto* job = static_cast<CCompiler*>(creater.CreateCompiler(files.get(), 0, CMP_COMPILE, &env.dc));
    files.reset();
    ASSERT_EQ(job->GetFileList().size(), 2u);
    EXPECT_EQ(job->GetFileList().front().Caption, "MAIN");
    EXPECT_EQ(g_fLastOf(job->GetFileList()).Caption, "SUB");
    // The job works with readers of its own.
    EXPECT_TRUE(job->GetLexer()->OwnsReaders());
    EXPECT_NE(job->GetLexer()->GetHWLexer(), env.hw);
    EXPECT_EQ(job->GetVkrCapability()[k_nUcdCapability] != 0, true);
    delete static_cast<CAction*>(job);
}

TEST_F(CompilerJobTest, TheJobWorksWithTheGlobalVariablesAsTheyWereWhenItWasMade)
{
    // The IDE may edit the table while the worker runs: the job has its own copy.
    env.dc.GetGVTList()->Add(CGVTItem{"start", "X0", "", 0, 0});
    CRecordingTarget target;
    FilePropList files{ILFile("LD start\nOUT Y0")};
    ICreater creater;
    IExecuter* job = creater.CreateCompiler(&files, target.Id(), CMP_COMPILE, &env.dc);
    ASSERT_NE(job, nullptr);
    env.dc.GetGVTList()->RemoveAll();
    ASSERT_EQ(job->ExecuteCompile(), 1);
    WaitFor(target, 1);
    EXPECT_EQ(target.Records()[0].lParam, 0);
    structErrorMessage m;
    for (int i = 0; CErrorCenter::GetMessage(i, ERROR_PAGE_COMPILE, m); ++i)
        EXPECT_TRUE(m.strCode.empty()) << m.strCode << " " << m.strArgument;
}

TEST_F(CompilerJobTest, WithoutAPrivateReaderPairTheJobUsesTheDataCentresReaders)
{
    env.dc.SetHardwareFile(dir.File("missing.so"), env.hw);
    CRecordingTarget target;
    FilePropList files{ILFile("LD X0\nOUT X1\nOUT Y1")};
    ICreater creater;
    auto* job = static_cast<CCompiler*>(creater.CreateCompiler(&files, target.Id(), CMP_COMPILE, &env.dc));
    ASSERT_FALSE(job->GetLexer()->OwnsReaders());
    EXPECT_EQ(job->GetLexer()->GetHWLexer(), env.hw);
    ASSERT_EQ(job->ExecuteCompile(), 1);
    WaitFor(target, 1);
    EXPECT_EQ(target.Records()[0].lParam, 1); // the unit has an error: it did not compile
    EXPECT_EQ(CompileCodes(), (std::vector<std::string>{"E0064"}));
    structErrorMessage m;
    ASSERT_TRUE(FirstCoded(m));
    EXPECT_EQ(m.nLDRow, 2);
    EXPECT_EQ(m.strFile, files.front().FileName);
}

TEST_F(CompilerJobTest, TwoJobsEachPostTheirOwnMessage)
{
    CRecordingTarget target;
    FilePropList good{ILFile("LD X0\nOUT Y0")};
    FilePropList none;
    ICreater creater;
    IExecuter* first = creater.CreateCompiler(&good, target.Id(), CMP_COMPILE, &env.dc);
    IExecuter* second = creater.CreateCompiler(&none, target.Id(), CMP_COMPILE, &env.dc);
    ASSERT_EQ(first->ExecuteCompile(), 1);
    ASSERT_EQ(second->ExecuteCompile(), 1);
    WaitFor(target, 2);
    std::vector<std::pair<platform::WPARAM, platform::LPARAM>> seen;
    for (const auto& r : target.Records())
        seen.emplace_back(r.wParam, r.lParam);
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::pair<platform::WPARAM, platform::LPARAM>>{{1, 0}, {1, 1}}));
}

TEST_F(CompilerJobTest, ALadderUnitFailsWithAClearMessageUntilItCanBeConverted)
{
    CRecordingTarget target;
    structFileProp ladder = ILFile("LD X0", "NET");
    ladder.FileType = k_nFileLD;
    FilePropList files{ladder};
    ICreater creater;
    IExecuter* job = creater.CreateCompiler(&files, target.Id(), CMP_COMPILE, &env.dc);
    ASSERT_EQ(job->ExecuteCompile(), 1);
    WaitFor(target, 1);
    EXPECT_EQ(target.Records()[0].lParam, 1);
    EXPECT_EQ(CompileCodes(), (std::vector<std::string>{"E1147"}));
    structErrorMessage m;
    ASSERT_TRUE(FirstCoded(m));
    EXPECT_EQ(m.strArgument, "NET");
}

TEST_F(CompilerJobTest, LeadingEmptyLinesCountTowardsTheLineNumber)
{
    CRecordingTarget target;
    FilePropList files{ILFile("\n\n\nOUT X0")};
    ICreater creater;
    IExecuter* job = creater.CreateCompiler(&files, target.Id(), CMP_COMPILE, &env.dc);
    ASSERT_EQ(job->ExecuteCompile(), 1);
    WaitFor(target, 1);
    structErrorMessage m;
    ASSERT_TRUE(FirstCoded(m));
    EXPECT_EQ(m.nLDRow, 4);
}

TEST_F(CompilerJobTest, AJobIsNoVerifier)
{
    FilePropList files;
    ICreater creater;
    IExecuter* job = creater.CreateCompiler(&files, 0, CMP_COMPILE, &env.dc);
    structCheckResult r;
    EXPECT_EQ(job->ExecuteVerify("LD X8", &r, 0), 1);
    EXPECT_TRUE(r.arrErrorCode.empty());
    job->ReleaseVerifier(); // does nothing: the job is still ours
    delete static_cast<CCompiler*>(job);
}

} // namespace
