// The rows behind the table page and the drawing import, driven without
// widgets, with a recording answerer in place of message boxes.

#include "wizards/pos/tests/POSAskFixture.h"
#include "wizards/pos/DXFImportLogic.h"
#include "wizards/pos/DXFReader.h"
#include "wizards/pos/POSAsk.h"
#include "wizards/pos/SetTableLogic.h"

#include "model/StringTable.h"

#include <gtest/gtest.h>

#include <deque>

namespace {

class POSGridTest : public POSAskFixture {
protected:
    static void SetRows(pos::CSegmentGrid& grid, const std::vector<pos::GridRow>& rows)
    {
        grid.SetRowCount(static_cast<int>(rows.size()));
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t c = 0; c < rows[r].size(); ++c) grid.SetCell(static_cast<int>(r), static_cast<int>(c), rows[r][c]);
    }
};

// A drawing of a line from (0,0) to (100,0), a counter-clockwise quarter arc on
// to (200,100) about (100,100) and a clockwise one back about (200,0).
structPOSGuideData Drawing()
{
    structPOSGuideData d;
    POSAskFixture::AddStep(d, 1, 0, 0, 100, 0);
    POSAskFixture::AddStep(d, 3, 100, 0, 200, 100, 100, 100);
    POSAskFixture::AddStep(d, 2, 200, 100, 300, 0, 200, 0);
    return d;
}

} // namespace

TEST_F(POSGridTest, ADrawingFillsNumberedRowsUpToTheLimit)
{
    structPOSGuideData drawing = Drawing();
    pos::CDXFImportLogic rows(drawing, 1);
    rows.Fill();
    ASSERT_EQ(3, rows.RowCount());
    EXPECT_EQ((pos::GridRow{"1", "Straight line", "0", "0", "100", "0", "", ""}), rows.Rows()[0]);
    EXPECT_EQ((pos::GridRow{"2", "Counterclockwise arc", "100", "0", "200", "100", "100", "100"}), rows.Rows()[1]);
    EXPECT_EQ("Clockwise arc", rows.Cell(2, 1));  // a clockwise edge of a polyline keeps its direction
    EXPECT_TRUE(asked.empty());

    structPOSGuideData big;
    for (int i = 0; i < 300; ++i) AddStep(big, 1, i, 0, i + 1, 0);
    pos::CDXFImportLogic many(big, 1);
    many.Fill();
    EXPECT_EQ(256, many.RowCount());
    EXPECT_EQ("256", many.Cell(255, 0));
    ASSERT_EQ(1u, asked.size());
    EXPECT_EQ("The number of the segment has reached the upper limit [256], new step cannot be added.", asked[0]);
}

TEST_F(POSGridTest, ImportCellsAreEditedWhereTheirRowAllows)
{
    structPOSGuideData drawing = Drawing();
    pos::CDXFImportLogic rows(drawing, 1);
    rows.Fill();
    struct {
        int row, column;
        bool editable;
    } cases[] = {{0, 0, false}, {0, 1, true}, {0, 2, true}, {0, 6, false}, {0, 7, false}, {1, 6, true}, {1, 0, false}};
    for (const auto& c : cases) EXPECT_EQ(c.editable, rows.CanEdit(c.row, c.column)) << c.row << "," << c.column;
    rows.ChooseType(0, "Clockwise arc");  // empty centre cells become 0
    EXPECT_EQ("0", rows.Cell(0, 6));
    EXPECT_TRUE(rows.CanEdit(0, 7));
    rows.ChooseType(1, "STRAIGHT LINE");  // any case empties them
    EXPECT_EQ("", rows.Cell(1, 6));
    EXPECT_FALSE(rows.CanEdit(1, 7));
}

