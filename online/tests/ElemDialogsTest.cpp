// The backup, restore and data-block dialogs as widgets over their logic,
// against the fake PLC's element memory over loopback TCP with the QX310KA
// model's D range: what the user types reaches the PLC and the file, and
// the buttons follow the writes in flight.
#include "OnlineFakes.h"

#include "comm/tests/CommandFixture.h"
#include "comm/tests/FakeElemPLC.h"

#include "comm/TaskPool.h"
#include "defs/LexerCreater.h"
#include "model/ErrorCenter.h"
#include "online/ElemValueFile.h"
#include "online/ReadDelem.h"
#include "online/RegReadSet.h"
#include "online/WrtElem.h"
#include "platform/Prompter.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include "platform/tests/ShownPrompts.h"

namespace {

using fakeplc::CFakeElemMemory;

class ElemDialogsTest : public CommandTest {
protected:
    void SetUp() override
    {
        CommandTest::SetUp();
        memory.Install(responder, 1);
        ILexerCreater creater;
        ASSERT_EQ(creater.CreateVKRLexer(std::string(TARVIK_CONFIG_DIR) + "/QX310KA.so", hardware, instructions), 1);
        platform::g_fSetPrompter(&prompter);
        CErrorCenter::ClearAllMessage();
    }
    void TearDown() override
    {
        platform::g_fSetPrompter(nullptr);
        if (hardware) hardware->ReleaseLexer();
        if (instructions) instructions->ReleaseLexer();
        CommandTest::TearDown();
    }
    void drain()
    {
        for (int i = 0; i < 2000 && CComm::GetTaskPool()->GetCount() != 0; ++i)
            platform::CMessagePort::Instance().WaitAndProcess(5);
        platform::CMessagePort::Instance().ProcessPending();
        QApplication::processEvents();
    }

    CFakeElemMemory memory;
    IHWLexer* hardware = nullptr;
    IInstLexer* instructions = nullptr;
    platform::CScriptedPrompter prompter;
    CFakeOnlineFrame frame;
};

TEST_P(ElemDialogsTest, BackupThenRestoreThroughTheDialogsGivesTheSameRegisters)
{
    for (int n = 100; n <= 102; ++n) memory.Set(CFakeElemMemory::Plain(9, n), static_cast<uint32_t>(0xFF00 + n));
    const std::string path = dir.File("d.dval");
    {
        CReadDelem backup(hardware);
        EXPECT_EQ(backup.StartEdit()->text(), "0");
        EXPECT_EQ(backup.EndEdit()->text(), "7999");
        backup.FileEdit()->setText(QString::fromStdString(path));
        // A reversed range is refused and nothing is written.
        backup.StartEdit()->setText("102");
        backup.EndEdit()->setText("100");
        backup.accept();
        EXPECT_EQ(backup.result(), 0);
        EXPECT_FALSE(std::filesystem::exists(path));
        backup.StartEdit()->setText("abc");
        backup.accept();
        EXPECT_EQ(g_fLastMessage(prompter), "请输入一个整数。");
        backup.StartEdit()->setText("100");
        backup.EndEdit()->setText("102");
        backup.accept();
        EXPECT_EQ(backup.result(), QDialog::Accepted);
    }
    EXPECT_EQ(std::filesystem::file_size(path), 14u);

    for (int n = 100; n <= 102; ++n) memory.Set(CFakeElemMemory::Plain(9, n), 0);
    CWrtElem restore(hardware, frame);
    restore.FileEdit()->setText(QString::fromStdString(path));
    restore.OnRestore();
    // The write is on its way: no restore again, no leaving.
    EXPECT_FALSE(restore.RestoreButton()->isEnabled());
    EXPECT_FALSE(restore.CancelButton()->isEnabled());
    drain();
    EXPECT_TRUE(restore.RestoreButton()->isEnabled());
    EXPECT_TRUE(restore.CancelButton()->isEnabled());
    for (int n = 100; n <= 102; ++n) EXPECT_EQ(memory.Get(CFakeElemMemory::Plain(9, n)), static_cast<uint32_t>(0xFF00 + n));

    // A file that does not fit its range is refused; nothing is sent.
    ASSERT_TRUE(platform::g_fWriteFileAtomic(path, std::string("\x00\x00\x00\x00\x05\x00\x00\x00\x01\x00", 10)));
    const int writes = memory.Writes();
    restore.OnRestore();
    EXPECT_TRUE(restore.RestoreButton()->isEnabled());
    EXPECT_EQ(memory.Writes(), writes);
}

TEST_P(ElemDialogsTest, TheRAMGridShowsTheValuesAndRedisplaysThemInTheChosenBase)
{
    memory.Set(CFakeElemMemory::Plain(9, 10), 0xFFFF);
    memory.Set(CFakeElemMemory::Plain(9, 11), 7);
    CRegReadSet dialog(hardware, nullptr);
    EXPECT_FALSE(dialog.MergeButton()->isEnabled());
    dialog.StartEdit()->setText("0");
    dialog.EndEdit()->setText("8000");
    dialog.OnReadFromRAM();
    EXPECT_EQ(g_fLastMessage(prompter), "输入了错误的地址范围");
    EXPECT_EQ(dialog.Grid()->rowCount(), 0);
    EXPECT_FALSE(dialog.MergeButton()->isEnabled());

    dialog.StartEdit()->setText("10");
    dialog.EndEdit()->setText("11");
    dialog.OnReadFromRAM();
    ASSERT_EQ(dialog.Grid()->rowCount(), 2);
    EXPECT_EQ(dialog.Grid()->item(0, 1)->text(), "D10");
    EXPECT_EQ(dialog.Grid()->item(0, 2)->text(), "-1");
    EXPECT_EQ(dialog.Grid()->item(1, 2)->text(), "7");
    EXPECT_TRUE(dialog.MergeButton()->isEnabled());
    EXPECT_TRUE(dialog.OverwriteButton()->isEnabled());
    // Choosing a display type shows the row's value in it; an unknown text changes nothing.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"16进制", "16#ffff"}, {"8进制", "8#177777"}, {"10进制无符号", "65535"},
        {"2进制", "2#11111111111111111111111111111111"}, {"什么", "2#11111111111111111111111111111111"}};
    for (const auto& [type, shown] : cases) {
        dialog.Grid()->item(0, 3)->setText(QString::fromUtf8(type));
        EXPECT_EQ(dialog.Grid()->item(0, 2)->text().toStdString(), shown) << type;
    }
    EXPECT_EQ(dialog.Grid()->item(1, 2)->text(), "7");
    // Only the display type is editable.
    EXPECT_FALSE(dialog.Grid()->item(0, 2)->flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(dialog.Grid()->item(0, 3)->flags() & Qt::ItemIsEditable);
    // Without a project nothing is written.
    dialog.OnMergeToDataBlock();
    EXPECT_EQ(g_fLastMessage(prompter), "错误的工程");
}

INSTANTIATE_TEST_SUITE_P(Loopback, ElemDialogsTest, ::testing::Values(EnumLine::Tcp), lineName);

} // namespace
