// The terminal blocks as the project's own records: offered only for a QXNW
// model, stored by the sheet's OK, kept through saving and reopening the
// project's system block, left out of the PLC's image, and a damaged record
// kept aside instead of overwritten.

#include "model/DCenter.h"
#include "model/ModCharacter.h"
#include "model/StringIds.h"
#include "model/SysBlockData.h"
#include "sysblock/SysBlockOwnPages.h"
#include "sysblock/SysBlockPages.h"
#include "sysblock/SysBlockRecords.h"
#include "sysblock/SysBlockSheet.h"
#include "sysblock/TerminalPage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

// A model with only the series mark set; a plain CDCenter serves as the model without it.
structModCharacter Qxnw()
{
    structModCharacter f{};
    f.SerialQXNW = 1;
    return f;
}

// The position of the page with this caption id, or PageCount() when the sheet does not offer it.
// The tests compare with PageCount() to tell the two apart, so the result must be checked before
// it is used as an index.
size_t PageIndex(CSysBlockSheet& sheet, unsigned id)
{
    for (size_t i = 0; i < sheet.PageCount(); ++i)
        if (sheet.Page(i).CaptionId() == id)
            return i;
    return sheet.PageCount();
}

} // namespace

TEST(TerminalRecords, OfferedOnlyForTheQxnwSeriesInputFirst)
{
    // The sheet can only offer registered pages, so this comes before any sheet is built. Each
    // test repeats it to be able to run alone.
    g_fRegisterSysBlockOwnPages();
    CDCenter plain;
    CSysBlockSheet without(plain);
    EXPECT_EQ(PageIndex(without, k_nIdsPageTerminalIn), without.PageCount());
    EXPECT_EQ(PageIndex(without, k_nIdsPageTerminalOut), without.PageCount());

    CDCenter qxnw;
    qxnw.SetModCharacter(Qxnw());
    CSysBlockSheet with(qxnw);
    const size_t in = PageIndex(with, k_nIdsPageTerminalIn), out = PageIndex(with, k_nIdsPageTerminalOut);
    ASSERT_LT(out, with.PageCount());
    // Also proves that the input page is there: were it missing, in would be PageCount() and in +
    // 1 could not equal a valid index.
    EXPECT_EQ(out, in + 1);
    EXPECT_TRUE(dynamic_cast<CTerminalInPage*>(&with.Page(in)));
    EXPECT_TRUE(dynamic_cast<CTerminalOutPage*>(&with.Page(out)));
    EXPECT_EQ(with.Page(in).Title(), "QXNW输入端子配置");
    EXPECT_EQ(with.Page(out).Title(), "QXNW输出端子配置");
    // Any non-zero word marks the series.
    structModCharacter other = Qxnw();
    // This value is not 1 and has its lowest bit clear, so a test for either would miss the
    // series.
    other.SerialQXNW = 0x8000;
    EXPECT_EQ(g_fSystemBlockPages(other, "").back(), k_nIdsPageTerminalOut);
}

TEST(TerminalRecords, TheSheetStoresTheBlocksAndTheyOutliveSavingAndReopening)
{
    g_fRegisterSysBlockOwnPages();
    // The process id keeps test runs going on at the same time out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("terminal-records-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string sys = (folder / "Pump.sys").string();

    CDCenter centre;
    centre.SetModCharacter(Qxnw());
    {
        CSysBlockSheet sheet(centre);
        const size_t in = PageIndex(sheet, k_nIdsPageTerminalIn), out = PageIndex(sheet, k_nIdsPageTerminalOut);
        // Both pages are shown before they are edited, so the edits land on loaded blocks.
        sheet.ShowPage(in);
        sheet.ShowPage(out);
        auto& input = dynamic_cast<CTerminalPage&>(sheet.Page(in));
        auto& output = dynamic_cast<CTerminalPage&>(sheet.Page(out));
        EXPECT_EQ(input.HexText(), "0x1"); // a fresh project's defaults
        EXPECT_EQ(input.FilterText(), "8");
        // The input page moves to X1 while the output page stays on Y0, so the two blocks are
        // changed at different places.
        ASSERT_FALSE(input.Next());
        input.SetHexText("0x42");
        input.SetSamplesText("64");
        output.SetHexText("0X1FF");
        ASSERT_TRUE(sheet.OnOK().bStored);
    }
    std::string bytes;
    ASSERT_TRUE(centre.GetSysBlockInfoPtr()->GetRecord(k_strTerminalInRecord, bytes));
    // 49 words of two bytes: the head and three lists of 16. The output record is the head and 22
    // type words, 46 bytes.
    EXPECT_EQ(bytes.size(), 98u);
    ASSERT_TRUE(centre.GetSysBlockInfoPtr()->GetRecord(k_strTerminalOutRecord, bytes));
    EXPECT_EQ(bytes.size(), 46u);
    // The high byte comes first, so 0x1FF is stored as 01 FF. The explicit length 4 is needed
    // because the text begins with zero bytes.
    EXPECT_EQ(bytes.substr(0, 4), std::string("\x00\x00\x01\xFF", 4)); // head word, then Y0

    // The PLC's image does not carry them.
    std::string image, bare;
    // The image is compared with that of an untouched block. Equal bytes mean the edited terminals
    // left no trace in it.
    ASSERT_TRUE(centre.GetSysBlockInfoPtr()->BuildVKRFile(image));
    ASSERT_TRUE(CSysBlockData().BuildVKRFile(bare));
    EXPECT_EQ(image, bare);

    ASSERT_TRUE(centre.SaveAll(sys)) << centre.GetLastError();
    // A second centre shares nothing with the first, so whatever it finds came through the file.
    CDCenter reopened;
    reopened.SetModCharacter(Qxnw());
    ASSERT_TRUE(reopened.LoadAll("", "", sys, "")) << reopened.GetLastError();
    structSysBlockInfo info;
    const std::set<EnumSysBlockPart> found = g_fLoadSysBlockInfo(*reopened.GetSysBlockInfoPtr(), info);
    EXPECT_TRUE(found.count(SBPART_TERMINALIN) && found.count(SBPART_TERMINALOUT));
    // Only X1 differs from the defaults: its type is word 1 + 1 and its sample count word 1 + 32 +
    // 1.
    std::vector<uint16_t> expectedIn = g_fDefaultTerminalBlock(true);
    expectedIn[2] = 0x42;
    expectedIn[1 + 32 + 1] = 64;
    EXPECT_EQ(info.TerminalIn.wWords, expectedIn);
    EXPECT_EQ(info.TerminalOut.wWords[1], 0x1FF);
    EXPECT_EQ(info.TerminalOut.wWords[2], 0x01);
    std::filesystem::remove_all(folder);
}

