// The help window over a small help folder: the index follows what is typed
// and opens a page, a keyword the index lacks leaves the index at the
// nearest entry, the contents and the search open pages, back and forward
// walk the pages seen, and no link leads out of the folder.

#include "help/viewer/HelpViewer.h"

#include "TestTempDir.h"

#include "help/HelpContexts.h"
#include "model/StringTable.h"
#include "platform/AtomicFile.h"
#include "platform/Registry.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

class HelpViewerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CHelpCatalogue catalogue;
        std::string error;
        auto page = [&](const char* file, const char* title, int depth, const std::string& body) {
            ASSERT_TRUE(catalogue.AddPage(file, title, depth, error)) << error;
            ASSERT_TRUE(platform::g_fWriteFileAtomic(dir.File(file), "<html><body><h1>" + std::string(title) + "</h1>" + body +
                                                                           "</body></html>"));
        };
        page("index.html", "帮助", 0, "<p><a href=\"MOV.html\">MOV</a> <a href=\"http://example.com/x.html\">外部</a></p>");
        page("instructions.html", "指令", 0, "<p>指令的分组。</p>");
        page("MOV.html", "MOV 字传送", 1, "<p>把源数据复制到目标。</p>");
        page("TON.html", "TON 通电延时定时器", 1, "<p>定时器开始计时。</p>");
        ASSERT_TRUE(catalogue.AddPage("missing.html", "没有文件的页面", 0, error));
        ASSERT_TRUE(catalogue.AddKeyword("MOV", "MOV.html", error));
        ASSERT_TRUE(catalogue.AddKeyword("TON", "TON.html", error));
        ASSERT_TRUE(catalogue.AddKeyword("指令", "instructions.html", error));
        ASSERT_TRUE(catalogue.AddKeyword("XXX", "missing.html", error));
        ASSERT_TRUE(catalogue.AddContext(0x200CF, "TON.html", error));
        // The system block's topic, and one page with a topic of its own.
        ASSERT_TRUE(catalogue.AddContext(help::k_nSystemBlockContext, "instructions.html", error));
        ASSERT_TRUE(catalogue.AddContext(help::g_fSystemBlockPageContext(63354), "MOV.html", error));
        ASSERT_TRUE(platform::g_fWriteFileAtomic(dir.File(CHelpCatalogue::k_strIndexFile), catalogue.Serialize()));
        ASSERT_TRUE(viewer.Open(dir.Path())) << viewer.LastError();
    }
    void TearDown() override { viewer.close(); }
    QString shown() const { return viewer.Browser()->toPlainText(); }

    CTestTempDir dir;
    CHelpViewer viewer;
};

TEST_F(HelpViewerTest, AKeywordOpensItsPageWithTheIndexAtIt)
{
    EXPECT_TRUE(viewer.ShowKeyword("mov"));
    EXPECT_TRUE(viewer.isVisible());
    EXPECT_EQ(viewer.Tabs()->currentIndex(), CHelpViewer::k_nIndexTab);
    EXPECT_EQ(viewer.IndexEdit()->text(), "mov");
    ASSERT_NE(viewer.IndexList()->currentItem(), nullptr);
    EXPECT_EQ(viewer.IndexList()->currentItem()->text(), "MOV");
    EXPECT_EQ(viewer.CurrentPage(), "MOV.html");
    EXPECT_TRUE(shown().contains("把源数据复制到目标"));
}

TEST_F(HelpViewerTest, AKeywordTheIndexLacksShowsTheIndexAtTheNearestEntry)
{
    ASSERT_TRUE(viewer.ShowKeyword("TON"));
    EXPECT_FALSE(viewer.ShowKeyword("MOVE"));
    EXPECT_EQ(viewer.Tabs()->currentIndex(), CHelpViewer::k_nIndexTab);
    ASSERT_NE(viewer.IndexList()->currentItem(), nullptr);
    EXPECT_EQ(viewer.IndexList()->currentItem()->text(), "TON"); // MOVE sorts between MOV and TON
    EXPECT_EQ(viewer.CurrentPage(), "index.html");              // the start page beside the index
}

