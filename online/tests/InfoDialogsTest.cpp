// The information dialogs show their models: groups and rows, the module
// list and the error grid, offscreen.
#include "FakeHWLexer.h"
#include "online/MDIInfoDlg.h"
#include "online/PLCErrInfoSet.h"
#include "online/PLCInfoSet.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTableWidget>
#include <QTreeWidget>

namespace {

// Finds the named row under the named group and returns its second column. A lookup that fails
// gives a marker text, so the comparison shows a readable mismatch instead of using a null item.
QString item(QTreeWidget* tree, const char* group, const char* name)
{
    for (int g = 0; g < tree->topLevelItemCount(); ++g) {
        QTreeWidgetItem* top = tree->topLevelItem(g);
        if (top->text(0) != QString::fromUtf8(group)) continue;
        for (int r = 0; r < top->childCount(); ++r)
            if (top->child(r)->text(0) == QString::fromUtf8(name)) return top->child(r)->text(1);
    }
    return "<missing>";
}

TEST(InfoDialogsTest, PLCInformationShowsGroupsAndModules)
{
    structPLCInfo info;
    info.wData[1] = 3120;
    info.wData[14] = 0x2831;
    CFakeHWLexer lexer;
    // Type 2 is what the model asks for when it reads the module word 0x2831.
    lexer.expTypes = {{2, "AO"}};
    CPLCInfoModel model(info, &lexer, "QX310KE");
    CPLCInfoSet dialog(model);
    EXPECT_EQ(item(dialog.PropertyList(), "版本", "版本号"), "3.120");
    EXPECT_EQ(item(dialog.PropertyList(), "版本", "CPU类型"), "QX310KE");
    EXPECT_TRUE(dialog.PropertyList()->topLevelItem(0)->isExpanded());
    ASSERT_EQ(dialog.ModuleList()->rowCount(), 1);
    EXPECT_EQ(dialog.ModuleList()->item(0, 1)->text(), "AO");
    EXPECT_EQ(dialog.ModuleList()->horizontalHeaderItem(5)->text(), QString::fromUtf8("模块状态"));
}

TEST(InfoDialogsTest, InverterAndErrorHistory)
{
    structMDIInfo info;
    // Four bits of 0xC009 are set, which gives the four rows expected in the third group.
    info.wData[6] = 0xC009;
    CMDIInfoDlg inverter{CMDIInfoModel(info, nullptr)};
    QTreeWidgetItem* state = inverter.PropertyList()->topLevelItem(2);
    ASSERT_EQ(state->childCount(), 4);
    EXPECT_EQ(state->child(3)->text(1), QString::fromUtf8("位置控制"));

    std::vector<uint16_t> words(100, 0);
    // Word 30 starts the record in slot 3, yet it must appear in the first grid row as number 1.
    words[30] = 1;
    words[31] = 0x180C;
    words[32] = 0x0F08;
    words[33] = 0x1E05;
    CPLCErrInfoSet history(CPLCErrHistory::BuildRows(words, nullptr));
    // The grid keeps ten rows even for one record; cells of the unused rows hold no item at all.
    EXPECT_EQ(history.Grid()->rowCount(), 10);
    EXPECT_EQ(history.Grid()->item(0, 0)->text(), "1");
    EXPECT_EQ(history.Grid()->item(0, 3)->text(), "2024-12-15  8:30:5");
    EXPECT_EQ(history.Grid()->horizontalHeaderItem(1)->text(), QString::fromUtf8("故障代码"));
    EXPECT_EQ(history.Grid()->item(1, 0), nullptr);
}

} // namespace

// The tests create widgets, which need a QApplication first, hence a main function of their own.
int main(int argc, char** argv)
{
    // Must come before the QApplication, which picks its platform when constructed. A value
    // already set in the environment is respected.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
