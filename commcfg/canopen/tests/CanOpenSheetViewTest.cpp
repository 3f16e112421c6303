// The CANopen master sheet offscreen: opened from the CAN ports page's
// "主站设置" through its registration, its pages' controls over their logic,
// and the two dialogs.

#include "commcfg/can/CCPSPageView.h"
#include "commcfg/can/CanPortsRegistration.h"
#include "commcfg/canopen/CanGuardSetDlg.h"
#include "commcfg/canopen/CanMappageView.h"
#include "commcfg/canopen/CanNetWorkpageView.h"
#include "commcfg/canopen/CanOpenMasterSheetDlg.h"
#include "commcfg/canopen/CanOpenPagesRegistration.h"
#include "commcfg/canopen/CanPDOSetDlg.h"
#include "commcfg/canopen/CanSymPageView.h"
#include "commcfg/canopen/tests/CanOpenSheetViewFixture.h"
#include "tables/gridview/GridTableWidget.h"
#include "tests/support/ReferenceImage.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// The rows of a grid that stand highlighted (1 and up, as the grid counts them).
std::vector<int> highlighted(CGridTableWidget* grid)
{
    std::vector<int> rows;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        if (grid->selectionModel()->isRowSelected(r, QModelIndex())) rows.push_back(r + 1);
    return rows;
}

class CanOpenSheetView : public CanOpenSheetViewFixture {
protected:
    void SetUp() override
    {
        CanOpenSheetViewFixture::SetUp();
        g_fRegisterCanPortsPage();
        g_fRegisterCanOpenMasterSheet();
        structModCharacter f{};
        f.NumberOfCanPort = 1;
        f.CanHaveMaster = 1;
        centre.SetModCharacter(f);
    }
    structCanPortSetting Stored()
    {
        structCanPortSetting setting;
        std::string bytes;
        if (centre.GetSysBlockInfoPtr()->GetRecord(k_strCanPortsRecord, bytes)) g_fReadCanPorts(bytes, setting);
        return setting;
    }
};

TEST_F(CanOpenSheetView, TheMasterButtonOpensTheSheetAndOnlyAnAcceptedSheetIsKept)
{
    ASSERT_TRUE(centre.SaveGVTTable((folder / "project.gvt").string()));
    for (bool accept : {false, true}) {
        CSBSet set(centre, 0, true);
        auto* view = PageView<CCPSPageView>(set);
        ASSERT_TRUE(view);
        view->findChildren<QRadioButton*>()[3]->click();   // "CANopen主站" of port 0
        QPushButton* masterButton = nullptr;
        for (auto* b : view->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("主站设置") && b->isEnabled()) masterButton = b;
        ASSERT_TRUE(masterButton);
        g_fRunCanOpenMasterSheet() = [this, accept](QDialog& dialog) {
            auto& sheet = dynamic_cast<CCanOpenMasterSheetDlg&>(dialog);
            EXPECT_EQ(sheet.windowTitle(), QStringLiteral("CANopen配置"));
            EXPECT_EQ(sheet.Tabs()->tabText(0), QStringLiteral("网络"));
            QTreeWidget* tree = sheet.NetworkView()->Tree();
            QTreeWidgetItem* product = ProductItem(tree);
            EXPECT_TRUE(product);
            if (!product) return 0;
            tree->setCurrentItem(product);
            sheet.NetworkView()->Button(QStringLiteral("==>"))->click();
            emit tree->itemDoubleClicked(product, 0);
            EXPECT_EQ(sheet.Logic().Sheet().WorkingCopy().slaves.size(), 2u);
            sheet.NetworkView()->Baud()->setCurrentIndex(4);   // 125k
            sheet.NetworkView()->SyncPeriod()->setText("20");
            // The symbol page: fresh addresses from D300, and the variables asked for.
            sheet.Tabs()->setCurrentIndex(2);
            CCanSymPageView* symbols = sheet.SymbolView();
            symbols->Start()->setText("300");
            prompter.Push(platform::EnumPromptAnswer::Ok);
            symbols->ResetButton()->click();
            EXPECT_EQ(symbols->Grid()->model()->index(0, 4).data().toString(), QStringLiteral("D300"));
            symbols->GlobalsButton()->click();
            symbols->GlobalsButton()->click();
            if (!accept) {
                sheet.reject();
                return static_cast<int>(QDialog::Rejected);
            }
            sheet.Buttons()->button(QDialogButtonBox::Ok)->click();
            return sheet.result();
        };
        masterButton->click();
        ASSERT_TRUE(set.OnOK());
        CCommCanOpen stored = Stored().Ports[0].Master.Master;
        if (!accept) {
            EXPECT_TRUE(stored.slaves.empty());
            EXPECT_EQ(centre.GetGVTList()->GetCount(), 0);
            continue;
        }
        ASSERT_EQ(stored.slaves.size(), 2u);
        EXPECT_EQ(stored.baudRate, 4);
        EXPECT_EQ(stored.syncPeriod, 20);
        EXPECT_EQ(stored.rxMap.address[0], 300);
        EXPECT_EQ(stored.slaves.front().edsFileName, "dev.eds");
        // Four objects, added once although the button was pressed twice.
        ASSERT_EQ(centre.GetGVTList()->GetCount(), 4);
        EXPECT_EQ(centre.GetGVTList()->Items()[0].strAddress, "D300");
    }
}