TEST_F(HelpViewerTest, TypingInTheIndexFindsTheEntryAndEnterOpensIt)
{
    viewer.ShowContents();
    viewer.Tabs()->setCurrentIndex(CHelpViewer::k_nIndexTab);
    viewer.IndexEdit()->setFocus();
    QTest::keyClicks(viewer.IndexEdit(), "to");
    ASSERT_NE(viewer.IndexList()->currentItem(), nullptr);
    EXPECT_EQ(viewer.IndexList()->currentItem()->text(), "TON");
    QTest::keyClick(viewer.IndexEdit(), Qt::Key_Return);
    EXPECT_EQ(viewer.CurrentPage(), "TON.html");
    // A double click on another entry opens that one.
    QListWidgetItem* mov = viewer.IndexList()->item(0);
    ASSERT_EQ(mov->text(), "MOV");
    const QRect rect = viewer.IndexList()->visualItemRect(mov);
    QTest::mouseClick(viewer.IndexList()->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(viewer.IndexList()->viewport(), Qt::LeftButton, {}, rect.center());
    EXPECT_EQ(viewer.CurrentPage(), "MOV.html");
}

TEST_F(HelpViewerTest, TheContentsShowTheTreeAndOpenAPageOnAClick)
{
    viewer.ShowContents();
    EXPECT_EQ(viewer.Tabs()->currentIndex(), CHelpViewer::k_nContentsTab);
    EXPECT_EQ(viewer.CurrentPage(), "index.html");
    QTreeWidget* tree = viewer.ContentsTree();
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    QTreeWidgetItem* instructions = tree->topLevelItem(1);
    ASSERT_EQ(instructions->childCount(), 2);
    tree->expandItem(instructions);
    QApplication::processEvents();
    const QRect rect = tree->visualItemRect(instructions->child(1));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, rect.center());
    EXPECT_EQ(viewer.CurrentPage(), "TON.html");
}

TEST_F(HelpViewerTest, AContextOpensItsTopicAndAnUnknownOneTheStartPage)
{
    viewer.ShowContext(0x200CF);
    EXPECT_EQ(viewer.Tabs()->currentIndex(), CHelpViewer::k_nContentsTab);
    EXPECT_EQ(viewer.CurrentPage(), "TON.html");
    // The contents follow the page shown.
    ASSERT_NE(viewer.ContentsTree()->currentItem(), nullptr);
    EXPECT_EQ(viewer.ContentsTree()->currentItem()->text(0), "TON 通电延时定时器");
    viewer.ShowContext(0x12345);
    EXPECT_EQ(viewer.CurrentPage(), "index.html");
}

TEST_F(HelpViewerTest, BackAndForwardWalkThePagesSeen)
{
    viewer.ShowContents();
    viewer.ShowKeyword("MOV");
    viewer.ShowKeyword("TON");
    EXPECT_FALSE(viewer.ForwardAction()->isEnabled());
    ASSERT_TRUE(viewer.BackAction()->isEnabled());
    viewer.BackAction()->trigger();
    EXPECT_EQ(viewer.CurrentPage(), "MOV.html");
    viewer.BackAction()->trigger();
    EXPECT_EQ(viewer.CurrentPage(), "index.html");
    EXPECT_FALSE(viewer.BackAction()->isEnabled());
    ASSERT_TRUE(viewer.ForwardAction()->isEnabled());
    viewer.ForwardAction()->trigger();
    EXPECT_EQ(viewer.CurrentPage(), "MOV.html");
    viewer.HomeAction()->trigger();
    EXPECT_EQ(viewer.CurrentPage(), "index.html");
}

TEST_F(HelpViewerTest, TheSearchListsThePagesWithTheWordsAndOpensOne)
{
    viewer.ShowContents();
    viewer.Tabs()->setCurrentIndex(CHelpViewer::k_nSearchTab);
    viewer.SearchEdit()->setFocus();
    QTest::keyClicks(viewer.SearchEdit(), "TON");
    QTest::mouseClick(viewer.SearchButton(), Qt::LeftButton);
    ASSERT_EQ(viewer.SearchResults()->count(), 1);
    QListWidgetItem* hit = viewer.SearchResults()->item(0);
    EXPECT_EQ(hit->text(), "TON 通电延时定时器");
    QTest::mouseClick(viewer.SearchResults()->viewport(), Qt::LeftButton, {},
                      viewer.SearchResults()->visualItemRect(hit).center());
    EXPECT_EQ(viewer.CurrentPage(), "TON.html");

    viewer.SearchEdit()->clear();
    viewer.SearchEdit()->setText(QString::fromUtf8("没有这个词"));
    QTest::keyClick(viewer.SearchEdit(), Qt::Key_Return);
    ASSERT_EQ(viewer.SearchResults()->count(), 1);
    EXPECT_EQ(viewer.SearchResults()->item(0)->flags(), Qt::NoItemFlags);
}

TEST_F(HelpViewerTest, ASystemBlockPageWithoutATopicOfItsOwnShowsTheSystemBlocksTopic)
{
    viewer.ShowContext(help::g_fSystemBlockPageContext(63354));
    EXPECT_EQ(viewer.CurrentPage(), "MOV.html");
    viewer.ShowContext(help::g_fSystemBlockPageContext(63348));
    EXPECT_EQ(viewer.CurrentPage(), "instructions.html");
    viewer.ShowContext(help::k_nSystemBlockContext);
    EXPECT_EQ(viewer.CurrentPage(), "instructions.html");
    viewer.ShowContext(0x200D0); // no fallback: the start page
    EXPECT_EQ(viewer.CurrentPage(), "index.html");
}

