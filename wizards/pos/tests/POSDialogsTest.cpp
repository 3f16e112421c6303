// The drawing import, the coordinate move, the trajectory display and the
// table page's grid driven offscreen, with a recording answerer in place of
// message boxes. Modal dialogs are answered from a timer once they are up.

#include "wizards/pos/tests/POSAskFixture.h"
#include "wizards/pos/CoordMoveDlg.h"
#include "wizards/pos/DXFImportDlg.h"
#include "wizards/pos/GraphicShowDlg.h"
#include "wizards/pos/ImportSpeedDlg.h"
#include "wizards/pos/POSAsk.h"
#include "wizards/pos/POSWizardDlg.h"
#include "wizards/pos/SegmentTable.h"

#include "model/StringTable.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QRadioButton>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <fstream>
#include <functional>
#include <memory>

namespace {

class POSDialogsTest : public POSAskFixture {
protected:
    // Runs `answer` on the next modal dialog of type T as soon as it is up.
    template <typename T> void WhenUp(std::function<void(T&)> answer)
    {
        auto* poll = new QTimer;
        poll->setInterval(10);
        auto ticks = std::make_shared<int>(0);
        QObject::connect(poll, &QTimer::timeout, [poll, answer, ticks] {
            if (++*ticks > 500) {  // never came up: the test's expectations report it
                poll->stop();
                poll->deleteLater();
                return;
            }
            if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
                poll->stop();
                poll->deleteLater();
                answer(*dialog);
            }
        });
        poll->start();
    }
    static QAction* Item(QMenu* menu, const QString& path)
    {
        const QStringList names = path.split('/');
        for (QAction* action : menu->actions()) {
            if (action->text() != names[0]) continue;
            if (names.size() == 1) return action;
            return action->menu() ? Item(action->menu(), names.mid(1).join('/')) : nullptr;
        }
        return nullptr;
    }
    // The wizard's settings page left for the table input in absolute mode, as the user does.
    static void OpenAbsoluteTable(CPOSWizardDlg& wizard)
    {
        wizard.TableInput()->setChecked(true);
        for (QComboBox* list : wizard.findChildren<QComboBox*>())
            if (list->itemText(1) == "Absolute") list->setCurrentIndex(1);
        QTest::mouseClick(wizard.NextButton(), Qt::LeftButton);
        ASSERT_EQ(CPOSWizardDlg::k_nTable, wizard.CurrentPage());
    }
    // Clicks a dialog's OK button as the user does.
    static void ClickOk(QDialog& dialog)
    {
        auto* buttons = dialog.findChild<QDialogButtonBox*>();
        ASSERT_NE(nullptr, buttons);
        QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    }
    // Replaces a field's text as the user types it.
    static void Type(QLineEdit* edit, const QString& text)
    {
        ASSERT_NE(nullptr, edit);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
    std::string WriteDrawing()
    {
        const std::string path = (dir.path() + "/path.DXF").toStdString();
        std::ofstream out(path);
        out << "  0\nSECTION\n  2\nENTITIES\n"
            << "  0\nLINE\n  8\n0\n 10\n0\n 20\n0\n 11\n100\n 21\n0\n"
            << "  0\nARC\n  8\n0\n 10\n100\n 20\n100\n 40\n100\n 50\n270\n 51\n0\n"
            << "  0\nLINE\n  8\n0\n 10\n200\n 20\n100\n 11\n200\n 21\n300\n"
            << "  0\nENDSEC\n  0\nEOF\n";
        return path;
    }

    QTemporaryDir dir;
};

structPOSGuideData Drawing()
{
    structPOSGuideData d;
    POSAskFixture::AddStep(d, 1, 0, 0, 100, 0);
    POSAskFixture::AddStep(d, 3, 100, 0, 200, 100, 100, 100);
    return d;
}

} // namespace

