// The usage and cross-reference windows on the offscreen platform, over a
// data centre and a project on disk through the recording editor host.
#include "docview/CommandIds.h"
#include "docview/tests/FakeEditorHost.h"
#include "model/DCenter.h"
#include "model/FileProp.h"
#include "platform/PathUtil.h"
#include "project/ProjCenter.h"
#include "tables/xref/FilterSetDlg.h"
#include "tables/xref/RefTblDoc.h"
#include "tables/xref/RefTblWidget.h"
#include "tables/xref/UsageDoc.h"
#include "tables/xref/UsageWidget.h"
#include "tests/support/ReferenceImage.h"
#include "platform/tests/ShownPrompts.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class XRefWindows : public ::testing::Test {
protected:
    std::filesystem::path folder;
    CDCenter center;
    CProjCenter project;
    CFakeEditorHost host;
    std::unique_ptr<CFakeEditorHost::CInstalled> installed;
    std::string mainName;

    void SetUp() override
    {
        folder = std::filesystem::temp_directory_path()
                 / ("xref-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
        project.SetProjectFilePath((folder / "Pump.tvp").string());
        project.AddFile(k_nFileLD, k_nProgMain);
        mainName = platform::g_fFileNameOf(project.GetFileList().front().FileName);
        host.pDataCenter = &center;
        host.pProjectCenter = &project;
        installed = std::make_unique<CFakeEditorHost::CInstalled>(host);
        CRefData* refs = center.GetCrossRefData();
        for (const char* e : {"M5", "M9", "M125", "X7", "D3"}) {
            auto* info = new CRefInfo;
            info->strElement = e;
            info->strFile = mainName;
            info->nRow = 2;
            info->nCol = 4;
            info->strContext = "-| |-";
            refs->Add(info);
        }
    }
    void TearDown() override
    {
        installed.reset();
        std::filesystem::remove_all(folder);
    }
    static QPoint CellCentre(CGridTableWidget& widget, int row, int col)
    {
        return widget.CellRect(row, col).center();
    }
};

TEST_F(XRefWindows, TheUsageTableDrawsAsTheReferenceAndAMarkLeadsToItsUse)
{
    CUsageDoc document;
    CUsageWidget widget(document);
    widget.resize(660, 190);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    CUsageView& table = document.Table();
    ASSERT_EQ(table.Grid().Rows(), 5);  // X0, M0, M120, D0
    EXPECT_EQ(widget.verticalHeader()->model()->headerData(0, Qt::Vertical).toString(), QStringLiteral("X0"));
    table.Grid().SetCurrent(0, 0);
    QApplication::processEvents();
    g_fExpectMatchesReference(widget.grab().toImage(), TARVIK_TEST_DATA_DIR "/usage-view.png");

    // A double-click on the mark of M125 opens the program where it is used.
    QTest::mouseDClick(widget.viewport(), Qt::LeftButton, {}, CellCentre(widget, 3, 6));
    ASSERT_EQ(host.places.size(), 1u);
    EXPECT_EQ(host.places[0].strPath, project.GetFileList().front().FileName);
    EXPECT_EQ(host.places[0].nLine, 2);
    EXPECT_EQ(host.places[0].nColumn, 4);
    // "无" leads nowhere; the cell takes no editor.
    QTest::mouseDClick(widget.viewport(), Qt::LeftButton, {}, CellCentre(widget, 1, 9));
    EXPECT_EQ(host.places.size(), 1u);
    EXPECT_EQ(widget.viewport()->findChild<QLineEdit*>(), nullptr);

    // Regenerate asks the application to rebuild the records.
    EXPECT_TRUE(widget.OnViewCommand(k_nCmdRegenerate));
    EXPECT_EQ(host.nCrossRefRebuilds, 1);
}