TEST_F(CanOpenSheetView, OkWithoutAddressesShowsTheFaultyRow)
{
    AddEds("dev.eds", DeviceEds("Device", {}));
    CCanOpenMasterSheetDlg sheet(config, catalogue, &lexer, &centre, Folders());
    sheet.Logic().Network().AddSlave(0);
    sheet.Buttons()->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(sheet.result(), 0);
    EXPECT_EQ(sheet.Tabs()->currentIndex(), CCanOpenMasterSheet::PAGE_SYMBOLS);
    EXPECT_EQ(sheet.Logic().Symbols().SymbolGrid().Grid().Row(), 1);
    EXPECT_TRUE(config.slaves.empty());
}

TEST_F(CanOpenSheetView, TheMappingPageMapsFromTheTreeAndOpensThePdoDialog)
{
    AddEds("dev.eds", DeviceEds("Device", {"6000,1,5,ro,1,In 1", "6000,2,6,ro,1,In 2"}));
    CCanOpenMasterSheetDlg sheet(config, catalogue, &lexer, &centre, Folders());
    sheet.Logic().Network().AddSlave(0);
    sheet.Tabs()->setCurrentIndex(1);
    CCanMappageView* view = sheet.MappingView();
    EXPECT_EQ(view->Direction()->currentIndex(), 1);
    view->Direction()->setCurrentIndex(0);
    ASSERT_EQ(view->Objects()->topLevelItemCount(), 1);
    QTreeWidgetItem* sub2 = view->Objects()->topLevelItem(0)->child(1);
    ASSERT_TRUE(sub2);
    EXPECT_EQ(sub2->text(0), QStringLiteral(" 2-In 2"));
    view->MapItem(sub2);
    EXPECT_EQ(view->MappedGrid()->model()->index(1, 1).data().toString(), QStringLiteral("6000sub2"));
    view->fnRunDialog = [](QDialog& dialog) {
        auto& pdo = dynamic_cast<CCanPDOSetDlg&>(dialog);
        EXPECT_TRUE(pdo.Radio(CCanPDOSet::RADIO_ASYNC_PROFILE)->isChecked());
        EXPECT_TRUE(pdo.Event()->isEnabled());
        pdo.Radio(CCanPDOSet::RADIO_CYCLIC)->click();
        EXPECT_TRUE(pdo.SyncCount()->isEnabled());
        pdo.SyncCount()->setText("12");
        pdo.accept();
        return dialog.result();
    };
    view->OpenPdoProperties(1);
    EXPECT_EQ(sheet.Logic().Sheet().FindSlave(1)->txPdo[0].transmissionType, 12);
    EXPECT_EQ(view->PdoGrid()->model()->index(0, 3).data().toString(), QStringLiteral("12"));
}

