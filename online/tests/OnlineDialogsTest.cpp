// The Qt views of the transfer and password dialogs, offscreen, with the
// message port on Qt's event loop and a FakePLC over loopback TCP.
#include "OnlineTestSupport.h"

#include <QCheckBox>
#include <QLabel>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "model/UCodeCrypt.h"
#include "online/DownLoadSetDlg.h"
#include "online/PWSetDlg.h"
#include "online/ProgressDlg.h"
#include "online/SetPassWordDlg.h"
#include "platform/AtomicFile.h"
#include "platform/qt/QtMessagePortBinding.h"
#include "platform/qt/QtPrompter.h"
#include "platform/tests/LastOf.h"
#include "tests/support/WindowClick.h"

namespace {

using namespace onlinetest;

class DialogsTest : public OnlineTest {
protected:
    // A project folder whose "Release" holds a built program (its image and unit table).
    static void WriteProgramImage(const std::string& folder)
    {
        for (const char* sub : {"Release", "Temp"}) std::filesystem::create_directories(folder + "/" + sub);
        for (const char* name : {"PLCAPP.UCD", "PLCAPP.POU"})
            ASSERT_TRUE(platform::g_fWriteFileAtomic(folder + "/Release/" + name, std::string(500, 'x')));
        ASSERT_TRUE(CUCodeCrypt::UCodeFileEncrypt(folder + "/Release/PLCAPP.UCD"));
    }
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
    const std::string folder = dir.File("P");
    ASSERT_NO_FATAL_FAILURE(WriteProgramImage(folder));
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

// The progress of a download and the box that ends one that did not go
// through (refused by the PLC, or cancelled) open centred over the window
// they belong to, at positions of their own: left to the window manager, a
// dialog without a caption bar and its boxes landed in the screen's corner.
TEST_F(DialogsTest, TheProgressAndTheBoxThatEndsItOpenOverTheirWindow)
{
    const std::string folder = dir.File("P");
    ASSERT_NO_FATAL_FAILURE(WriteProgramImage(folder));
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    struct structCase {
        const char* name;
        bool bCancel;
        const char* said;
    } cases[] = {{"refused", false, "下载失败"}, {"cancelled", true, "下载已取消"}};
    for (const structCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.bCancel) {
            plc->SetHandler({}); // the PLC says nothing
        } else {
            responder.Define(93, {.bReceivesData = true, .nEndStatus = 52});
            responder.Define(96, {.bReceivesData = true});
        }
        QWidget main;
        main.setGeometry(area.left() + area.width() / 8, area.top() + area.height() / 8, area.width() * 3 / 4,
                         area.height() * 3 / 4);
        main.show();
        platform::CQtPrompter boxes(&main);
        platform::g_fSetPrompter(&boxes);
        structTransferChoice choice{.nCmd = 93, .bProgram = 1};
        CTransferProgress progress(choice, folder);
        CProgressDlg dialog(progress, &main);
        QRect progressAt, boxAt;
        QWidget* owner = nullptr;
        bool boxOwn = false, clicked = false;
        QString said;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal == &dialog && dialog.isVisible() && c.bCancel && !clicked) {
                // Clicked from the event loop: the box it brings runs a loop of its own, which this tick would hold up.
                clicked = true;
                QTimer::singleShot(0, &dialog, [&dialog] { g_fClickThroughWindow(dialog.CancelButton()); });
            } else if (auto* box = qobject_cast<QMessageBox*>(modal); box && box->isVisible()) {
                // The progress is still open behind the box that ends it.
                progressAt = dialog.frameGeometry();
                boxAt = box->frameGeometry();
                boxOwn = box->testAttribute(Qt::WA_Moved);
                owner = box->parentWidget();
                said = box->text();
                watch.stop();
                box->accept();
            }
        });
        watch.start(20);
        EXPECT_EQ(dialog.exec(), k_nIDCANCEL);
        platform::g_fSetPrompter(&prompter);
        EXPECT_TRUE(said.startsWith(QString::fromUtf8(c.said))) << said.toStdString();
        EXPECT_TRUE(dialog.testAttribute(Qt::WA_Moved));
        EXPECT_EQ(progressAt.center(), main.frameGeometry().center());
        EXPECT_EQ(owner, &dialog);
        EXPECT_TRUE(boxOwn);
        EXPECT_EQ(boxAt.center(), main.frameGeometry().center());
    }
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