TEST_F(XRefWindows, TheFilterDialogRefusesABadRangeAndAppliesAGoodOne)
{
    CUsageDoc document;
    CUsageWidget widget(document);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    EXPECT_TRUE(widget.OnViewCommand(k_nCmdElementFilter));
    CFilterSetDlg* dialog = widget.FilterDialog();
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->RangeField(0)->text(), QStringLiteral("*"));
    EXPECT_TRUE(dialog->SelectAllBox()->isChecked());

    // Without a model no class has limits: "0-7" is refused for X, with the limits 0 and 0.
    dialog->RangeField(0)->setText("0-7");
    dialog->ClassBox(6)->setChecked(false);  // D off
    dialog->accept();
    EXPECT_TRUE(dialog->isVisible());
    ASSERT_EQ(host.prompter.MessageTexts().size(), 1u);
    EXPECT_EQ(g_fMessageAt(host.prompter, 0), "X元件的过滤范围输入错误，X元件的上下限分别为0和0，请重新输入。");
    EXPECT_FALSE(dialog->RangeField(6)->isEnabled());
    EXPECT_EQ(document.Table().Grid().Rows(), 5);  // nothing applied

    dialog->RangeField(0)->setText("*");
    dialog->accept();
    EXPECT_FALSE(dialog->isVisible());
    // D is left out: X0, M0, M120 and the count row.
    ASSERT_EQ(document.Table().Grid().Rows(), 5);
    EXPECT_EQ(document.Table().Grid().Text(4, 1), "1个元件被过滤");
    EXPECT_EQ(widget.columnSpan(3, 0), 10);

    // "全部选择" brings every class back at the next refill.
    dialog->show();
    dialog->SelectAllBox()->setChecked(false);
    dialog->SelectAllBox()->click();
    EXPECT_TRUE(dialog->ClassBox(6)->isChecked());
    EXPECT_EQ(dialog->RangeField(6)->text(), QStringLiteral("*"));
    dialog->accept();
    EXPECT_EQ(document.Table().Grid().Rows(), 5);
    EXPECT_EQ(document.Table().Grid().Text(4, 0), "D0");
}

TEST_F(XRefWindows, TheCrossReferenceTableSortsOnATitleClickAndGoesToARecord)
{
    CRefTblDoc document;
    CRefTblWidget widget(document);
    widget.resize(700, 220);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    CRefTblView& table = document.Table();
    ASSERT_EQ(table.Grid().Rows(), 6);
    EXPECT_TRUE(widget.isColumnHidden(4));
    QHeaderView* header = widget.horizontalHeader();
    const int x = header->sectionViewportPosition(0) + header->sectionSize(0) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    std::vector<std::string> elements;
    for (int i = 0; i < center.GetCrossRefData()->GetCount(); ++i)
        elements.push_back(center.GetCrossRefData()->GetAt(i)->strElement);
    const std::vector<std::string> up{"D3", "M5", "M9", "M125", "X7"};
    std::vector<std::string> down(up.rbegin(), up.rend());
    EXPECT_EQ(elements, table.IsSortAscending() ? up : down);
    EXPECT_EQ(table.Grid().Text(1, 1), elements[0]);

    QTest::mouseDClick(widget.viewport(), Qt::LeftButton, {}, CellCentre(widget, 2, 1));
    ASSERT_EQ(host.places.size(), 1u);
    EXPECT_EQ(host.places[0].nLine, 2);
    EXPECT_EQ(widget.viewport()->findChild<QLineEdit*>(), nullptr);

    // The caret-position pane shows nothing here.
    structCommandUI pane;
    pane.strText = "x";
    EXPECT_TRUE(widget.OnUpdateViewCommand(cmd::ID_INDICATOR_POS, pane));
    EXPECT_TRUE(pane.bEnabled);
    EXPECT_TRUE(pane.strText.empty());

    // The frame's symbol switch renames at once.
    CGVTItem item;
    item.strName = "Valve";
    item.strAddress = elements[0];
    center.GetGVTList()->Add(item);
    document.SetShowSymbol(true);
    EXPECT_EQ(table.Grid().Text(1, 1), "Valve");
    document.SetShowSymbol(false);
    EXPECT_EQ(table.Grid().Text(1, 1), elements[0]);
}

} // namespace
