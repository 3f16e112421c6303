// The monitor table window offscreen: a table file opened through its
// factory, the rows shown, an element typed in, the values and force
// markers of monitoring drawn, and the file saved and read back.
#include "docview/tests/FakeEditorHost.h"
#include "tables/grid/tests/RangeHWLexer.h"
#include "tables/gridview/tests/GridReferenceImage.h"
#include "tables/montable/MonTableDoc.h"
#include "tables/montable/MonTableRegistration.h"
#include "tables/montable/MonTableWidget.h"

#include "model/DCenter.h"
#include "model/ForceTable.h"
#include "model/MonitElemBuffer.h"

#include <QApplication>
#include <QBrush>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

class CLexer : public CRangeHWLexer {
public:
    CLexer() { ranges = {{"D", {0, 7999}}, {"X", {0, 127}}, {"Y", {0, 127}}, {"M", {0, 2047}}}; }
};

class COfflineLink : public CMonTableHostLink {
public:
    CForceTable table;
    int nMonitoring = 0;
    int IsMonitoring() override { return nMonitoring; }
    CForceTable* ForceTable() override { return &table; }
};

class MonTableWidgetTest : public ::testing::Test {
protected:
    CFakeEditorHost host;
    CLexer lexer;
    CDCenter center;
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("montable-view-" + std::to_string(::getpid()));
    std::string path;

    void SetUp() override
    {
        center.SetLexer(&lexer, nullptr, nullptr);
        host.pDataCenter = &center;
        g_fSetEditorHost(&host);
        std::filesystem::create_directories(dir);
        path = (dir / "Monitor1.MON").string();
        CElemMonData data;
        data.AddElem("D0", 2);
        data.AddElem("Y0", 1);
        data.AddElem("M10", 1);
        data.GetAt(0)->SetNewValue("5");
        ASSERT_TRUE(data.SaveFile(path));
    }
    void TearDown() override
    {
        g_fSetEditorHost(nullptr);
        std::filesystem::remove_all(dir);
    }
};

TEST_F(MonTableWidgetTest, OpensShowsEditsAndSavesTheTable)
{
    structEditorFactory factory = g_fMonitorTableFactory();
    ASSERT_EQ(factory.fileTypes, std::vector<int>{6});
    std::unique_ptr<CMDIDocBase> document = factory.fnCreateDocument(6);
    ASSERT_TRUE(document->OnOpenDocument(path));
    std::unique_ptr<QWidget> widget(factory.fnCreateView(*document));
    auto* view = dynamic_cast<CMonTableWidget*>(widget.get());
    ASSERT_NE(view, nullptr);
    view->resize(640, 160);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    QAbstractItemModel* model = view->model();
    ASSERT_EQ(model->rowCount(), 3);
    EXPECT_EQ(model->index(0, 0).data().toString(), "D0");
    EXPECT_EQ(model->index(0, 1).data().toString(), "WORD");
    EXPECT_EQ(model->index(1, 2).data().toString(), QString::fromUtf8("二进制"));
    EXPECT_EQ(model->index(0, 4).data().toString(), "5");
    EXPECT_TRUE(view->isColumnHidden(5));
    EXPECT_FALSE(model->flags(model->index(0, 3)) & Qt::ItemIsEditable);  // the current value

    // An element typed in lower case is stored canonical; the document is modified.
    ASSERT_TRUE(model->setData(model->index(2, 0), "y17"));
    EXPECT_EQ(model->index(2, 0).data().toString(), "Y17");
    EXPECT_TRUE(document->IsModified());
    ASSERT_TRUE(document->DoFileSave());
    CElemMonData saved;
    ASSERT_TRUE(saved.OpenFile(path));
    ASSERT_EQ(saved.GetCount(), 3);
    EXPECT_EQ(saved.GetAt(2)->GetElement(), "Y17");
    EXPECT_EQ(saved.GetAt(0)->GetNewValue(), "5");
}

TEST_F(MonTableWidgetTest, MonitoringDrawsValuesAndForceMarkers)
{
    CMonTableDoc document;
    ASSERT_TRUE(document.OnOpenDocument(path));
    COfflineLink link;
    document.SetLink(&link);
    CMonTableWidget view(document);
    view.resize(560, 130);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    link.nMonitoring = 1;
    document.SetMonitorMode(true);
    CSoftAddrMap forced;
    forced.AddElem({"Y0", "ON", 1});
    link.table.InitForceTable(forced);
    // The watch list of the visible rows, then the values the PLC gave.
    CMonitElemBuffer buffer;
    ASSERT_TRUE(document.FillMonitorBuffer(&buffer));
    EXPECT_EQ(buffer.GetCount(), 3);
    CSoftAddrMap values;
    values.AddElem({"D0", "1234", 2, 0, 0, 1});
    values.AddElem({"Y0", "OFF", 1, 0, 0, 1});
    values.AddElem({"M10", "ON", 1, 0, 0, 1});
    buffer.WriteMonitBuf(&values, 1);
    ASSERT_TRUE(document.ReadMonitorBuffer(&buffer));
    document.Table().Grid().SetCurrent(0, 0);
    QApplication::processEvents();
    QAbstractItemModel* model = view.model();
    EXPECT_EQ(model->index(0, 3).data().toString(), "1234");
    EXPECT_EQ(model->index(1, 3).data().toString(), "ON");  // forced: the forced value
    EXPECT_FALSE(model->index(1, 3).data(Qt::DecorationRole).value<QPixmap>().isNull());
    EXPECT_TRUE(model->index(0, 3).data(Qt::DecorationRole).isNull());
    // The row numbers take the watch colour while monitoring.
    EXPECT_TRUE(model->headerData(0, Qt::Vertical, Qt::BackgroundRole).canConvert<QBrush>());

    QImage shot = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    expectLikeReference(shot, "montable-view.png");

    // Monitoring off: the marker goes, the value stays.
    link.nMonitoring = 0;
    document.SetMonitorMode(false);
    EXPECT_TRUE(model->index(1, 3).data(Qt::DecorationRole).isNull());
    EXPECT_EQ(model->index(1, 3).data().toString(), "ON");
    EXPECT_FALSE(model->headerData(0, Qt::Vertical, Qt::BackgroundRole).isValid());
}

} // namespace