TEST_F(POSDialogsTest, TheImportGridShowsTheDrawingAndEditsOnlyWhereAllowed)
{
    structPOSGuideData drawing = Drawing();
    CDXFImportDlg dialog(drawing, 1);
    EXPECT_EQ("Import DXF File", dialog.windowTitle().toStdString());
    CSegmentTable* grid = dialog.Grid();
    ASSERT_EQ(2, grid->rowCount());
    ASSERT_EQ(8, grid->columnCount());
    EXPECT_EQ("End\nX axis", grid->horizontalHeaderItem(4)->text().toStdString());
    EXPECT_EQ("Counterclockwise arc", grid->item(1, 1)->text().toStdString());
    EXPECT_EQ("", grid->item(0, 6)->text().toStdString());
    EXPECT_EQ(QColor(160, 160, 160), grid->item(0, 2)->background().color());  // start points greyed
    QWidget* host = grid->viewport();
    QStyleOptionViewItem option;
    QAbstractItemDelegate* cells = grid->itemDelegate();
    EXPECT_EQ(nullptr, cells->createEditor(host, option, grid->model()->index(0, 0)));
    EXPECT_EQ(nullptr, cells->createEditor(host, option, grid->model()->index(0, 6)));
    QWidget* editor = cells->createEditor(host, option, grid->model()->index(0, 1));
    auto* list = qobject_cast<QComboBox*>(editor);
    ASSERT_NE(nullptr, list);
    EXPECT_EQ(3, list->count());
    // Picking an arc in the list fills the centre with 0.
    list->setCurrentIndex(1);
    cells->setModelData(list, grid->model(), grid->model()->index(0, 1));
    delete editor;
    EXPECT_EQ("Clockwise arc", grid->item(0, 1)->text().toStdString());
    EXPECT_EQ("0", grid->item(0, 6)->text().toStdString());
    QWidget* centre = cells->createEditor(host, option, grid->model()->index(0, 6));
    EXPECT_NE(nullptr, qobject_cast<QLineEdit*>(centre));
    delete centre;
}

TEST_F(POSDialogsTest, TheImportMenuActsOnTheCurrentRowAndOkRebuildsTheDrawing)
{
    structPOSGuideData drawing = Drawing();
    CDXFImportDlg dialog(drawing, 1);
    CSegmentTable* grid = dialog.Grid();
    grid->setCurrentCell(1, 3);
    std::unique_ptr<QMenu> menu(dialog.BuildMenu());
    ASSERT_NE(nullptr, Item(menu.get(), "Move &Up"));
    EXPECT_TRUE(Item(menu.get(), "Move &Up")->isEnabled());
    EXPECT_FALSE(Item(menu.get(), "Move D&own")->isEnabled());
    Item(menu.get(), "&Reverse Graphic/&Current Line")->trigger();
    EXPECT_EQ("Clockwise arc", grid->item(1, 1)->text().toStdString());
    EXPECT_EQ("200", grid->item(1, 2)->text().toStdString());
    // A shift of all rows through the coordinate dialog.
    WhenUp<CCoordMoveDlg>([](CCoordMoveDlg& move) {
        move.EditX()->setText("5");
        move.EditY()->setText("-7");
        move.accept();
    });
    Item(menu.get(), "Coordinate &Move/&All Lines")->trigger();
    EXPECT_EQ("105", grid->item(0, 4)->text().toStdString());
    EXPECT_EQ("-7", grid->item(0, 5)->text().toStdString());
    EXPECT_EQ("93", grid->item(1, 7)->text().toStdString());
    // The display of all rows.
    std::vector<structTrajectorySegment> shown;
    int mark = 0;
    WhenUp<CGraphicShowDlg>([&](CGraphicShowDlg& display) {
        shown = display.Graphic()->Segments();
        mark = display.Count();
        display.accept();
    });
    menu.reset(dialog.BuildMenu());
    Item(menu.get(), "&Graphic Locus Display/&All Rows")->trigger();
    ASSERT_EQ(2u, shown.size()) << testing::PrintToString(asked);
    EXPECT_EQ(2, mark);
    EXPECT_EQ(205, shown[1].nStartX);  // the arc's own start, as drawn
    EXPECT_EQ(2, shown[1].nType);

    // Its start moved off its circle, the arc's end gets the proposals on OK.
    grid->item(1, 2)->setText("250");
    answers = {1, 0};
    dialog.accept();
    EXPECT_EQ(0, dialog.result());
    EXPECT_EQ(4, grid->currentColumn());
    EXPECT_NE(std::string::npos, asked.back().find("Beginning(250, 93)")) << asked.back();
    grid->item(1, 2)->setText("205");
    Item(menu.get(), "&Reverse Graphic/&Current Line")->trigger();
    grid->setCurrentCell(0, 0);
    menu.reset(dialog.BuildMenu());
    answers = {1};
    Item(menu.get(), "&Delete Row")->trigger();
    ASSERT_EQ(1, grid->rowCount());
    EXPECT_EQ("1", grid->item(0, 0)->text().toStdString());
    answers = {1};
    dialog.accept();
    EXPECT_EQ(QDialog::Accepted, dialog.result()) << testing::PrintToString(asked);
    // The arc alone, away from the origin: a line leads to its start.
    ASSERT_EQ(2u, drawing.mapSteps.size());
    EXPECT_EQ(1, drawing.mapSteps.at(1)->nType);
    EXPECT_EQ(105, drawing.mapSteps.at(1)->nEndX);
    EXPECT_EQ(-7, drawing.mapSteps.at(1)->nEndY);
    EXPECT_EQ(3, drawing.mapSteps.at(2)->nType);
    EXPECT_EQ(205, drawing.mapSteps.at(2)->nEndX);
    EXPECT_EQ(0, drawing.mapSteps.at(2)->nStartX);
}

