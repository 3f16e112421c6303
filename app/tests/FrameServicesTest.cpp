// The main frame's services with a started program and a new project.
#include "GuiTestSupport.h"

#include "app/ModemPane.h"
#include "app/PLCStatePane.h"
#include "docview/ChildFrame.h"
#include "docview/MDIDocBase.h"
#include "model/SimpleDatas.h"

#include <QComboBox>

namespace {

// The program is ended in TearDown, before the fixture's members are destroyed. Frame() relies on
// the check in SetUp, since a fatal failure there keeps the test body from running.
class FrameServicesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_started = g_fStartWithNewProject(m_dir.Path());
        ASSERT_NE(m_started, nullptr);
    }
    void TearDown() override { m_started.reset(); }
    CMainFrame* Frame() { return m_started->Frame(); }

    CTestTempDir m_dir;
    std::unique_ptr<CStartedApp> m_started;
};

TEST_F(FrameServicesTest, ZoomStoresTheScaleZoomsTheActiveDocumentAndSelectsItsBoxEntry)
{
    CMDIDocBase* document = Frame()->ActiveDocument();
    ASSERT_NE(document, nullptr);
    // Requests may have been counted before the test acts, so only the increase by one is checked.
    const int before = document->ZoomRequests();
    Frame()->Action(32879)->trigger(); // 175 %
    long zoom = 0;
    ASSERT_TRUE(CResourceCenter::m_pSimpleDatas->Get("nZoomScale", zoom));
    EXPECT_EQ(zoom, 175);
    // The box entries run parallel to the zoom commands that start at 32874: 32879 - 32874 gives
    // entry 5, and in the next test entry 3 belongs to 32877.
    EXPECT_EQ(Frame()->ZoomCombo()->currentIndex(), 5);
    EXPECT_EQ(document->ZoomRequests(), before + 1);
    Frame()->UpdateCommandUI();
    // The loop covers the neighbouring commands too, so a check mark left on a former scale would
    // be noticed.
    for (int id = 32874; id <= 32880; ++id) EXPECT_EQ(Frame()->Action(id)->isChecked(), id == 32879) << id;
}

TEST_F(FrameServicesTest, AChoiceInTheZoomBoxStoresTheScaleAndZoomsTheActiveLadder)
{
    CMDIDocBase* document = Frame()->ActiveDocument();
    ASSERT_NE(document, nullptr);
    Frame()->UpdateCommandUI();
    EXPECT_TRUE(Frame()->ZoomCombo()->isEnabled());  // a ladder view is active
    const int before = document->ZoomRequests();
    Frame()->ZoomCombo()->setCurrentIndex(3);
    // QComboBox emits activated() only for a user's choice, not for setCurrentIndex(), so the test
    // has to emit it itself.
    emit Frame()->ZoomCombo()->activated(3);
    long zoom = 0;
    ASSERT_TRUE(CResourceCenter::m_pSimpleDatas->Get("nZoomScale", zoom));
    EXPECT_EQ(125, zoom);
    EXPECT_EQ(before + 1, document->ZoomRequests());
    Frame()->UpdateCommandUI();
    for (int id = 32874; id <= 32880; ++id) EXPECT_EQ(Frame()->Action(id)->isChecked(), id == 32877) << id;
}

TEST_F(FrameServicesTest, TheTitleNamesTheProjectFile)
{
    Frame()->UpdateFrameTitle();
    const std::string path = m_started->App().GetProjectFilePath();
    // An empty path would let a title with empty brackets pass.
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(Frame()->windowTitle().toStdString(), "Tarvik - [" + path + "]");
}

TEST_F(FrameServicesTest, TheFrameIsTheOnlineOperationsFrame)
{
    // The frame is used through its interface here, as online code would see it, while the effects
    // are read from the frame itself.
    IOnlineFrame& online = *Frame();
    EXPECT_NE(online.CommTarget(), 0u);
    EXPECT_EQ(online.DataCenter(), m_started->App().GetDCenter());
    EXPECT_EQ(online.ProjectCenter(), m_started->App().GetProjCenter());
    online.SetPendingAction(4);
    EXPECT_TRUE(online.HasPendingAction());
    // The enabled state of an action is refreshed by this call, so it has to follow each change of
    // the pending action.
    Frame()->UpdateCommandUI();
    EXPECT_FALSE(Frame()->Action(32843)->isEnabled()) << "no PLC command while a job waits";
    online.SetPendingAction(0);
    Frame()->UpdateCommandUI();
    EXPECT_TRUE(Frame()->Action(32843)->isEnabled());
    // Results posted to the frame's target reach the handler of their message.
    int seen = 0;
    Frame()->SetCommMessageHandler(0x46A, [&](platform::WPARAM w, platform::LPARAM l) {
        seen += static_cast<int>(w + l);
        return platform::LRESULT(0);
    });
    // Post() only queues the message and ProcessPending() delivers it. The sum 2 + 3 = 5 shows
    // that both parameters arrived and that the handler ran just once.
    platform::CMessagePort::Instance().Post(online.CommTarget(), 0x46A, 2, 3);
    platform::CMessagePort::Instance().ProcessPending();
    EXPECT_EQ(seen, 5);
}

} // namespace