TEST_F(POSGridTest, ReviewCommandsShiftReverseReorderAndDelete)
{
    structPOSGuideData drawing = Drawing();
    pos::CDXFImportLogic rows(drawing, 1);
    rows.Fill();
    rows.Select(1, 3);
    rows.Move(false, 10, -5);
    EXPECT_EQ((pos::GridRow{"2", "Counterclockwise arc", "110", "-5", "210", "95", "110", "95"}), rows.Rows()[1]);
    rows.SetCell(2, 2, "x9");  // a damaged cell is left for the check to report
    rows.Move(true, 2147483647, 0);
    EXPECT_EQ("2147483647", rows.Cell(1, 2));
    EXPECT_EQ("", rows.Cell(0, 6));  // a line has no centre to shift
    EXPECT_EQ("x9", rows.Cell(2, 2));

    rows.Fill();  // afresh
    rows.Select(1, 0);
    rows.Reverse(false);
    EXPECT_EQ((pos::GridRow{"2", "Clockwise arc", "200", "100", "100", "0", "100", "100"}), rows.Rows()[1]);
    rows.Reverse(true);
    EXPECT_EQ("Counterclockwise arc", rows.Cell(1, 1));
    EXPECT_EQ("Counterclockwise arc", rows.Cell(2, 1));
    EXPECT_EQ("100", rows.Cell(0, 2));

    rows.Select(0, 4);
    EXPECT_FALSE(rows.MoveUp());
    EXPECT_TRUE(rows.MoveDown());
    EXPECT_EQ(1, rows.CurrentRow());
    EXPECT_EQ(4, rows.CurrentColumn());
    EXPECT_EQ("1", rows.Cell(0, 0));  // numbers stay with their place
    EXPECT_EQ("Counterclockwise arc", rows.Cell(0, 1));
    EXPECT_EQ("Straight line", rows.Cell(1, 1));
    rows.Select(2, 0);
    EXPECT_FALSE(rows.MoveDown());
    EXPECT_TRUE(rows.MoveUp());
    EXPECT_EQ("Straight line", rows.Cell(2, 1));

    answers = {2};
    EXPECT_FALSE(rows.DeleteRow());
    EXPECT_EQ("Are you sure to remove this row?", asked.back());
    answers = {1};
    rows.Select(0, 0);
    EXPECT_TRUE(rows.DeleteRow());
    ASSERT_EQ(2, rows.RowCount());
    EXPECT_EQ("1", rows.Cell(0, 0));
    EXPECT_EQ("2", rows.Cell(1, 0));
}

TEST_F(POSGridTest, ImportMenuItemsFollowTheCurrentRow)
{
    structPOSGuideData drawing = Drawing();
    pos::CDXFImportLogic rows(drawing, 1);
    rows.Fill();
    rows.Select(-1, 0);  // the header
    pos::structImportMenuStates s = rows.MenuStates();
    EXPECT_FALSE(s.bDisplayCurrent || s.bDisplayAll || s.bMoveCurrent || s.bReverseCurrent || s.bUp || s.bDown);
    EXPECT_TRUE(s.bDelete && s.bMoveAll && s.bReverseAll);
    rows.Select(0, 0);
    s = rows.MenuStates();
    EXPECT_TRUE(s.bDisplayCurrent && s.bMoveCurrent && s.bReverseCurrent && s.bDown);
    EXPECT_FALSE(s.bUp);
    rows.Select(2, 0);
    s = rows.MenuStates();
    EXPECT_TRUE(s.bUp);
    EXPECT_FALSE(s.bDown);
    rows.SetCell(0, 1, "");  // the first row without a type
    s = rows.MenuStates();
    EXPECT_FALSE(s.bDisplayAll || s.bMoveAll || s.bReverseCurrent);
    EXPECT_TRUE(s.bDelete);

    structPOSGuideData none;
    pos::CDXFImportLogic empty(none, 1);
    empty.Fill();
    s = empty.MenuStates();
    EXPECT_FALSE(s.bDelete || s.bMoveAll || s.bReverseAll);
    answers = {1};
    EXPECT_FALSE(empty.Accept());
    EXPECT_EQ("No data in the table, Please input again", asked.back());
}

