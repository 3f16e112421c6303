// The element value dialog's widgets over its logic (offscreen).
#include "online/DebugSet.h"

#include "platform/Prompter.h"
#include "platform/qt/WindowFit.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QTableWidget>
#include <gtest/gtest.h>

#include <cstdlib>

TEST(DebugSetDialogTest, TheGridShowsTheRowsAndOKChecksThem)
{
    platform::CScriptedPrompter prompter;
    platform::g_fSetPrompter(&prompter);
    CForceTable forces;
    CSoftAddrMap selection;
    selection.AddElem({"M0", "ON", softaddr::kBool});
    selection.AddElem({"D1", "3", softaddr::kWord});
    CDebugSet dialog(CDebugSetLogic::MODE_WRITE, &selection, forces, nullptr, 0);
    std::vector<std::unique_ptr<CSoftAddrMap>> sent;
    dialog.Logic().SetSender([&](int, std::unique_ptr<CSoftAddrMap> map) { sent.push_back(std::move(map)); });
    QTableWidget* grid = dialog.Grid();
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("元件值写入"));
    EXPECT_TRUE(grid->isColumnHidden(0));
    EXPECT_EQ(grid->item(0, 1)->text(), "M0");
    auto* combo = qobject_cast<QComboBox*>(grid->cellWidget(0, 3));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->currentText(), "OFF");
    grid->item(1, 3)->setText("65536");
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Rejected); // still open
    EXPECT_EQ(prompter.MessageTexts(), (std::vector<std::string>{"第2行：请输入0~65535之间的整数"}));
    EXPECT_EQ(grid->currentRow(), 1);
    EXPECT_TRUE(sent.empty());

    grid->item(1, 3)->setText("65535");
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->Lookup(CSoftAddrMap::MakeKey(softaddr::kBool, "M0"))->strValue, "OFF");
    EXPECT_EQ(sent[0]->Lookup(CSoftAddrMap::MakeKey(softaddr::kWord, "D1"))->strValue, "65535");
    platform::g_fSetPrompter(nullptr);
}

// The dialog opens showing each column whole: the titles, the names, the types and the values.
TEST(DebugSetDialogTest, EveryColumnShowsItsTitleAndItsValuesWhole)
{
    g_fInstallWindowFitter(QCoreApplication::instance());
    CForceTable forces;
    CSoftAddrMap selection;
    selection.AddElem({"M0", "ON", softaddr::kBool});
    selection.AddElem({"D100", "-3.4028235E+38", softaddr::kReal});
    selection.AddElem({"D200", "2147483647", softaddr::kDWord});
    for (int mode : {CDebugSetLogic::MODE_WRITE, CDebugSetLogic::MODE_FORCE}) {
        SCOPED_TRACE(mode);
        CDebugSet dialog(mode, &selection, forces, nullptr, 0);
        dialog.show();
        QApplication::processEvents();
        QTableWidget* grid = dialog.Grid();
        for (int c = 0; c < grid->columnCount(); ++c) {
            if (grid->isColumnHidden(c)) continue;
            SCOPED_TRACE(c);
            EXPECT_GE(grid->columnWidth(c), grid->horizontalHeader()->sectionSizeHint(c));
            for (int r = 0; r < grid->rowCount(); ++r) {
                const int content = grid->cellWidget(r, c) ? grid->cellWidget(r, c)->sizeHint().width()
                                    : grid->item(r, c) ? grid->fontMetrics().horizontalAdvance(grid->item(r, c)->text())
                                                       : 0;
                EXPECT_GE(grid->columnWidth(c), content) << r;
            }
        }
        EXPECT_GE(grid->width(), g_fFullTableWidth(grid));
    }
}

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
