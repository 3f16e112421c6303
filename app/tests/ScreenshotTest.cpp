#include "GuiTestSupport.h"

#include "ReferenceImage.h"

#include "app/OutputBar.h"
#include "platform/Registry.h"

#include <QDir>
#include <QDockWidget>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>

namespace {

// Every character of the text has a glyph in the font (no empty boxes).
bool rendersAll(const QFont& font, const QString& text)
{
    QFontMetrics metrics(font);
    for (QChar c : text)
        if (!c.isSpace() && !metrics.inFont(c)) return false;
    return true;
}

TEST(Screenshot, MainWindowAt1280x800WithChineseCaptions)
{
    // The layout of a first start, whatever an earlier test of this run left.
    platform::CRegistry::CurrentUser().DeleteKey(CMainFrame::k_strWorkspaceKey);
    CStartedApp started;
    CMainFrame* frame = started.Frame();
    ASSERT_NE(frame, nullptr);
    frame->resize(1280, 800);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    QApplication::processEvents();

    // The UI font has the Chinese glyphs of the captions.
    const QFont font = QApplication::font();
    EXPECT_TRUE(QFontInfo(font).family().contains("WenQuanYi")) << QFontInfo(font).family().toStdString();
    QStringList captions = {frame->WorkspaceBar()->windowTitle(), frame->InstructionBar()->windowTitle(),
                            frame->OutputBar()->windowTitle()};
    for (QAction* menu : frame->menuBar()->actions()) captions << menu->text();
    for (QToolBar* bar : frame->ToolBars()) captions << bar->windowTitle();
    for (const QString& caption : captions) EXPECT_TRUE(rendersAll(font, caption)) << caption.toStdString();

    const QImage shot = frame->grab().toImage();
    EXPECT_EQ(shot.size(), QSize(1280, 800));
    const QString folder = QString(TARVIK_BUILD_DIR) + "/screenshots";
    QDir().mkpath(folder);
    const QString path = folder + "/main-window.png";
    ASSERT_TRUE(shot.save(path, "PNG"));

    // The project pane's caption is drawn: its title bar holds dark text pixels.
    QDockWidget* pane = frame->WorkspaceBar();
    const QPoint origin = pane->mapTo(frame, QPoint(0, 0));
    const QImage title = shot.copy(QRect(origin, QSize(pane->width(), 20)));
    int dark = 0;
    for (int y = 0; y < title.height(); ++y)
        for (int x = 0; x < title.width(); ++x) dark += qGray(title.pixel(x, y)) < 110;
    EXPECT_GT(dark, 20);

    // The whole window as it was drawn when last looked at: bars, panes, captions, icons.
    EXPECT_TRUE(g_fMatchesReference(shot, QString(TARVIK_APP_TEST_DATA) + "/main-window.png",
                                    folder + "/main-window-mismatch"));
}

} // namespace
