// The data block made from RAM: the read range, the value display and the
// merge and overwrite into a real project folder; registers come from the
// fake PLC over loopback TCP.
#include "comm/tests/CommandFixture.h"
#include "comm/tests/FakeElemPLC.h"

#include "defs/LexerCreater.h"
#include "model/FileProp.h"
#include "model/TextBaseData.h"
#include "online/RegReadSetLogic.h"
#include "platform/PathUtil.h"
#include "platform/Prompter.h"
#include "project/ProjCenter.h"

#include <filesystem>
#include "platform/tests/LastOf.h"

namespace {

using fakeplc::CFakeElemMemory;

class RegReadTest : public CommandTest {
protected:
    void SetUp() override
    {
        CommandTest::SetUp();
        // Makes the fake PLC answer element reads from this memory, so a test sets registers with
        // memory.Set before it reads them.
        memory.Install(responder, 1);
        ILexerCreater creater;
        ASSERT_EQ(creater.CreateVKRLexer(std::string(TARVIK_CONFIG_DIR) + "/QX310KA.so", hardware, instructions), 1);
        platform::g_fSetPrompter(&prompter);
        logic = std::make_unique<CRegReadSetLogic>(hardware);
        // A fixed clock lets the tests compare the generated date line and the file times exactly.
        logic->SetClock([] { return std::string("2024-12-15 08:30:05"); });
        std::filesystem::create_directories(dir.File("proj/DATA"));
        project.SetProjectFilePath(dir.File("proj/proj.tvp"));
        blockId = project.AddFile(k_nFileDataBlock, k_nProgNone);
        ASSERT_NE(blockId, 0);
    }
    void TearDown() override
    {
        // The logic was built on the hardware description, so it goes before that is released. The
        // null checks matter because TearDown also runs when an assertion in SetUp has failed and
        // the lexers may not exist.
        logic.reset();
        platform::g_fSetPrompter(nullptr);
        if (hardware) hardware->ReleaseLexer();
        if (instructions) instructions->ReleaseLexer();
        CommandTest::TearDown();
    }
    structFileProp blockEntry() const
    {
        // Reads the entry from the project again on each call, so a test sees the changes made by
        // a merge or an overwrite.
        structFileProp entry;
        project.GetFileProp(blockId, entry);
        return entry;
    }
    std::string blockText(const std::string& path) const
    {
        CDBData data;
        EXPECT_TRUE(data.OpenFile(path)) << path;
        return data.GetText();
    }

