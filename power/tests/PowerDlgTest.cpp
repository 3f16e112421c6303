// The power tool's window on the offscreen platform.
#include "defs/AmpcapLexer.h"
#include "power/PowerDlg.h"
#include "power/PowerTable.h"
#include "platform/qt/WindowFit.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct CReaderRelease {
    // unique_ptr calls its deleter only for a non-null pointer, so a table that failed to load
    // needs no null test here.
    void operator()(IAmpcapLexer* reader) const { reader->ReleaseLexer(); }
};

// Members are built in this order and destroyed in reverse: the reader outlives the budget made
// from it, and the budget outlives the dialog, which keeps a reference to it.
class PowerDlgTest : public ::testing::Test {
protected:
    std::unique_ptr<IAmpcapLexer, CReaderRelease> reader{g_fCreatePowerTableReader(false)};
    CPowerBudget budget{reader.get()};
    CPowerDlg dialog{budget, g_fPowerTexts(false)};
    // Setting the item's text makes the table emit its change signals, as a finished edit does.
    void SetModule(int row, const char* code) { dialog.Grid()->item(row, 1)->setText(QString::fromUtf8(code)); }
    // Reads the label's dynamic property instead of its colour; a property that was never set also
    // reads as false.
    bool Over(int quantity) const { return dialog.ResultImage(static_cast<CPowerBudget::EnumQuantity>(quantity))->property("over").toBool(); }
};

} // namespace

TEST_F(PowerDlgTest, ModulesPlacedInTheGridShowTheirCurrentsAndTheResults)
{
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("电源容量核算"));
    EXPECT_EQ(dialog.Grid()->horizontalHeaderItem(5)->text(), QString::fromUtf8("有源/无源"));
    EXPECT_EQ(dialog.Grid()->item(31, 0)->text(), "31");
    ASSERT_EQ(dialog.SeriesBox()->count(), 3);
    dialog.SeriesBox()->setCurrentText(QString::fromUtf8("QX320系列"));
    EXPECT_EQ(dialog.MainBox()->count(), 2);
    // isHidden reads the label's own state, so it works although this test never opens the dialog;
    // isVisible would stay false throughout.
    EXPECT_TRUE(dialog.ResultImage(CPowerBudget::QUANTITY_5V)->isHidden());
    dialog.MainBox()->setCurrentText("3123KJ");
    EXPECT_FALSE(dialog.ResultImage(CPowerBudget::QUANTITY_5V)->isHidden());
    // Ten modules at 50 mA draw 500 mA: within the 750 of the 5 V line (index 0), over the 460 of
    // COM (index 2).
    for (int row = 0; row < 10; ++row)
        SetModule(row, "1919PA");
    EXPECT_EQ(dialog.Grid()->item(0, 2)->text(), "50");
    EXPECT_EQ(dialog.Grid()->item(0, 5)->text(), QString::fromUtf8("无源"));
    EXPECT_FALSE(Over(0));
    EXPECT_TRUE(Over(2));
    SetModule(10, "2727PD");
    // A self-powered module's supply is shown as a negative current.
    EXPECT_EQ(dialog.Grid()->item(10, 2)->text(), "-880");
    EXPECT_EQ(dialog.Grid()->item(10, 5)->text(), QString::fromUtf8("有源"));
    // Only the module column is edited.
    EXPECT_FALSE(dialog.Grid()->item(0, 2)->flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(dialog.Grid()->item(0, 1)->flags() & Qt::ItemIsEditable);
}

TEST_F(PowerDlgTest, DeleteEmptiesTheModuleCellAndAnotherSeriesEmptiesTheGrid)
{
    dialog.SeriesBox()->setCurrentText(QString::fromUtf8("QX310系列"));
    dialog.MainBox()->setCurrentText("2117KJ");
    // Six modules at 50 mA draw 300 mA on 24 V, over the 260 of this main module; with one
    // deleted, 250 mA fits again.
    for (int row = 0; row < 6; ++row)
        SetModule(row, "1919PA");
    ASSERT_TRUE(Over(1));
    dialog.show();
    // The current cell tells which address Delete empties, so it is set before the key is sent.
    dialog.Grid()->setCurrentCell(5, 1);
    QTest::keyClick(dialog.Grid(), Qt::Key_Delete);
    EXPECT_EQ(dialog.Grid()->item(5, 1)->text(), "");
    EXPECT_EQ(dialog.Grid()->item(5, 2)->text(), "");
    EXPECT_FALSE(Over(1));
    dialog.SeriesBox()->setCurrentText(QString::fromUtf8("QX320系列"));
    EXPECT_EQ(dialog.Grid()->item(0, 1)->text(), "");
    EXPECT_EQ(dialog.Grid()->item(0, 2)->text(), "");
    EXPECT_TRUE(dialog.ResultImage(CPowerBudget::QUANTITY_5V)->isHidden());
}

// The window opens showing every column of the module table with its whole
// title, and the module column takes the series' longest module name.
TEST_F(PowerDlgTest, TheWindowOpensShowingEveryColumnAndTheModuleNames)
{
    // Installed before show, so that the fitter is in place when the window opens.
    g_fInstallWindowFitter(QCoreApplication::instance());
    dialog.show();
    // Lets pending show and layout events run before any width is measured.
    QApplication::processEvents();
    QTableWidget* grid = dialog.Grid();
    for (int c = 0; c < grid->columnCount(); ++c)
        EXPECT_GE(grid->columnWidth(c), grid->horizontalHeader()->sectionSizeHint(c)) << c;
    EXPECT_GE(grid->width(), g_fFullTableWidth(grid));
    dialog.SeriesBox()->setCurrentText(QString::fromUtf8("QX320系列"));
    // A scratch combo box with an empty entry and the series' codes gives the width needed under
    // the current font and style, so no pixel count is fixed here.
    QComboBox names;
    names.addItem(QString());
    for (const std::string& code : budget.ExtendModules()) names.addItem(QString::fromStdString(code));
    EXPECT_GE(grid->columnWidth(1), names.sizeHint().width());
    // The grid must have grown along with its module column, or the last columns would be cut off.
    EXPECT_GE(grid->width(), g_fFullTableWidth(grid));
}

// The IDE starts "Power" from its own folder without arguments: the program
// is there, starts, and stays up showing its window until it is closed.
TEST(PowerProgram, StartsFromTheProgramFolderAndShowsItsWindow)
{
    const std::string program = std::string(TARVIK_BIN_DIR) + "/Power";
    ASSERT_EQ(::access(program.c_str(), X_OK), 0) << program;
    char* argv[] = {const_cast<char*>("Power"), nullptr};
    pid_t pid = -1;
    // The child inherits this process's environment, including the QT_QPA_PLATFORM that main sets,
    // so it needs no display either.
    ASSERT_EQ(::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ), 0);
    bool exited = false;
    // Polls for about a second, 20 times 50 ms. With WNOHANG, waitpid returns 0 while the child
    // runs and its pid once it has ended.
    for (int i = 0; i < 20 && !exited; ++i) {
        QTest::qWait(50);
        int status = 0;
        exited = ::waitpid(pid, &status, WNOHANG) == pid;
    }
    EXPECT_FALSE(exited) << "the tool ended by itself";
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
}

int main(int argc, char** argv)
{
    // Must precede QApplication, which loads the platform plugin when constructed; a platform
    // chosen by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
