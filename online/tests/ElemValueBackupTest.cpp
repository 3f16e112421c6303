// Backup of D registers into ".dval" files and their restore, against the
// fake PLC's element memory over loopback TCP, with the QX310KA model's D range.
#include "OnlineFakes.h"

#include "comm/tests/CommandFixture.h"
#include "comm/tests/FakeElemPLC.h"

#include "defs/LexerCreater.h"
#include "model/ErrorCenter.h"
#include "online/ElemValueFile.h"
#include "online/ReadDelemLogic.h"
#include "online/WrtElemLogic.h"
#include "platform/Prompter.h"
#include "platform/tests/LastOf.h"

namespace {

using fakeplc::CFakeElemMemory;

// Drives the backup and restore logic classes directly, without widgets, and checks the three
// places where their effects show: the file's bytes, the fake PLC's memory and the prompted or
// logged messages. Backup is synchronous, so its result and file can be checked as soon as OnOK
// returns. Restore only queues its writes; their results come back as messages that must be pumped
// and handed to OnMessage before memory and button state are final. Refused input must be stopped
// before any request goes out, which the tests confirm through an empty request list.
class ElemValueTest : public CommandTest {
protected:
    void SetUp() override
    {
        CommandTest::SetUp();
        memory.Install(responder, 1);
        ILexerCreater creater;
        ASSERT_EQ(creater.CreateVKRLexer(std::string(TARVIK_CONFIG_DIR) + "/QX310KA.so", hardware, instructions), 1);
        platform::g_fSetPrompter(&prompter);
        // The message list is static and outlives a test, so lines left by an earlier one would
        // otherwise be read by lastCommCode.
        CErrorCenter::ClearAllMessage();
    }
    void TearDown() override
    {
        // The global prompter points at a member of this fixture, so it is cleared before that
        // member is destroyed. The null checks below matter because TearDown also runs when the
        // lexer assertion in SetUp fails.
        platform::g_fSetPrompter(nullptr);
        if (hardware) hardware->ReleaseLexer();
        if (instructions) instructions->ReleaseLexer();
        CommandTest::TearDown();
    }
    // Gives the code of the newest line on the communication page, at index count - 1, or an empty
    // string when there is none.
    std::string lastCommCode() const
    {
        structErrorMessage line;
        const size_t n = CErrorCenter::GetMessageCount(ERROR_PAGE_COMM);
        return n && CErrorCenter::GetMessage(static_cast<int>(n - 1), ERROR_PAGE_COMM, line) ? line.strCode : "";
    }