TEST_F(HelpViewerTest, AnEmptySearchAsksForAWordInsteadOfFindingNothing)
{
    viewer.ShowContents();
    viewer.Tabs()->setCurrentIndex(CHelpViewer::k_nSearchTab);
    viewer.SearchEdit()->setFocus();
    for (const char* typed : {"", "   "}) {
        SCOPED_TRACE(std::string("typed: \"") + typed + "\"");
        viewer.SearchEdit()->clear();
        QTest::keyClicks(viewer.SearchEdit(), typed);
        QTest::keyClick(viewer.SearchEdit(), Qt::Key_Return);
        ASSERT_EQ(viewer.SearchResults()->count(), 1);
        const QListWidgetItem* said = viewer.SearchResults()->item(0);
        EXPECT_EQ(said->text(), QString::fromStdString(g_fLoadString(64455)));
        EXPECT_FALSE(said->text().contains(QString::fromUtf8("“”")));
        EXPECT_EQ(said->flags(), Qt::NoItemFlags);
    }
}

// The window's place, kept in a registry of the test's own.
class HelpWindowPlaceTest : public HelpViewerTest {
protected:
    void SetUp() override
    {
        HelpViewerTest::SetUp();
        viewer.SetPlaceStore(&registry);
    }
    static QRect area() { return QGuiApplication::primaryScreen()->availableGeometry(); }
    platform::CRegistry registry{dir.File("registry.txt")};
};

TEST_F(HelpWindowPlaceTest, TheWindowOpensWhollyOnItsScreen)
{
    viewer.ShowContents();
    EXPECT_TRUE(area().contains(viewer.frameGeometry())) << viewer.frameGeometry().height() << " " << area().height();
    // A window made larger than the screen comes back shrunk to it.
    viewer.close();
    viewer.setGeometry(QRect(area().topLeft(), area().size() + QSize(300, 200)));
    viewer.ShowContents();
    EXPECT_TRUE(area().contains(viewer.frameGeometry()));
}

TEST_F(HelpWindowPlaceTest, TheWindowOpensWhereTheUserLeftItInTheLastRun)
{
    viewer.ShowContents();
    const QRect left = QRect(area().topLeft() + QPoint(40, 30), QSize(420, 320));
    viewer.setGeometry(left);
    viewer.close();
    // The next run's window.
    CHelpViewer next;
    next.SetPlaceStore(&registry);
    ASSERT_TRUE(next.Open(dir.Path()));
    next.ShowKeyword("TON");
    EXPECT_EQ(next.geometry(), left);
    // Left beyond the screen (a screen since taken away): back on it.
    next.move(area().bottomRight() + QPoint(500, 500));
    next.close();
    CHelpViewer third;
    third.SetPlaceStore(&registry);
    ASSERT_TRUE(third.Open(dir.Path()));
    third.ShowContents();
    EXPECT_TRUE(area().contains(third.frameGeometry()));
    third.close();
    next.close();
}

TEST_F(HelpViewerTest, LinksOutOfTheHelpAreNotFollowedAndAMissingPageIsSaid)
{
    viewer.ShowContents();
    emit viewer.Browser()->anchorClicked(QUrl("MOV.html"));
    EXPECT_EQ(viewer.CurrentPage(), "MOV.html");
    emit viewer.Browser()->anchorClicked(QUrl("http://example.com/x.html"));
    EXPECT_EQ(viewer.CurrentPage(), "MOV.html");
    emit viewer.Browser()->anchorClicked(QUrl::fromLocalFile("/etc/passwd"));
    EXPECT_EQ(viewer.CurrentPage(), "MOV.html");
    emit viewer.Browser()->anchorClicked(QUrl("../MOV.html"));
    EXPECT_FALSE(shown().contains("把源数据复制到目标"));

    EXPECT_FALSE(viewer.ShowPage("missing.html"));
    EXPECT_TRUE(shown().contains("missing.html"));
}

TEST(HelpViewerOpen, AFolderWithoutHelpSaysSoInTheWindow)
{
    CTestTempDir dir;
    CHelpViewer viewer;
    EXPECT_FALSE(viewer.Open(dir.Path()));
    EXPECT_FALSE(viewer.IsOpen());
    EXPECT_NE(viewer.LastError().find("Tarvik.idx"), std::string::npos);
    EXPECT_TRUE(viewer.Browser()->toPlainText().contains("Tarvik.idx"));
    EXPECT_FALSE(viewer.ShowKeyword("MOV"));
    viewer.ShowContents();
    EXPECT_EQ(viewer.CurrentPage(), "");
    viewer.close();
}

} // namespace