TEST_F(POSDialogsTest, TheCoordinateMoveTakesSignedWholeNumbers)
{
    CCoordMoveDlg move;
    EXPECT_EQ("Coordinate Move", move.windowTitle().toStdString());
    EXPECT_EQ("0", move.EditX()->text().toStdString());
    EXPECT_EQ(8, move.EditX()->maxLength());
    int at = 0;
    QString text = "12a";
    EXPECT_NE(QValidator::Acceptable, move.EditX()->validator()->validate(text, at));
    text = "-1234567";
    EXPECT_EQ(QValidator::Acceptable, move.EditX()->validator()->validate(text, at));
    text = "1-2";
    EXPECT_NE(QValidator::Acceptable, move.EditX()->validator()->validate(text, at));
    move.EditX()->setText("-40");
    move.EditY()->setText("");
    move.accept();
    EXPECT_EQ(-40, move.DisplacementX());
    EXPECT_EQ(0, move.DisplacementY());
}

TEST_F(POSDialogsTest, TheTrajectoryDialogDrawsItsArraysWithTheLastSegmentMarked)
{
    CGraphicShowDlg display(2);
    EXPECT_EQ("Figure graphic display", display.windowTitle().toStdString());
    display.m_endX = {100, 200};
    display.m_type = {1, 3};
    display.m_startX[1] = 100;
    display.m_centreX[1] = 150;
    display.show();
    ASSERT_EQ(2u, display.Graphic()->Segments().size());
    EXPECT_EQ(150, display.Graphic()->Segments()[1].nCenterX);
    QImage image(200, 100, QImage::Format_RGB32);
    {
        QPainter painter(&image);
        display.Graphic()->Render(painter, image.rect());
    }
    int marked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) marked += image.pixel(x, y) == CGraphicShow::k_rgbMarked;
    EXPECT_GT(marked, 50);  // the arc, segment 2 of 2
}