TEST_F(POSGridTest, OkChecksTheRowsAndRebuildsTheDrawingsSegments)
{
    structPOSGuideData drawing = Drawing();
    pos::CDXFImportLogic rows(drawing, 1);
    rows.Fill();
    answers = {0};  // Cancel on the question
    EXPECT_FALSE(rows.Accept());
    EXPECT_EQ("All start points will be discarded after import, are you sure?", asked.back());
    EXPECT_EQ(3u, drawing.mapSteps.size());

    rows.SetCell(1, 4, "2a0");
    answers = {1};
    EXPECT_FALSE(rows.Accept());
    EXPECT_EQ("[Segment No:2]EndX axis contains illegal character. Please input again.", asked.back());
    EXPECT_EQ(1, rows.CurrentRow());
    EXPECT_EQ(4, rows.CurrentColumn());

    // The arc is checked from its own start: (150, 0) lies off its circle.
    rows.SetCell(1, 4, "200");
    rows.SetCell(1, 2, "150");
    answers = {1, 2};
    EXPECT_FALSE(rows.Accept());
    EXPECT_NE(std::string::npos, asked.back().find("[Segment No:2]\nCenter(100, 100)  Beginning(150, 0)"));
    EXPECT_EQ("-12", rows.Cell(1, 4));  // the second proposal
    EXPECT_EQ("100", rows.Cell(1, 5));
    rows.SetCell(1, 2, "100");
    rows.SetCell(1, 4, "200");
    rows.SetCell(2, 6, "200");  // the centre on the arc's start: no arc
    rows.SetCell(2, 7, "100");
    answers = {1};
    EXPECT_FALSE(rows.Accept());
    EXPECT_EQ("[Segment No:3] The input data cannot generate an arc. Please input again.", asked.back());
    EXPECT_EQ(2, rows.CurrentRow());
    EXPECT_EQ(6, rows.CurrentColumn());
    rows.SetCell(2, 7, "0");

    answers = {1};
    ASSERT_TRUE(rows.Accept()) << testing::PrintToString(asked);
    ASSERT_EQ(3u, drawing.mapSteps.size());
    const structPOSStepData& arc = *drawing.mapSteps.at(2);
    EXPECT_EQ(2, arc.nSegment);
    EXPECT_EQ(3, arc.nType);
    EXPECT_EQ(0, arc.nCenterMode);  // the drawing names the centre
    EXPECT_EQ(0, arc.nStartX);      // start points are discarded
    EXPECT_EQ(200, arc.nEndX);
    EXPECT_EQ(100, arc.nCenterY);
    EXPECT_EQ(2, drawing.mapSteps.at(3)->nType);
    EXPECT_EQ(0, drawing.mapSteps.count(0));
}

// Two triangles apart from each other and a quarter arc, as drawn (absolute coordinates).
structPOSGuideData Triangles()
{
    structPOSGuideData d;
    POSAskFixture::AddStep(d, 1, 10, 10, 50, 10);
    POSAskFixture::AddStep(d, 1, 50, 10, 30, 40);
    POSAskFixture::AddStep(d, 1, 30, 40, 10, 10);
    POSAskFixture::AddStep(d, 1, 100, 10, 140, 10);
    POSAskFixture::AddStep(d, 1, 140, 10, 120, 40);
    POSAskFixture::AddStep(d, 1, 120, 40, 100, 10);
    POSAskFixture::AddStep(d, 3, 100, 10, 90, 20, 90, 10);
    return d;
}

// The machine path a record describes in its action mode: the points its segments end at.
std::vector<std::pair<long long, long long>> Visited(const structPOSGuideData& record, bool incremental)
{
    std::vector<std::pair<long long, long long>> points;
    long long x = 0, y = 0;
    for (const auto& [key, s] : record.mapSteps) {
        x = incremental ? x + s->nEndX : s->nEndX;
        y = incremental ? y + s->nEndY : s->nEndY;
        points.emplace_back(x, y);
    }
    return points;
}