// The mapping page as the user sees it: the title of the far wider slave
// column shows whole at the column's start, and the chosen slave and the
// chosen PDO stand highlighted, when the page opens and after a click.
TEST_F(CanOpenSheetView, TheMappingPageShowsItsSlaveTitleWholeAndHighlightsTheChosenRows)
{
    AddEds("dev.eds", DeviceEds("Device", {"6000,1,5,ro,1,In 1", "6200,1,5,rw,1,Out 1"}));
    CCanOpenMasterSheetDlg sheet(config, catalogue, &lexer, &centre, Folders());
    sheet.Logic().Network().AddSlave(0);
    sheet.Logic().Network().AddSlave(0);
    sheet.resize(900, 600);
    sheet.show();
    sheet.Tabs()->setCurrentIndex(1);
    QApplication::processEvents();
    CCanMappageView* view = sheet.MappingView();
    EXPECT_EQ(highlighted(view->SlaveGrid()), std::vector<int>{1});
    EXPECT_EQ(highlighted(view->PdoGrid()), std::vector<int>{1});
    g_fExpectMatchesReference(view->SlaveGrid()->grab().toImage(),
                              TARVIK_TEST_DATA_DIR "/canopen-mapping-slaves.png");
    // The second slave, then its PDO, clicked.
    QTest::mouseClick(view->SlaveGrid()->viewport(), Qt::LeftButton, {}, view->SlaveGrid()->CellRect(2, 1).center());
    QApplication::processEvents();
    EXPECT_EQ(highlighted(view->SlaveGrid()), std::vector<int>{2});
    EXPECT_EQ(view->PdoGrid()->model()->index(0, 2).data().toString(), QStringLiteral("202")); // its receive PDO
    QTest::mouseClick(view->PdoGrid()->viewport(), Qt::LeftButton, {}, view->PdoGrid()->CellRect(1, 3).center());
    QApplication::processEvents();
    EXPECT_EQ(highlighted(view->PdoGrid()), std::vector<int>{1});
    EXPECT_EQ(sheet.Logic().Mapping().PdoGrid().Grid().Row(), 1);
}

// The network page highlights the slave it has just added, and after a
// deletion the slave listed before the deleted one.
TEST_F(CanOpenSheetView, TheNetworkPageHighlightsTheSlaveItAddsAndTheOneBeforeADeletedOne)
{
    AddEds("dev.eds", DeviceEds("Device", {"6000,1,5,ro,1,In 1"}));
    CCanOpenMasterSheetDlg sheet(config, catalogue, &lexer, &centre, Folders());
    sheet.show();
    QApplication::processEvents();
    CCanNetWorkpageView* network = sheet.NetworkView();
    QTreeWidgetItem* product = ProductItem(network->Tree());
    ASSERT_TRUE(product);
    network->Tree()->setCurrentItem(product);
    network->Button(QStringLiteral("==>"))->click();
    EXPECT_EQ(highlighted(network->NetworkGrid()), std::vector<int>{1});
    network->Button(QStringLiteral("==>"))->click();
    EXPECT_EQ(highlighted(network->NetworkGrid()), std::vector<int>{2});
    network->Button(QStringLiteral("删除"))->click();
    EXPECT_EQ(sheet.Logic().Sheet().WorkingCopy().slaves.size(), 1u);
    EXPECT_EQ(highlighted(network->NetworkGrid()), std::vector<int>{1});
}

TEST_F(CanOpenSheetView, TheDialogsCloseWhatTheEdsDoesNotAllow)
{
    CCanGuardSetDlg guard(1, 200, 0, 0, 0);
    EXPECT_TRUE(guard.Radio(1)->isEnabled());
    EXPECT_FALSE(guard.Radio(2)->isEnabled());
    EXPECT_FALSE(guard.GuardTime()->isEnabled());
    guard.accept();
    EXPECT_EQ(guard.result(), QDialog::Accepted);

    CCanPDOSetDlg pdo(255, 20, 500, 0);
    for (int r = 0; r < 4; ++r) EXPECT_FALSE(pdo.Radio(r)->isEnabled());
    EXPECT_FALSE(pdo.Inhibit()->isEnabled());
    EXPECT_FALSE(pdo.Event()->isEnabled());
    pdo.accept();
    EXPECT_EQ(pdo.Logic().Type(), 255);
    EXPECT_EQ(pdo.Logic().Event(), 500);
}

} // namespace