TEST_F(POSDialogsTest, TheTablePageMenuListsAndImport)
{
    structGuideContext context;
    CPOSWizardDlg wizard(config, context, 0);
    ASSERT_NO_FATAL_FAILURE(OpenAbsoluteTable(wizard));
    QTableWidget* table = wizard.Table();
    EXPECT_EQ(4, table->rowCount());
    table->setCurrentCell(0, 0);
    std::unique_ptr<QMenu> menu(wizard.BuildTableMenu());
    EXPECT_FALSE(Item(menu.get(), "&Graphic Locus Display/To &Current Row")->isEnabled());
    Item(menu.get(), "&Insert Section")->trigger();
    EXPECT_EQ("1", table->item(0, 0)->text().toStdString());
    EXPECT_EQ("Straight line", table->item(0, 1)->text().toStdString());
    // The lists of the type and centre-mode columns; centre mode only for arcs.
    QAbstractItemDelegate* cells = table->itemDelegate();
    QStyleOptionViewItem option;
    EXPECT_EQ(nullptr, cells->createEditor(table->viewport(), option, table->model()->index(0, 2)));
    EXPECT_EQ(nullptr, cells->createEditor(table->viewport(), option, table->model()->index(3, 1)));
    std::unique_ptr<QWidget> editor(cells->createEditor(table->viewport(), option, table->model()->index(1, 1)));
    auto* types = qobject_cast<QComboBox*>(editor.get());
    ASSERT_NE(nullptr, types);
    types->setCurrentIndex(2);
    cells->setModelData(types, table->model(), table->model()->index(1, 1));
    EXPECT_EQ("2", table->item(1, 0)->text().toStdString());
    EXPECT_EQ("Designate center point", table->item(1, 2)->text().toStdString());
    editor.reset(cells->createEditor(table->viewport(), option, table->model()->index(1, 2)));
    auto* modes = qobject_cast<QComboBox*>(editor.get());
    ASSERT_NE(nullptr, modes);
    EXPECT_EQ("Designate center point", modes->itemText(1).toStdString());

    // A drawing reviewed and cancelled leaves the table; accepted, it replaces the rows.
    const std::string path = WriteDrawing();
    WhenUp<CDXFImportDlg>([](CDXFImportDlg& review) { review.reject(); });
    EXPECT_FALSE(wizard.ImportDrawing(path));
    EXPECT_EQ("2", table->item(1, 0)->text().toStdString());
    EXPECT_EQ(5, table->rowCount());  // the four rows and the inserted one
    WhenUp<CDXFImportDlg>([this](CDXFImportDlg& review) {
        EXPECT_EQ(3, review.Grid()->rowCount());
        answers = {1};
        review.accept();
    });
    WhenUp<CImportSpeedDlg>([](CImportSpeedDlg& speeds) {
        Type(speeds.Field(pos::EnumSpeedField::StartSpeed), "100");
        Type(speeds.Field(pos::EnumSpeedField::MaxSpeed), "1000");
        Type(speeds.Field(pos::EnumSpeedField::AccTime), "10");
        ClickOk(speeds);
    });
    ASSERT_TRUE(wizard.ImportDrawing(path)) << testing::PrintToString(asked);
    ASSERT_EQ(3, table->rowCount());
    EXPECT_EQ("Counterclockwise arc", table->item(1, 1)->text().toStdString());
    EXPECT_EQ("Designate center point", table->item(1, 2)->text().toStdString());
    EXPECT_EQ("200", table->item(1, 6)->text().toStdString());
    EXPECT_EQ("300", table->item(2, 7)->text().toStdString());
    EXPECT_TRUE(config.mapSteps.empty());  // stored only when the page is left

    // The display to the current row shows the rows up to it.
    std::vector<structTrajectorySegment> shown;
    WhenUp<CGraphicShowDlg>([&](CGraphicShowDlg& display) {
        shown = display.Graphic()->Segments();
        display.accept();
    });
    table->setCurrentCell(1, 0);
    menu.reset(wizard.BuildTableMenu());
    Item(menu.get(), "&Graphic Locus Display/To &Current Row")->trigger();
    ASSERT_EQ(2u, shown.size()) << testing::PrintToString(asked);
    EXPECT_EQ(100, shown[1].nCenterY);

    EXPECT_FALSE(wizard.ImportDrawing(dir.path().toStdString() + "/missing.DXF"));
    EXPECT_EQ(0u, asked.back().find("Reading of "));
}

