// The Qt views of the transfer and password dialogs, offscreen, with the
// message port on Qt's event loop and a FakePLC over loopback TCP.
#include "OnlineTestSupport.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "model/UCodeCrypt.h"
#include "online/DownLoadSetDlg.h"
#include "online/PWSetDlg.h"
#include "online/ProgressDlg.h"
#include "online/SetPassWordDlg.h"
#include "platform/AtomicFile.h"
#include "platform/qt/QtMessagePortBinding.h"
#include "platform/tests/LastOf.h"

namespace {

using namespace onlinetest;

class DialogsTest : public OnlineTest {
protected:
    platform::CQtMessagePortBinding binding;
};

TEST_F(DialogsTest, TheProgressDialogEndsWithOKAtHundredPercent)
{
    std::string folder = dir.File("P");
    for (const char* sub : {"Release", "Temp"}) std::filesystem::create_directories(folder + "/" + sub);
    for (const char* name : {"PLCAPP.UCD", "PLCAPP.POU", "PLCAPP.GVT"})
        ASSERT_TRUE(platform::g_fWriteFileAtomic(folder + "/Release/" + name, std::string(500, 'x')));
    ASSERT_TRUE(CUCodeCrypt::UCodeFileEncrypt(folder + "/Release/PLCAPP.UCD"));
    for (int code : {93, 96, 97}) responder.Define(static_cast<uint8_t>(code), {.bReceivesData = true});
    structTransferChoice choice{.nCmd = 93, .bProgram = 1, .bGVT = 1};
    CTransferProgress progress(choice, folder);
    CProgressDlg dialog(progress);
    EXPECT_EQ(dialog.exec(), k_nIDOK);
    EXPECT_EQ(dialog.OverallBar()->value(), 100);
    EXPECT_EQ(dialog.OverallText()->text(), "100%");
    EXPECT_EQ(responder.ReceivedData(93), Bytes(500, 'x'));
}

// Escape on the progress gives the transfer up (it used to close the box
// with the transfer going on unseen): the dialog ends when the transfer has,
// and the user is told what the PLC holds.
TEST_F(DialogsTest, EscapeOnTheProgressDialogCancelsTheTransferAndSaysSo)
{
    std::string folder = dir.File("P");
    for (const char* sub : {"Release", "Temp"}) std::filesystem::create_directories(folder + "/" + sub);
    for (const char* name : {"PLCAPP.UCD", "PLCAPP.POU"})
        ASSERT_TRUE(platform::g_fWriteFileAtomic(folder + "/Release/" + name, std::string(500, 'x')));
    ASSERT_TRUE(CUCodeCrypt::UCodeFileEncrypt(folder + "/Release/PLCAPP.UCD"));
    plc->SetHandler({}); // the PLC says nothing
    structTransferChoice choice{.nCmd = 93, .bProgram = 1};
    CTransferProgress progress(choice, folder);
    CProgressDlg dialog(progress);
    EXPECT_TRUE(dialog.CancelButton()->isEnabled());
    QTimer::singleShot(0, &dialog, [&dialog] {
        EXPECT_TRUE(QTest::qWaitFor([&dialog] { return dialog.isVisible(); }));
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(dialog.exec(), k_nIDCANCEL);
    EXPECT_TRUE(progress.IsCancelled());
    EXPECT_FALSE(dialog.CancelButton()->isEnabled());
    EXPECT_EQ(g_fLastOf(messages()), "下载已取消\nPLC中的程序可能已不完整，请重新下载。");
}

TEST_F(DialogsTest, TheDownloadOptionsDialogShowsWhatReleaseHolds)
{
    std::string release = dir.File("R");
    std::filesystem::create_directories(release);
    for (const char* name : {"PLCAPP.UCD", "PLCAPP.POU", "PLCAPP.SSC"})
        ASSERT_TRUE(platform::g_fWriteFileAtomic(release + "/" + name, "x"));
    responder.Define(90, {});
    CDownLoadSet logic(release, "QX310KE", structModCharacter{});
    logic.OnInitDialog();
    CDownLoadSetDlg dialog(logic);
    EXPECT_TRUE(dialog.ProgramBox()->isChecked());
    EXPECT_FALSE(dialog.GVTBox()->isEnabled());
    EXPECT_FALSE(dialog.DataBlockBox()->isEnabled());
    EXPECT_FALSE(dialog.LCDBox()->isEnabled());
    dialog.ProgramBox()->click();
    dialog.SystemBlockBox()->click();
    EXPECT_FALSE(dialog.DownloadButton()->isEnabled());
    dialog.SystemBlockBox()->click();
    ASSERT_TRUE(dialog.DownloadButton()->isEnabled());
    dialog.DownloadButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(logic.m_bProgram, 0);
    EXPECT_EQ(logic.m_bSystemBlock, 1);
}

TEST_F(DialogsTest, ThePasswordEditsTakeEightHiddenCharacters)
{
    CPWSetDlg entry("下载");
    EXPECT_EQ(entry.windowTitle(), "密码校验");
    EXPECT_EQ(entry.Edit()->echoMode(), QLineEdit::Password);
    QTest::keyClicks(entry.Edit(), "123456789");
    EXPECT_EQ(entry.Edit()->text(), "12345678");

    CSetPassWordDlg set(PASSWORD_MONITOR);
    EXPECT_EQ(set.windowTitle(), "设置监控密码");
    QTest::keyClicks(set.NewEdit(), "abcdefghij");
    EXPECT_EQ(set.NewEdit()->text(), "abcdefgh");
    // A confirmation mismatch keeps the dialog open and sends nothing.
    QTest::keyClicks(set.ConfirmEdit(), "abc");
    set.OnOK();
    EXPECT_EQ(g_fLastOf(messages()), "新密码和确认密码不一致，请重新输入");
    EXPECT_TRUE(requests().empty());
}

} // namespace
