// The interrupt event chooser's dialog offscreen: held events and partners
// left out, a click chooses, empty space gives -1, header clicks turn round.

#include "defs/XHWLexer.h"
#include "docview/IntEventChooserHook.h"
#include "sysblock/IntListSetDlg.h"
#include "sysblock/SysBlockRegistration.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

TEST(IntListSetDlg, ChoosesAFreeEvent)
{
    CXHWLexer* lexer = new CXHWLexer;
    ASSERT_EQ(lexer->CreateDocument(), 1);
    std::string xml = "<HARDWAREDEF><IntTable>";
    for (int id = 0; id < 18; ++id)
        xml += "<Int id=\"" + std::to_string(id) + "\"><InUse>1</InUse><Priority>0</Priority><Description>e" +
               std::to_string(id) + "</Description></Int>";
    ASSERT_EQ(lexer->LoadXML(xml + "</IntTable></HARDWAREDEF>"), 1);
    {
        CIntListSetDlg dialog(QStringLiteral("INT_B"), lexer, false, {{"INT_A", 3}}, 5);
        dialog.resize(600, 900);
        dialog.show();
        QTreeWidget* free = dialog.List(CIntListSet::LIST_FREE);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("INT_B"));
        EXPECT_EQ(dialog.CurrentEdit()->text(), QStringLiteral("5"));
        ASSERT_EQ(free->topLevelItemCount(), 18 - 2 + 1);
        EXPECT_EQ(free->topLevelItem(0)->text(1), QStringLiteral("未设置"));
        EXPECT_EQ(dialog.List(CIntListSet::LIST_ASSIGNED)->topLevelItem(0)->text(0), QStringLiteral("INT_A"));
        for (int i = 0; i < free->topLevelItemCount(); ++i) {
            EXPECT_NE(free->topLevelItem(i)->text(0), QStringLiteral("3"));
            EXPECT_NE(free->topLevelItem(i)->text(0), QStringLiteral("13"));
        }
        const QRect third = free->visualItemRect(free->topLevelItem(2));
        QTest::mouseClick(free->viewport(), Qt::LeftButton, {}, third.center());
        EXPECT_EQ(dialog.Current(), 1);
        EXPECT_EQ(dialog.CurrentEdit()->text(), QStringLiteral("1"));
        QTest::mouseClick(free->viewport(), Qt::LeftButton, {}, QPoint(5, free->viewport()->height() - 3));
        EXPECT_EQ(dialog.Current(), -1);

        const QRect first = free->header()->rect();
        QTest::mouseClick(free->header()->viewport(), Qt::LeftButton, {}, QPoint(5, first.height() / 2));
        EXPECT_EQ(free->topLevelItem(0)->text(0), QStringLiteral("17"));
        QTest::mouseClick(free->header()->viewport(), Qt::LeftButton, {}, QPoint(5, first.height() / 2));
        EXPECT_EQ(free->topLevelItem(0)->text(0), QStringLiteral("-1"));
    }
    lexer->ReleaseLexer();
}

TEST(IntListSetDlg, TheRegisteredChooserAnswersThePropertiesDialog)
{
    g_fRegisterSystemBlockSheet();
    ASSERT_TRUE(g_fHasIntEventChooser());
    int event = 4;
    // Without a model the lists are empty: OK keeps the number.
    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<CIntListSetDlg*>(QApplication::activeModalWidget()))
            dialog->accept();
    });
    EXPECT_TRUE(g_fChooseIntEvent("INT_1", nullptr, {{"INT_1", 4}}, event));
    EXPECT_EQ(event, 4);
    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<CIntListSetDlg*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    EXPECT_FALSE(g_fChooseIntEvent("INT_1", nullptr, {}, event));
    g_fSetIntEventChooser({});
    EXPECT_FALSE(g_fChooseIntEvent("INT_1", nullptr, {}, event));
}