TEST_F(POSGridTest, AnImportedDrawingBecomesThePathThatDrawsItInEitherMode)
{
    const std::vector<std::pair<long long, long long>> drawn = {
        {10, 10}, {50, 10}, {30, 40}, {10, 10}, {100, 10}, {140, 10}, {120, 40}, {100, 10}, {90, 20}};
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode == 1 ? "absolute" : "incremental");
        structPOSGuideData drawing = Triangles();
        pos::CDXFImportLogic rows(drawing, mode);
        rows.Fill();
        answers = {1};
        ASSERT_TRUE(rows.Accept()) << testing::PrintToString(asked);
        // A line from the origin to the first start and one across the gap between the triangles.
        EXPECT_EQ(2, rows.InsertedLines());
        ASSERT_EQ(9u, drawing.mapSteps.size());
        EXPECT_EQ(drawn, Visited(drawing, mode == 0));
        for (int key = 1; key <= 9; ++key) EXPECT_EQ(key, drawing.mapSteps.at(key)->nSegment);
        const structPOSStepData& arc = *drawing.mapSteps.at(9);
        EXPECT_EQ(3, arc.nType);
        // The centre in the mode's terms: the drawing's own, or from the arc's start (100, 10).
        EXPECT_EQ(mode == 1 ? 90 : -10, arc.nCenterX);
        EXPECT_EQ(mode == 1 ? 10 : 0, arc.nCenterY);
        EXPECT_EQ(0, arc.nStartX);
        const std::string notice = rows.ImportNotice();
        EXPECT_EQ(0u, notice.find(mode == 1 ? "The drawing was imported in absolute coordinates"
                                            : "The action mode is incremental: the drawing was turned into increments"))
            << notice;
        EXPECT_NE(std::string::npos, notice.find("2 straight lines were inserted")) << notice;
    }

    // A path that runs on from the origin needs no line put in.
    structPOSGuideData joined = Drawing();
    pos::CDXFImportLogic rows(joined, 0);
    rows.Fill();
    answers = {1};
    ASSERT_TRUE(rows.Accept());
    EXPECT_EQ(0, rows.InsertedLines());
    EXPECT_EQ(std::string::npos, rows.ImportNotice().find("inserted"));
    EXPECT_EQ(100, joined.mapSteps.at(2)->nEndX);  // (100,0) to (200,100): 100 on, 100 up
    EXPECT_EQ(0, joined.mapSteps.at(2)->nCenterX); // about (100,100): straight up from its start
    EXPECT_EQ(100, joined.mapSteps.at(2)->nCenterY);
}

TEST_F(POSGridTest, AnImportedArcIsCheckedFromItsOwnStartInEitherMode)
{
    structPOSGuideData drawing;
    AddStep(drawing, 1, 0, 0, 100, 0);
    AddStep(drawing, 3, 0, 0, 200, 0, 100, 0);  // on its circle about (100,0) from (0,0), not from (100,0)
    AddStep(drawing, 3, 300, 0, 300, 0, 250, 0); // a full circle, its first row a gap away
    for (int mode : {0, 1}) {
        pos::CDXFImportLogic rows(drawing, mode);
        rows.Fill();
        answers = {1};
        EXPECT_TRUE(rows.Accept()) << testing::PrintToString(asked);
    }
    // The first row is checked as well: its start is known.
    structPOSGuideData first;
    AddStep(first, 2, 0, 0, 50, 50, 0, 0);
    pos::CDXFImportLogic rows(first, 1);
    rows.Fill();
    answers = {1, 0};
    EXPECT_FALSE(rows.Accept());
    EXPECT_EQ("[Segment No:1] The input data cannot generate an arc. Please input again.", asked.back());
}

TEST_F(POSGridTest, APathOverTheSegmentLimitIsRefused)
{
    // 200 lines apart from each other need 200 more to join them: 400 segments.
    structPOSGuideData drawing;
    for (int i = 0; i < 200; ++i) AddStep(drawing, 1, 10 * i, 0, 10 * i, 5);
    pos::CDXFImportLogic rows(drawing, 1);
    rows.Fill();
    answers = {1};
    EXPECT_FALSE(rows.Accept());
    // The drawing's 200 rows fit: the user learns that the lines put in between them do not.
    EXPECT_EQ("The path needs 399 segments: the drawing's 200 and 199 straight lines inserted where its pieces do not "
              "meet, more than the upper limit of segments [256].",
              asked.back());
    EXPECT_EQ(200u, drawing.mapSteps.size());  // unchanged
    // Increments beyond 32 bits cannot be written.
    structPOSGuideData far;
    AddStep(far, 1, -2000000000, 0, 2000000000, 0);
    pos::CDXFImportLogic wide(far, 0);
    wide.Fill();
    answers = {1};
    EXPECT_FALSE(wide.Accept());
    EXPECT_EQ("[Segment No:2] The increment lies beyond the range of the positioning values.", asked.back());
}