TEST_F(POSDialogsTest, TheReviewSaysWhatTheDrawingHeldBesideAndTheWizardHowItBecameThePath)
{
    structGuideContext context;
    CPOSWizardDlg wizard(config, context, 0);  // incremental, as proposed
    wizard.TableInput()->setChecked(true);
    wizard.OnNext();
    ASSERT_EQ(CPOSWizardDlg::k_nTable, wizard.CurrentPage());
    // A line away from the origin and a circle; the file breaks off after them.
    const std::string path = (dir.path() + "/cut.dxf").toStdString();
    {
        std::ofstream out(path);
        out << "  0\nSECTION\n  2\nENTITIES\n"
            << "  0\nLINE\n 10\n10\n 20\n0\n 11\n20\n 21\n0\n"
            << "  0\nCIRCLE\n 10\n0\n 20\n0\n 40\n5\n";
    }
    QString notes;
    bool shown = false;
    WhenUp<CDXFImportDlg>([&](CDXFImportDlg& review) {
        notes = review.Notes()->text();
        shown = review.Notes()->isVisibleTo(&review);
        answers = {1};
        review.accept();
    });
    WhenUp<CImportSpeedDlg>([](CImportSpeedDlg& speeds) {
        Type(speeds.Field(pos::EnumSpeedField::MaxSpeed), "1000");
        Type(speeds.Field(pos::EnumSpeedField::StartSpeed), "0");
        Type(speeds.Field(pos::EnumSpeedField::AccTime), "0");
        ClickOk(speeds);
    });
    ASSERT_TRUE(wizard.ImportDrawing(path)) << testing::PrintToString(asked);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(notes.contains("not imported: CIRCLE \u00D7" "1")) << notes.toStdString();
    EXPECT_TRUE(notes.contains("The drawing is truncated: it breaks off after line 22")) << notes.toStdString();
    // The user is told the drawing became increments, and of the line from the origin.
    EXPECT_EQ(0u, asked.back().find("The action mode is incremental")) << asked.back();
    EXPECT_NE(std::string::npos, asked.back().find("1 straight lines were inserted")) << asked.back();
    QTableWidget* table = wizard.Table();
    ASSERT_EQ(2, table->rowCount());
    for (int row : {0, 1}) {
        EXPECT_EQ("10", table->item(row, 6)->text().toStdString()) << row;
        EXPECT_EQ("0", table->item(row, 7)->text().toStdString()) << row;
    }

    // A drawing with nothing else to say shows no notes.
    const std::string clean = WriteDrawing();
    WhenUp<CDXFImportDlg>([&](CDXFImportDlg& review) {
        shown = review.Notes()->isVisibleTo(&review);
        review.reject();
    });
    EXPECT_FALSE(wizard.ImportDrawing(clean));
    EXPECT_FALSE(shown);
}