    CFakeElemMemory memory;
    IHWLexer* hardware = nullptr;
    IInstLexer* instructions = nullptr;
    platform::CScriptedPrompter prompter;
};

TEST_P(ElemValueTest, ABackupOfThreeRegistersIsFourteenBytes)
{
    for (int n = 100; n <= 102; ++n) memory.Set(CFakeElemMemory::Plain(9, n), static_cast<uint32_t>(0xFF00 + n));
    CReadDelemLogic backup(hardware);
    EXPECT_EQ(backup.m_nStart, 0u);
    EXPECT_EQ(backup.m_nEnd, 7999u);
    backup.m_strPath = dir.File("d.dval");
    backup.m_nStart = 100;
    backup.m_nEnd = 102;
    ASSERT_TRUE(backup.OnOK());
    std::string bytes;
    ASSERT_TRUE(platform::g_fReadWholeFile(backup.m_strPath, bytes));
    // First and last address as 32-bit little-endian numbers, then one 16-bit value per register:
    // 4 + 4 + 3 * 2 = 14. Register 100 holds 0xFF64, stored as 64 FF. The explicit length keeps
    // the embedded zero bytes.
    EXPECT_EQ(bytes, std::string("\x64\0\0\0\x66\0\0\0\x64\xFF\x65\xFF\x66\xFF", 14));
    EXPECT_EQ(lastCommCode(), "W2001");
}

TEST_P(ElemValueTest, ABackupOutsideTheRangeOrThatFailsKeepsTheOldFile)
{
    const std::string path = dir.File("old.dval");
    ASSERT_TRUE(platform::g_fWriteFileAtomic(path, "previous"));
    CReadDelemLogic backup(hardware);
    backup.m_strPath = path;
    // With 8000 to 8000 both ends are out of range, yet only the lower bound is reported. A
    // reversed range counts as a wrong upper bound.
    struct Case {
        unsigned start, end;
        const char* message;
    } cases[] = {{8000, 8000, "输入了错误的地址下界"}, {0, 8000, "输入了错误的地址上界"}, {10, 5, "输入了错误的地址上界"}};
    for (const Case& c : cases) {
        backup.m_nStart = c.start;
        backup.m_nEnd = c.end;
        prompter.Clear();
        EXPECT_FALSE(backup.OnOK());
        EXPECT_EQ(prompter.MessageTexts(), (std::vector<std::string>{c.message}));
    }
    EXPECT_TRUE(requests().empty());

    // The range is valid this time, so the failure comes from the PLC after the request is sent.
    responder.Define(70, {.nEndStatus = 52}); // the PLC refuses the read
    backup.m_nStart = 0;
    backup.m_nEnd = 3;
    EXPECT_FALSE(backup.OnOK());
    EXPECT_EQ(lastCommCode(), "W2002");
    std::string bytes;
    ASSERT_TRUE(platform::g_fReadWholeFile(path, bytes));
    EXPECT_EQ(bytes, "previous");
}

TEST_P(ElemValueTest, ARestoreGoesOutInListsOfAtMost255AndGivesTheSameRegisters)
{
    structElemValueFile file;
    file.nFirst = 0;
    file.nLast = 2000;
    // The cast wraps at 16 bits, yet the values stay distinct because 37 is odd, so a shifted or
    // swapped batch would show.
    for (uint32_t n = 0; n <= 2000; ++n) file.values.push_back(static_cast<uint16_t>(n * 37 + 5));
    file.values[1500] = 65535;
    const std::string path = dir.File("all.dval");
    ASSERT_TRUE(g_fWriteElemValueFile(path, file));

    CFakeOnlineFrame frame;
    std::unique_ptr<CWrtElemLogic> restore;
    // The logic needs the target's id, so the target comes first and its callback reaches the
    // logic through a pointer filled in afterwards. No message may be processed before that.
    platform::CRecordingTarget dialog{platform::CMessagePort::Instance(),
                                      [&](const platform::CRecordingTarget::Record& r) -> platform::LRESULT {
                                          restore->OnMessage(r.message, r.wParam, r.lParam);
                                          return 0;
                                      }};
    restore = std::make_unique<CWrtElemLogic>(hardware, frame, dialog.Id());
    restore->m_strPath = path;
    ASSERT_TRUE(restore->OnRestore());
    EXPECT_FALSE(restore->ButtonsEnabled());
    const int batches = restore->Outstanding();
    // Filling lists of 255 straight through would need only 8 for 2001 values; the split into
    // blocks of 999 makes it 4 + 4 + 1.
    EXPECT_EQ(batches, 9); // 0-998, 999-1997 in four lists each, then 1998-2000
    ASSERT_EQ(waitForMessages(dialog, comm_msg::kElemCmdResult, static_cast<size_t>(batches)),
              static_cast<size_t>(batches));
    EXPECT_TRUE(restore->ButtonsEnabled());
    std::vector<int> counts = memory.WriteListCounts();
    ASSERT_EQ(counts.size(), 9u);
    for (int c : counts) EXPECT_LE(c, 255);
    EXPECT_EQ(g_fLastOf(counts), 3);
    for (uint32_t n = 0; n <= 2000; ++n) ASSERT_EQ(memory.Get(CFakeElemMemory::Plain(9, static_cast<int>(n))), file.values[n]) << n;
    ASSERT_EQ(frame.reports.size(), 9u);
    EXPECT_EQ(frame.reports[0].result, 1);
    EXPECT_EQ(frame.reports[0].operation, "写入");
}

TEST_P(ElemValueTest, AFileThatDoesNotMatchItsRangeIsRefused)
{
    CFakeOnlineFrame frame;
    CWrtElemLogic restore(hardware, frame, 0);
    // The last case has a consistent length, 8 + 2 bytes, and fails only because 0x1F40 is 8000,
    // one past the final register.
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"short.dval", std::string("\x00\0\0\0\x02\0\0\0\x01\0\x02\0", 12)},     // 3 registers, 2 values
        {"long.dval", std::string("\x00\0\0\0\x00\0\0\0\x01\0\x02\0", 12)},      // 1 register, 2 values
        {"reversed.dval", std::string("\x05\0\0\0\x01\0\0\0", 8)},
        {"tiny.dval", std::string("\x01\0", 2)},
        {"outside.dval", std::string("\x40\x1F\0\0\x40\x1F\0\0\x01\0", 10)},     // D8000
    };
    for (const Case& c : cases) {
        restore.m_strPath = dir.File(c.name);
        ASSERT_TRUE(platform::g_fWriteFileAtomic(restore.m_strPath, c.bytes));
        prompter.Clear();
        EXPECT_FALSE(restore.OnRestore()) << c.name;
        EXPECT_EQ(prompter.MessageTexts(), (std::vector<std::string>{"备份文件内容与其地址范围不符，无法恢复"})) << c.name;
    }
    restore.m_strPath = dir.File("missing.dval");
    prompter.Clear();
    EXPECT_FALSE(restore.OnRestore());
    EXPECT_EQ(prompter.MessageTexts(), (std::vector<std::string>{"文件打开失败！"}));
    EXPECT_TRUE(requests().empty());
}

INSTANTIATE_TEST_SUITE_P(Loopback, ElemValueTest, ::testing::Values(EnumLine::Tcp), lineName);

} // namespace