TEST_F(POSGridTest, AnArcOfRadiusZeroFarFromTheOriginCannotBeProposedAnEnd)
{
    // A drawing's arc of radius 0 far out, after a line that ends at the origin:
    // its circle about the centre through the start reaches past the 32-bit values.
    CDXFReader reader;
    auto drawing = reader.ReadText("  0\nSECTION\n  2\nENTITIES\n"
                                   "  0\nLINE\n 10\n100\n 20\n0\n 11\n0\n 21\n0\n"
                                   "  0\nARC\n 10\n2000000000\n 20\n2000000000\n 40\n0\n 50\n0\n 51\n90\n"
                                   "  0\nENDSEC\n  0\nEOF\n");
    ASSERT_NE(nullptr, drawing) << reader.LastError();
    // The reader leaves it out: its ends are one point, it has no length.
    EXPECT_EQ(1u, drawing->mapSteps.size());
    EXPECT_EQ(1, reader.Report().nPointArcs);
    // The same row given to the review is refused as no arc.
    structPOSGuideData given;
    AddStep(given, 1, 100, 0, 0, 0);
    AddStep(given, 3, 2000000000, 2000000000, 2000000000, 2000000000, 2000000000, 2000000000);
    pos::CDXFImportLogic rows(given, 1);
    rows.Fill();
    ASSERT_EQ(2, rows.DataRows());
    EXPECT_EQ("2000000000", rows.Cell(1, 4));
    answers = {1};
    EXPECT_FALSE(rows.Accept());
    EXPECT_EQ("[Segment No:2] The input data cannot generate an arc. Please input again.", asked.back());
    EXPECT_EQ(1, rows.CurrentRow());
    EXPECT_EQ(2u, given.mapSteps.size());  // nothing rebuilt
}

TEST_F(POSGridTest, TheDisplayedPathChainsTheRows)
{
    structPOSGuideData drawing = Drawing();
    pos::CDXFImportLogic rows(drawing, 1);
    rows.Fill();
    rows.Select(1, 0);
    std::vector<structTrajectorySegment> path;
    ASSERT_TRUE(rows.Display(true, path));
    ASSERT_EQ(2u, path.size());
    EXPECT_EQ(100, path[1].nStartX);
    EXPECT_EQ(0, path[1].nStartY);
    EXPECT_EQ(200, path[1].nEndX);
    EXPECT_EQ(100, path[1].nCenterX);
    ASSERT_TRUE(rows.Display(false, path));
    EXPECT_EQ(3u, path.size());

    // The table in incremental mode: each row moves on from where the one before ended.
    pos::CSetTableLogic table(config);
    SetRows(table, {{"1", "Straight line", "", "0", "0", "0", "100", "0", "", ""},
                    {"2", "Counterclockwise arc", "Designate center point", "0", "0", "0", "100", "100", "0", "100"},
                    {"3", "Clockwise arc", "Designate pass-through point", "0", "0", "0", "0", "200", "100", "100"}});
    table.Select(2, 0);
    ASSERT_TRUE(table.Display(false, path)) << testing::PrintToString(asked);
    ASSERT_EQ(3u, path.size());
    EXPECT_EQ(100, path[1].nStartX);
    EXPECT_EQ(200, path[1].nEndX);
    EXPECT_EQ(100, path[1].nEndY);
    EXPECT_EQ(100, path[1].nCenterX);
    EXPECT_EQ(100, path[1].nCenterY);
    // A pass-through point: the circle through (200,100), (300,200) and (200,300) is centred at (200,200).
    EXPECT_EQ(200, path[2].nCenterX);
    EXPECT_EQ(200, path[2].nCenterY);
    EXPECT_EQ(300, path[2].nEndY);
}