// A drawing gives no speeds: after the review the import asks for them once,
// proposing the table's own, and refuses a speed the pulse outputs cannot
// run; every imported row then runs at them. A speed typed into the table
// that the interpolations refuse stops "Next", naming its row.
TEST_F(POSDialogsTest, TheImportAsksOnceForTheSpeedsAndTheTableRefusesOnesThatWouldStopThePLC)
{
    structGuideContext context;
    CPOSWizardDlg wizard(config, context, 0);
    ASSERT_NO_FATAL_FAILURE(OpenAbsoluteTable(wizard));
    QTableWidget* table = wizard.Table();
    // The row already there runs at 20 ms, 200 to 3000 Hz.
    const char* row[10] = {"1", "Straight line", "", "20", "200", "3000", "10", "0", "", ""};
    for (int c = 0; c < 10; ++c) table->setItem(0, c, new QTableWidgetItem(row[c]));

    QString proposed[3];
    bool refusedStaysOpen = false;
    WhenUp<CDXFImportDlg>([this](CDXFImportDlg& review) {
        answers = {1};  // the start points are discarded
        ClickOk(review);
    });
    WhenUp<CImportSpeedDlg>([&](CImportSpeedDlg& speeds) {
        proposed[0] = speeds.Field(pos::EnumSpeedField::AccTime)->text();
        proposed[1] = speeds.Field(pos::EnumSpeedField::StartSpeed)->text();
        proposed[2] = speeds.Field(pos::EnumSpeedField::MaxSpeed)->text();
        Type(speeds.Field(pos::EnumSpeedField::MaxSpeed), "100001");
        ClickOk(speeds);
        refusedStaysOpen = speeds.isVisible() && speeds.result() == 0;
        Type(speeds.Field(pos::EnumSpeedField::MaxSpeed), "4000");
        ClickOk(speeds);
    });
    ASSERT_TRUE(wizard.ImportDrawing(WriteDrawing())) << testing::PrintToString(asked);
    EXPECT_EQ("20", proposed[0].toStdString());
    EXPECT_EQ("200", proposed[1].toStdString());
    EXPECT_EQ("3000", proposed[2].toStdString());
    EXPECT_TRUE(refusedStaysOpen);
    EXPECT_NE(asked.end(), std::find(asked.begin(), asked.end(),
                                     "Maximum speed(Hz) lies beyond the frequencies of the pulse outputs. Please input "
                                     "an integer from 1 to 100000."))
        << testing::PrintToString(asked);
    ASSERT_EQ(3, table->rowCount());
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ("20", table->item(r, pos::k_cTableAccTime)->text().toStdString()) << r;
        EXPECT_EQ("200", table->item(r, pos::k_cTableStartSpeed)->text().toStdString()) << r;
        EXPECT_EQ("4000", table->item(r, pos::k_cTableMaxSpeed)->text().toStdString()) << r;
    }

    // The speeds cancelled, the import leaves the table as it was.
    WhenUp<CDXFImportDlg>([this](CDXFImportDlg& review) {
        answers = {1};
        ClickOk(review);
    });
    WhenUp<CImportSpeedDlg>([](CImportSpeedDlg& speeds) {
        auto* buttons = speeds.findChild<QDialogButtonBox*>();
        QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    });
    EXPECT_FALSE(wizard.ImportDrawing(WriteDrawing()));
    ASSERT_EQ(3, table->rowCount());
    EXPECT_EQ("4000", table->item(2, pos::k_cTableMaxSpeed)->text().toStdString());

    // A maximum speed of 0 typed into the second row: "Next" names the row and selects the cell.
    table->item(1, pos::k_cTableMaxSpeed)->setText("0");
    QTest::mouseClick(wizard.NextButton(), Qt::LeftButton);
    EXPECT_EQ(CPOSWizardDlg::k_nTable, wizard.CurrentPage());
    EXPECT_EQ("[Segment No:2]Speed (Hz)Maximum lies beyond the frequencies of the pulse outputs. Please input an "
              "integer from 1 to 100000.",
              asked.back());
    EXPECT_EQ(1, table->currentRow());
    EXPECT_EQ(pos::k_cTableMaxSpeed, table->currentColumn());
    table->item(1, pos::k_cTableMaxSpeed)->setText("100000");
    QTest::mouseClick(wizard.NextButton(), Qt::LeftButton);
    EXPECT_EQ(CPOSWizardDlg::k_nName, wizard.CurrentPage()) << testing::PrintToString(asked);
    ASSERT_EQ(3u, config.mapSteps.size());
    EXPECT_EQ(100000, config.mapSteps.at(2)->nMaxSpeed);
}