TEST(TerminalRecords, AnUnreadableFieldRefusesOkAndStoresNothing)
{
    g_fRegisterSysBlockOwnPages();
    CDCenter centre;
    centre.SetModCharacter(Qxnw());
    CSysBlockSheet sheet(centre);
    const size_t out = PageIndex(sheet, k_nIdsPageTerminalOut);
    sheet.ShowPage(out);
    // "0x4" alone would be readable; the trailing letter must spoil the whole text instead of
    // being cut off.
    dynamic_cast<CTerminalPage&>(sheet.Page(out)).SetHexText("0x4g");
    const CSysBlockSheet::structOkResult result = sheet.OnOK();
    EXPECT_FALSE(result.bStored);
    // The result names the page that refused, so the sheet's user can be taken to it.
    EXPECT_EQ(result.nPage, out);
    EXPECT_EQ(result.error.Text(), "请输入一个0~65535之间的整数");
    EXPECT_TRUE(centre.GetSysBlockInfoPtr()->Records().empty());
    EXPECT_FALSE(centre.IsModified());
}

TEST(TerminalRecords, ADamagedRecordShowsTheDefaultsAndIsKeptAsideWhenReplaced)
{
    g_fRegisterSysBlockOwnPages();
    CDCenter centre;
    centre.SetModCharacter(Qxnw());
    CSysBlockData& block = *centre.GetSysBlockInfoPtr();
    // 12 bytes in place of 98, with a filler that is easy to recognise when the bytes turn up
    // again under the other name.
    const std::string damaged(12, '\x7F');
    block.SetRecord(k_strTerminalInRecord, damaged);
    structSysBlockInfo stored;
    stored.TerminalOut.wWords[3] = 0x24;
    // Stores the output part only, so the damaged input record stays as it was set above.
    g_fStoreSysBlockParts(block, stored, {SBPART_TERMINALOUT});

    structSysBlockInfo info;
    const std::set<EnumSysBlockPart> found = g_fLoadSysBlockInfo(block, info);
    // A damaged part is left out of the found set, yet info is still usable: it holds the default
    // block and the reason in strError.
    EXPECT_FALSE(found.count(SBPART_TERMINALIN));
    EXPECT_EQ(info.TerminalIn.wWords, g_fDefaultTerminalBlock(true));
    EXPECT_EQ(info.TerminalIn.strError, "输入端子配置记录已损坏（12字节，应为98字节）");
    EXPECT_EQ(info.TerminalOut.wWords[3], 0x24); // the other block is read as stored

    CSysBlockSheet sheet(centre);
    const size_t in = PageIndex(sheet, k_nIdsPageTerminalIn);
    sheet.ShowPage(in);
    auto& page = dynamic_cast<CTerminalPage&>(sheet.Page(in));
    // The page adds what is shown now and what OK will do to the bare error of the record.
    EXPECT_EQ(page.LoadError(), info.TerminalIn.strError + "。现显示默认值；按确定保存后，原记录另行保留。");
    EXPECT_EQ(page.HexText(), "0x1");
    // Cancel (no OK) leaves the damaged bytes where they were.
    std::string bytes;
    ASSERT_TRUE(block.GetRecord(k_strTerminalInRecord, bytes));
    EXPECT_EQ(bytes, damaged);

    // No field was edited, and OK still writes the block. The damaged bytes move to the name from
    // g_fDamagedRecordName and the defaults take the old name at full length.
    ASSERT_TRUE(sheet.OnOK().bStored);
    ASSERT_TRUE(block.GetRecord(g_fDamagedRecordName(k_strTerminalInRecord), bytes));
    EXPECT_EQ(bytes, damaged);
    ASSERT_TRUE(block.GetRecord(k_strTerminalInRecord, bytes));
    EXPECT_EQ(bytes.size(), 98u);
    // Read afresh, the input part counts as found and has no error, and the output block came
    // through the OK unchanged.
    structSysBlockInfo again;
    EXPECT_TRUE(g_fLoadSysBlockInfo(block, again).count(SBPART_TERMINALIN));
    EXPECT_TRUE(again.TerminalIn.strError.empty());
    EXPECT_EQ(again.TerminalOut.wWords[3], 0x24);
}