TEST_F(POSGridTest, TableCellsAreEditedWhereTheirRowAllows)
{
    pos::CSetTableLogic table(config);
    EXPECT_EQ(pos::CSetTableLogic::k_nStartRows, table.RowCount());
    EXPECT_TRUE(table.CanEdit(0, 1));
    EXPECT_FALSE(table.CanEdit(1, 1));  // the row above has no number yet
    EXPECT_FALSE(table.CanEdit(0, 3));  // no type yet
    table.ChooseType(0, "Counterclockwise arc");
    EXPECT_EQ((pos::GridRow{"1", "Counterclockwise arc", "Designate center point", "0", "0", "0", "0", "0", "0", "0"}),
              table.Rows()[0]);
    struct {
        int column;
        bool editable;
    } arc[] = {{0, false}, {1, true}, {2, true}, {3, true}, {8, true}, {9, true}};
    for (const auto& c : arc) EXPECT_EQ(c.editable, table.CanEdit(0, c.column)) << c.column;
    table.SetCell(0, 6, "70");
    table.ChooseType(0, "Straight line");  // a numbered row keeps its values
    EXPECT_EQ((pos::GridRow{"1", "Straight line", "", "0", "0", "0", "70", "0", "", ""}), table.Rows()[0]);
    for (int column : {2, 8, 9}) EXPECT_FALSE(table.CanEdit(0, column)) << column;
    EXPECT_TRUE(table.CanEdit(1, 1));
    table.ChooseType(1, "Clockwise arc");
    EXPECT_EQ("2", table.Cell(1, 0));
}

TEST_F(POSGridTest, TableRowsAreInsertedAddedAndDeletedWithinTheLimit)
{
    pos::CSetTableLogic table(config);
    table.ChooseType(0, "Straight line");
    table.Select(2, 0);
    EXPECT_FALSE(table.InsertSection());  // row 2 is not numbered
    table.Select(0, 0);
    ASSERT_TRUE(table.InsertSection());
    EXPECT_EQ((pos::GridRow{"1", "Straight line", "", "0", "0", "0", "0", "0", "", ""}), table.Rows()[0]);
    EXPECT_EQ("2", table.Cell(1, 0));
    EXPECT_TRUE(table.AddEmptyRow());
    EXPECT_EQ(pos::CSetTableLogic::k_nStartRows + 2, table.RowCount());
    EXPECT_EQ("", table.Rows().back()[0]);
    answers = {1};
    table.Select(0, 0);
    EXPECT_TRUE(table.DeleteRow());
    EXPECT_EQ("1", table.Cell(0, 0));
    EXPECT_EQ("", table.Cell(1, 0));

    SetRows(table, std::vector<pos::GridRow>(256, pos::GridRow{"1", "Straight line", "", "0", "0", "0", "0", "0", "", ""}));
    table.Select(10, 0);
    EXPECT_FALSE(table.InsertSection());
    EXPECT_FALSE(table.AddEmptyRow());
    EXPECT_EQ(256, table.RowCount());
    EXPECT_EQ("The number of the segment has reached the upper limit [256], new step cannot be added.", asked.back());
    EXPECT_EQ(2u, std::count(asked.begin(), asked.end(), asked.back()));
}

TEST_F(POSGridTest, TableMenuItemsAndTheDisplayUpToTheCurrentRow)
{
    pos::CSetTableLogic table(config);
    table.Select(0, 0);
    EXPECT_FALSE(table.MenuStates().bDisplay);  // no numbered row
    EXPECT_TRUE(table.MenuStates().bDelete);
    SetRows(table, {{"1", "Straight line", "", "0", "0", "0", "100", "0", "", ""},
                    {"2", "Straight line", "", "0", "0", "0", "1x", "0", "", ""}});
    table.Select(0, 0);
    EXPECT_TRUE(table.MenuStates().bDisplay);
    std::vector<structTrajectorySegment> path;
    EXPECT_TRUE(table.Display(true, path));  // the damaged row below is not looked at
    EXPECT_EQ(1u, path.size());
    EXPECT_FALSE(table.Display(false, path));
    EXPECT_EQ("[Segment No:2]EndX axis contains illegal character. Please input again.", asked.back());
    table.Select(-1, 0);
    EXPECT_FALSE(table.MenuStates().bDisplay);
    table.SetRowCount(0);
    EXPECT_FALSE(table.MenuStates().bDelete);
}