#include "online/ValidateCode.h"
#include "online/ValidateDlg.h"
#include "platform/Prompter.h"

#include <QLabel>
#include <QLineEdit>

#include <vector>

namespace {

TEST(ValidateDlg, AWrongCodeKeepsTheDialogOpenWithTheTypedText)
{
    platform::CScriptedPrompter prompter;
    platform::g_fSetPrompter(&prompter);
    int next = 0;
    // The source yields 7 first and 3 ever after, which makes the code 73. Had the failed attempt
    // drawn a new code, it would be 33 and the second "73" would be refused.
    const CValidateCode code([&next] { return next++ == 0 ? 7 : 3; });
    CValidateDlg dialog(code);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "验证");
    EXPECT_EQ(dialog.CodeLabel()->text().toStdString(), "73");
    dialog.show();
    // The trailing space alone makes the entry wrong, so the text is compared without trimming,
    // and the same space shows that the typed text is kept.
    dialog.CodeEdit()->setText("73 ");
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.CodeEdit()->text().toStdString(), "73 ");
    EXPECT_EQ(prompter.MessageTexts(), std::vector<std::string>{"验证码不正确，请重新输入验证码"});
    dialog.CodeEdit()->setText("73");
    dialog.accept();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The prompter is local to this test, so the global pointer must not outlast it.
    platform::g_fSetPrompter(nullptr);
}

} // namespace

TEST(PLCStatePane, DrawsTheRunOrStopLampBesideTheStateAndNothingWithoutAState)
{
    CPLCStatePane pane;
    pane.resize(70, 20);
    pane.setText("PLC运行中");
    // Renders the pane anew at each call and takes one point, 8 pixels in from the left at half
    // height, so it shows the property as last set.
    auto lampPixel = [&pane] {
        const QImage image = pane.grab().toImage();
        return QColor(image.pixel(pane.contentsRect().left() + 3 + 5, pane.contentsRect().top() + pane.contentsRect().height() / 2));
    };
    pane.setProperty("plcRunning", true);
    const QColor running = lampPixel();
    // Bounds instead of exact colours leave the shade open but keep the lamps apart: green above
    // 150 with red below 80, or the reverse.
    EXPECT_GT(running.green(), 150);
    EXPECT_LT(running.red(), 80);
    pane.setProperty("plcRunning", false);
    const QColor stopped = lampPixel();
    EXPECT_GT(stopped.red(), 150);
    EXPECT_LT(stopped.green(), 80);
    // Setting an invalid QVariant removes a dynamic property, which brings the pane back to having
    // no state. Equal red and green then rule out both lamps.
    pane.setProperty("plcRunning", QVariant());
    const QColor none = lampPixel();
    EXPECT_EQ(none.red(), none.green());
}

TEST(ModemPane, DrawsTheModemBeforeItsTextOnlyWhileTheLineIsUp)
{
    CModemPane pane;
    pane.resize(120, 20);
    pane.setText("MODEM已连接");
    const QRect area = pane.contentsRect();
    // The columns of the pane that hold ink, from its contents' left.
    auto inkColumns = [&pane, area] {
        const QImage image = pane.grab().toImage();
        // The background is sampled near the upper right corner, so the text must be short enough
        // to leave that spot free at a width of 120.
        const QColor background = image.pixel(area.right() - 1, area.top() + 1);
        std::vector<int> columns;
        // QRect::right() is itself the last column, so this loop leaves that column out, while the
        // rows run through bottom(). The break enters a column once, and the ascending order makes
        // front() the leftmost ink and back() the rightmost.
        for (int x = area.left(); x < area.right(); ++x)
            for (int y = area.top(); y <= area.bottom(); ++y)
                if (QColor(image.pixel(x, y)) != background) {
                    columns.push_back(x - area.left());
                    break;
                }
        return columns;
    };
    // The picture's lamp: 3 pixels in, centred on the pane's height.
    auto lampPixel = [&pane, area] {
        // With a contents height of 20 the point lies 6 pixels in and (20 - 10) / 2 + 6 = 11 rows
        // down.
        return QColor(pane.grab().toImage().pixel(area.left() + 3 + 3, area.top() + (area.height() - 10) / 2 + 6));
    };
    // Taken before the property is set, as the measure of the text without a picture; the shift of
    // the right end is judged against it.
    const std::vector<int> plain = inkColumns();
    ASSERT_FALSE(plain.empty());
    EXPECT_FALSE(lampPixel().green() > 150 && lampPixel().red() < 100);

    pane.setProperty("modemConnected", true);
    const QColor lit = lampPixel();
    EXPECT_GT(lit.green(), 150);
    EXPECT_LT(lit.red(), 100);
    const std::vector<int> withPicture = inkColumns();
    ASSERT_FALSE(withPicture.empty());
    EXPECT_EQ(withPicture.front(), 3);                   // the picture comes first
    EXPECT_GT(withPicture.back(), plain.back());         // the text follows it
    EXPECT_GE(withPicture.back() - plain.back(), 14);

    // The text has to be emptied as well, since the first measurement showed that it is drawn
    // without the picture too.
    pane.setText("");
    pane.setProperty("modemConnected", false);
    EXPECT_TRUE(inkColumns().empty()); // the line down: an empty pane
}
