// The global table's window offscreen: it opens through its registration,
// shows the entries, an edit through the cell editor reaches the list, the
// Enter key moves and adds rows.
#include "docview/tests/FakeEditorHost.h"
#include "model/DCenter.h"
#include "model/VarTable.h"
#include "tables/grid/tests/RangeHWLexer.h"
#include "tables/vartables/GTableDoc.h"
#include "tables/vartables/GTableWidget.h"
#include "tables/vartables/VarTableRegistration.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

TEST(GTableWidget, OpensFromItsFactoryAndEditsTheList)
{
    CDCenter center;
    CRangeHWLexer hardware;
    hardware.ranges = {{"D", {0, 7999}}};
    center.SetLexer(&hardware, nullptr, nullptr);
    CGVTList& list = *center.GetGVTList();
    list.AddEmptyElemToEnd(0, 2);
    list.Items()[0].strName = "Pump";
    list.Items()[0].strAddress = "D0";
    CFakeEditorHost host;
    host.pDataCenter = &center;
    CFakeEditorHost::CInstalled installed(host);

    structEditorFactory factory = g_fGlobalTableFactory();
    ASSERT_EQ(factory.fileTypes, std::vector<int>{3});
    std::unique_ptr<CMDIDocBase> document = factory.fnCreateDocument(3);
    ASSERT_TRUE(document->OnOpenDocument(""));
    std::unique_ptr<QWidget> view(factory.fnCreateView(*document));
    auto* widget = dynamic_cast<CGTableWidget*>(view.get());
    ASSERT_NE(widget, nullptr);
    widget->resize(600, 300);
    widget->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(widget));
    QAbstractItemModel* model = widget->model();
    ASSERT_EQ(model->rowCount(), 2);
    EXPECT_EQ(model->index(0, 0).data().toString(), "Pump");
    EXPECT_TRUE(widget->isColumnHidden(3));

    // An edit of the address through the editor: canonical in the cell and the list.
    const QPoint cell = widget->CellRect(2, 2).center();
    QTest::mouseClick(widget->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseDClick(widget->viewport(), Qt::LeftButton, {}, cell);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, "d010");
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(model->index(1, 1).data().toString(), "D10");
    EXPECT_EQ(list.Items()[1].strAddress, "D10");
    EXPECT_TRUE(document->IsModified());

    // Enter in the comment column of the last row adds a row and goes to its name.
    QTest::mouseClick(widget->viewport(), Qt::LeftButton, {}, widget->CellRect(2, 3).center());
    QTest::keyClick(widget, Qt::Key_Return);
    EXPECT_EQ(model->rowCount(), 3);
    EXPECT_EQ(widget->currentIndex().row(), 2);
    EXPECT_EQ(widget->currentIndex().column(), 0);
    EXPECT_EQ(list.GetCountOfTable(0), 3);
    auto& table = static_cast<CGTableDoc&>(*document).Table();
    table.OnEditUndo();
    EXPECT_EQ(model->rowCount(), 2);
}