TEST_F(POSGridTest, TheTableChecksAllNumbersBeforeTheArcsAndStoresByNumber)
{
    pos::CSetTableLogic table(config);
    config.nActionMode = 1;
    SetRows(table, {{"1", "Straight line", "", "10", "100", "1000", "100", "0", "", ""},
                    {"2", "Counterclockwise arc", "Designate center point", "10", "100", "1000", "150", "0", "50", "0"},
                    {"3", "Straight line", "", "10", "-100", "1000", "0", "0", "", ""}});
    EXPECT_FALSE(table.Store(false));
    EXPECT_EQ("[Segment No:3]Speed (Hz)Initial should be a positive figure. Please input again.", asked.back());
    table.SetCell(2, 4, "100");
    table.SetCell(2, 1, "straight");  // typed by hand: no type, checked and counted as an arc
    EXPECT_FALSE(table.Store(false));
    EXPECT_EQ("[Segment No:3]Circle centerX axis is null. Please input an integer", asked.back());
    table.SetCell(2, 8, "50");
    table.SetCell(2, 9, "0");
    answers = {1};
    EXPECT_FALSE(table.Store(false));  // (150,0) is off the circle about (50,0) through (100,0)
    EXPECT_EQ("100", table.Cell(1, 6));  // the first proposal
    ASSERT_TRUE(table.Store(false)) << testing::PrintToString(asked);
    ASSERT_EQ(3u, config.mapSteps.size());
    EXPECT_EQ(0, config.mapSteps.at(2)->nCenterMode);  // the centre point, as on the step page
    EXPECT_EQ(0, config.mapSteps.at(3)->nType);

    // Loading shows the stored segments again.
    pos::CSetTableLogic again(config);
    again.Load();
    ASSERT_EQ(3, again.RowCount());
    EXPECT_EQ("Designate center point", again.Cell(1, 2));
    EXPECT_EQ("Counterclockwise arc", again.Cell(2, 1));
}

// Where the drawing is continuous, its pieces join in the path though their
// points were taken to different whole units (22.4999999 and 22.5): no line
// of one unit is put in; where it is not, a line leads across the gap. The
// segments shorter than a unit are left out, and the notice says both.
TEST_F(POSGridTest, PiecesThatMeetInTheDrawingJoinWhateverTheirWholeUnits)
{
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode == 1 ? "absolute" : "incremental");
        CDXFReader reader;
        std::unique_ptr<structPOSGuideData> drawing = reader.ReadFile(POS_TEST_DATA "/segments-meet-between-units.dxf");
        ASSERT_NE(nullptr, drawing) << reader.LastError();
        pos::CDXFImportLogic rows(*drawing, mode, reader.Geometry(), reader.Report());
        rows.Fill();
        ASSERT_EQ(5, rows.RowCount());
        answers = {1};
        ASSERT_TRUE(rows.Accept()) << testing::PrintToString(asked);
        EXPECT_EQ("22", rows.Cell(2, pos::k_cImportStartX));  // starts where the arc before it ended
        EXPECT_EQ(1, rows.InsertedLines());
        const std::vector<std::pair<long long, long long>> visited = {{2, 0},  {22, 0}, {23, 10},
                                                                      {40, 0}, {50, 0}, {60, 10}};
        EXPECT_EQ(visited, Visited(*drawing, mode == 0));
        const std::string notice = rows.ImportNotice();
        EXPECT_NE(std::string::npos, notice.find("1 straight lines were inserted")) << notice;
        EXPECT_NE(std::string::npos, notice.find("1 lines of the drawing are shorter than one unit")) << notice;
        EXPECT_NE(std::string::npos, notice.find("1 arcs of the drawing were left out")) << notice;
    }
}