    CFakeElemMemory memory;
    IHWLexer* hardware = nullptr;
    IInstLexer* instructions = nullptr;
    platform::CScriptedPrompter prompter;
    std::unique_ptr<CRegReadSetLogic> logic;
    CProjCenter project;
    int blockId = 0;
};

TEST_P(RegReadTest, ReadsUpTo8000RegistersOfTheModelsRange)
{
    // Element type 9 is the D registers, and 7999 is the last one of this model. A marker there
    // shows that the read reaches the end of the range.
    memory.Set(CFakeElemMemory::Plain(9, 7999), 0xFFFF);
    ASSERT_TRUE(logic->OnReadFromRAM(0, 7999));
    ASSERT_EQ(logic->Values().size(), 8000u);
    EXPECT_EQ(g_fLastOf(logic->Values()), 0xFFFF);
    EXPECT_TRUE(logic->CanMerge());

    // The order of the checks decides the message. 0-8000 spans 8001 registers and is refused as a
    // range, before its end is found to be out of bounds, and 5-4 is refused because it runs
    // backwards. A bad start is named before a bad end, as 8000-8001 shows.
    struct Case {
        int start, end;
        const char* message;
    } cases[] = {{0, 8000, "输入了错误的地址范围"}, {5, 4, "输入了错误的地址范围"},
                 {8000, 8001, "输入了错误的地址下界"}, {7999, 8000, "输入了错误的地址上界"},
                 {-1, 5, "输入了错误的地址下界"}};
    // A refused range must not reach the PLC, so the request count may not move.
    const size_t before = requests().size();
    for (const Case& c : cases) {
        prompter.Clear();
        EXPECT_FALSE(logic->OnReadFromRAM(c.start, c.end));
        EXPECT_EQ(prompter.MessageTexts(), (std::vector<std::string>{c.message})) << c.start << "-" << c.end;
    }
    EXPECT_EQ(requests().size(), before);
    EXPECT_EQ(logic->Values().size(), 8000u); // the last good read stays
}

TEST_P(RegReadTest, ValuesShowInEveryDisplayType)
{
    // The binary form shows 0xFFFF as 32 ones, so the value is widened with its sign, while the
    // octal and hexadecimal forms stay within 16 bits.
    struct Case {
        const char* type;
        const char* text;
    } cases[] = {{"10进制带符号", "-1"},
                 {"10进制无符号", "65535"},
                 {"2进制", "2#11111111111111111111111111111111"},
                 {"8进制", "8#177777"},
                 {"16进制", "16#ffff"}};
    for (const Case& c : cases) {
        std::string text;
        ASSERT_TRUE(CRegReadSetLogic::FormatValue(0xFFFF, c.type, text)) << c.type;
        EXPECT_EQ(text, c.text);
    }
    // An unknown display type returns false and must leave the caller's text as it was.
    std::string text = "kept";
    EXPECT_FALSE(CRegReadSetLogic::FormatValue(5, "十进制", text));
    EXPECT_EQ(text, "kept");
    ASSERT_TRUE(CRegReadSetLogic::FormatValue(5, "2进制", text));
    EXPECT_EQ(text, "2#101");
}

TEST_P(RegReadTest, MergingTwiceAppendsTwoBlocksEachWithItsHeader)
{
    const std::string path = blockEntry().FileName;
    ASSERT_FALSE(path.empty());
    CDBData old;
    old.SetText("D0 1\n");
    // The file needs contents first, so that the test can tell appending from replacing.
    ASSERT_TRUE(old.SaveFile(path));
    memory.Set(CFakeElemMemory::Plain(9, 10), 0xFFFF);
    memory.Set(CFakeElemMemory::Plain(9, 11), 7);
    ASSERT_TRUE(logic->OnReadFromRAM(10, 11));
    ASSERT_TRUE(logic->OnMergeToDataBlock(project));
    ASSERT_TRUE(logic->OnMergeToDataBlock(project));
    // Registers are written as signed decimals, so 0xFFFF becomes -1. The block opens with a line
    // break and closes with 51 slashes, and the second merge adds it again without touching the
    // first.
    const std::string block = "\n///////////////////////////////////////////////////\n//注意：以下数据为从PLC数据区RAM中读取的数据生成的\n"
                              "//生成日期：2024-12-15 08:30:05\nD10\t\t-1\nD11\t\t7\n" + std::string(51, '/') + "\n";
    EXPECT_EQ(blockText(path), "D0 1\n" + block + block);
    EXPECT_EQ(prompter.MessageTexts(), (std::vector<std::string>{"数据块生成成功", "数据块生成成功"}));
    EXPECT_TRUE(logic->IsDataBlockChanged());
    EXPECT_EQ(logic->DataBlockFileID(), blockId);
    EXPECT_EQ(blockEntry().LastModifyTime, "2024-12-15 08:30:05");
}

TEST_P(RegReadTest, OverwritingAnEntryWithoutAFileCreatesDatBlockInData)
{
    structFileProp old = blockEntry(), empty = old;
    // Clearing the file name leaves a data block entry with no file behind it, so the overwrite
    // has to choose a path itself and store it in the entry.
    empty.FileName.clear();
    project.UpdateFileProp(&old, &empty, false);
    ASSERT_TRUE(logic->OnReadFromRAM(0, 0));
    ASSERT_TRUE(logic->OnOverwriteDataBlock(project));
    const std::string expected = dir.File("proj/DATA/DatBlock.DB");
    ASSERT_TRUE(std::filesystem::exists(expected));
    // The stored path is converted before the comparison because it may use another separator
    // style than the host.
    EXPECT_EQ(platform::g_fToPosixPath(blockEntry().FileName), expected);
    EXPECT_EQ(blockEntry().CreateTime, "2024-12-15 08:30:05");
    EXPECT_NE(blockText(expected).find("//注意：本数据为从PLC数据区RAM中读取的数据生成的"), std::string::npos);
    EXPECT_NE(blockText(expected).find("D0\t\t0\n"), std::string::npos);

    // A project without a data block is refused.
    CProjCenter bare;
    prompter.Clear();
    EXPECT_FALSE(logic->OnMergeToDataBlock(bare));
    EXPECT_EQ(prompter.MessageTexts(), (std::vector<std::string>{"错误的工程"}));
}

// The suite takes the kind of line as its parameter and runs here over TCP only.
INSTANTIATE_TEST_SUITE_P(Loopback, RegReadTest, ::testing::Values(EnumLine::Tcp), lineName);

} // namespace
