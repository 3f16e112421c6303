// The Modbus link page offscreen: the grid in the sheet, a double click on
// "设置—>" opening the lines, and OK or Cancel there.

#include "commcfg/modbuslink/MODMOVLinkPageView.h"
#include "commcfg/modbuslink/MOVLINKDlg.h"
#include "commcfg/modbuslink/ModbusLinkRegistration.h"
#include "docview/tests/FakeEditorHost.h"
#include "model/DCenter.h"
#include "sysblock/SBSet.h"
#include "platform/qt/WindowFit.h"
#include "tables/gridview/GridTableWidget.h"

#include <QApplication>
#include <QHeaderView>
#include <QScreen>
#include <QTabWidget>

#include <gtest/gtest.h>

TEST(ModbusLinkView, LinesReachTheInstructionOnlyOnTheDialogsOk)
{
    g_fRegisterModbusLinkPage();
    CDCenter centre;
    structModCharacter f{};
    f.SupportMODLINK = 1;
    centre.SetModCharacter(f);
    CFakeEditorHost host;
    host.pDataCenter = &centre;
    CFakeEditorHost::CInstalled installed(host);
    CSBSet sheet(centre, 0, true);
    CMODMOVLinkPageView* view = nullptr;
    CMODMOVLinkPage* page = nullptr;
    for (int tab = 0; tab < sheet.Tabs()->count(); ++tab)
        if (sheet.Tabs()->tabText(tab) == QStringLiteral("MODBUS便捷指令")) {
            sheet.Tabs()->setCurrentIndex(tab);
            view = dynamic_cast<CMODMOVLinkPageView*>(sheet.View(tab));
            page = dynamic_cast<CMODMOVLinkPage*>(&sheet.Sheet().Page(tab));
        }
    ASSERT_TRUE(view && page);
    EXPECT_EQ(view->Grid()->model()->rowCount(), 32); // rows "0" to "31" below the header
    page->Table().OnAfterEdit(1, CMODMOVLinkPage::COL_KIND, "MODLINK");
    for (bool ok : {false, true}) {
        view->fnRunDialog = [ok](QDialog& dialog) {
            auto& lines = dynamic_cast<CMOVLINKDlg&>(dialog);
            EXPECT_EQ(lines.windowTitle(), QStringLiteral("MODLINK"));
            lines.Logic().Table().OnAfterEdit(1, 2, ok ? "17" : "9");
            ok ? dialog.accept() : dialog.reject();
            return dialog.result();
        };
        // A double click on row "0"'s "设置—>".
        emit view->Grid()->doubleClicked(view->Grid()->model()->index(0, CMODMOVLinkPage::COL_SETTINGS - 1));
    }
    ASSERT_TRUE(sheet.OnOK());
    std::string bytes;
    ASSERT_TRUE(centre.GetSysBlockInfoPtr()->GetRecord(k_strModbusInstRecord, bytes));
    CMODBUSInstMap stored;
    ASSERT_TRUE(g_fReadModbusInst(bytes, stored));
    EXPECT_EQ(stored.at(0).ModLines.at(0).byStation, 17);
}

// The lines dialog opens at a size that shows every column and its whole title.
TEST(ModbusLinkView, TheLinesDialogOpensShowingEveryColumnAndTitle)
{
    g_fInstallWindowFitter(QCoreApplication::instance());
    CMODBUSInstItem item;
    item.byKind = CMODBUSInstItem::k_nMODLINK;
    CMOVLINKDlg dialog(item, nullptr);
    dialog.show();
    QApplication::processEvents();
    CGridTableWidget* grid = dialog.findChild<CGridTableWidget*>();
    ASSERT_NE(grid, nullptr);
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        if (!grid->isColumnHidden(c)) {
            EXPECT_GE(grid->columnWidth(c), grid->horizontalHeader()->sectionSizeHint(c))
                << grid->model()->headerData(c, Qt::Horizontal).toString().toStdString();
        }
    const int screen = QGuiApplication::primaryScreen()->availableGeometry().width();
    EXPECT_GE(grid->width(), std::min(g_fFullTableWidth(grid), screen * 9 / 10 - 60));
}