// The drawing's own precision decides what meets: with no decimal places, a
// gap of 0.3 is no gap; with four it is, and a line leads across it.
TEST_F(POSGridTest, TheDrawingsPrecisionDecidesWhereItsPiecesMeet)
{
    for (int places : {0, 4}) {
        SCOPED_TRACE(places);
        CDXFReader reader;
        auto drawing = reader.ReadText("  0\nSECTION\n  2\nHEADER\n  9\n$LUPREC\n 70\n" + std::to_string(places) +
                                       "\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n"
                                       "  0\nLINE\n 10\n0\n 20\n0\n 11\n10.6\n 21\n0\n"
                                       "  0\nLINE\n 10\n10.3\n 20\n0\n 11\n20\n 21\n0\n"
                                       "  0\nENDSEC\n  0\nEOF\n");
        ASSERT_NE(nullptr, drawing) << reader.LastError();
        pos::CDXFImportLogic rows(*drawing, 1, reader.Geometry());
        rows.Fill();
        answers = {1};
        ASSERT_TRUE(rows.Accept()) << testing::PrintToString(asked);
        EXPECT_EQ(places == 0 ? 0 : 1, rows.InsertedLines());
        EXPECT_EQ(places == 0 ? 2u : 3u, drawing->mapSteps.size());
    }
}

// A row the user edits is the user's point: its drawing's coordinate no longer counts.
TEST_F(POSGridTest, AnEditedStartIsJoinedByItsWholeUnits)
{
    CDXFReader reader;
    auto drawing = reader.ReadFile(POS_TEST_DATA "/segments-meet-between-units.dxf");
    ASSERT_NE(nullptr, drawing);
    pos::CDXFImportLogic rows(*drawing, 1, reader.Geometry());
    rows.Fill();
    rows.SetCell(2, pos::k_cImportStartX, "24");
    answers = {1};
    ASSERT_TRUE(rows.Accept()) << testing::PrintToString(asked);
    EXPECT_EQ("24", rows.Cell(2, pos::k_cImportStartX));
    EXPECT_EQ(2, rows.InsertedLines());  // to the edited start, and across the gap
}

// The table refuses a speed the interpolation instructions refuse (and that
// would stop the PLC with error 64), naming the row and selecting the cell.
TEST_F(POSGridTest, TheTableRefusesSpeedsThePulseOutputsCannotRunNamingTheRow)
{
    struct {
        int row, column;
        const char* text;
        const char* refusal;
    } cases[] = {
        {1, pos::k_cTableMaxSpeed, "0",
         "[Segment No:2]Speed (Hz)Maximum lies beyond the frequencies of the pulse outputs. Please input an integer "
         "from 1 to 100000."},
        {1, pos::k_cTableMaxSpeed, "100001",
         "[Segment No:2]Speed (Hz)Maximum lies beyond the frequencies of the pulse outputs. Please input an integer "
         "from 1 to 100000."},
        {2, pos::k_cTableStartSpeed, "100001",
         "[Segment No:3]Speed (Hz)Initial lies beyond the frequencies of the pulse outputs. Please input an integer "
         "from 0 to 100000."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        config.mapSteps.clear();
        pos::CSetTableLogic table(config);
        SetRows(table, {{"1", "Straight line", "", "10", "0", "100000", "100", "0", "", ""},
                        {"2", "Straight line", "", "0", "100", "1000", "200", "0", "", ""},
                        {"3", "Straight line", "", "10", "100", "1000", "300", "0", "", ""}});
        table.SetCell(c.row, c.column, c.text);
        EXPECT_FALSE(table.Store(false));
        EXPECT_EQ(c.refusal, asked.back());
        EXPECT_EQ(c.row, table.CurrentRow());
        EXPECT_EQ(c.column, table.CurrentColumn());
        EXPECT_TRUE(config.mapSteps.empty());
    }
    // At the ends of the range (initial 0, maximum 100000, no ramp) the table is stored.
    pos::CSetTableLogic table(config);
    SetRows(table, {{"1", "Straight line", "", "0", "0", "100000", "100", "0", "", ""}});
    EXPECT_TRUE(table.Store(false)) << testing::PrintToString(asked);
    EXPECT_EQ(100000, config.mapSteps.at(1)->nMaxSpeed);
}

