// The drawing reader over drawings the tests write and over real drawings.

#include "wizards/pos/DXFReader.h"

#include "model/StringTable.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace {

// An ASCII drawing: the pairs of its ENTITIES section, in "code\nvalue\n" lines.
std::string drawing(const std::vector<std::pair<int, std::string>>& pairs)
{
    std::ostringstream out;
    out << "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  0\nENDSEC\n";
    out << "  0\nSECTION\n  2\nENTITIES\n";
    for (const auto& [code, value] : pairs) out << code << "\n" << value << "\n";
    out << "  0\nENDSEC\n  0\nEOF\n";
    return out.str();
}

struct structSeg {
    int type, sx, sy, ex, ey, cx, cy;
    bool operator==(const structSeg&) const = default;
};

std::vector<structSeg> segments(const structPOSGuideData& record)
{
    std::vector<structSeg> out;
    for (const auto& [key, s] : record.mapSteps)
        out.push_back({s->nType, s->nStartX, s->nStartY, s->nEndX, s->nEndY, s->nCenterX, s->nCenterY});
    return out;
}

std::vector<std::pair<int, std::string>> lwpolyline(int flags, const std::vector<std::pair<int, int>>& points)
{
    std::vector<std::pair<int, std::string>> pairs = {{0, "LWPOLYLINE"}, {8, "0"}, {90, std::to_string(points.size())},
                                                      {70, std::to_string(flags)}};
    for (auto [x, y] : points) {
        pairs.push_back({10, std::to_string(x)});
        pairs.push_back({20, std::to_string(y)});
    }
    return pairs;
}

} // namespace

TEST(DXFReader, LinesAndArcsBecomeSegmentsInTheirOrder)
{
    CDXFReader reader;
    auto record = reader.ReadText(drawing({
        {0, "LINE"}, {8, "10"}, {62, "20"}, {10, "1.5"}, {20, "-1.5"}, {11, "2.49"}, {21, "0"},
        {0, "ARC"}, {8, "ARC"}, {10, "0"}, {20, "0"}, {40, "100"}, {50, "0"}, {51, "90"},
        {0, "TEXT"}, {1, "LINE"}, {10, "99"},
        {0, "ARC"}, {10, "0"}, {20, "0"}, {40, "100"}, {50, "350"}, {51, "10"},
        {0, "ARC"}, {10, "5"}, {20, "5"}, {40, "10"}, {50, "45"}, {51, "45"},
    }));
    ASSERT_NE(nullptr, record) << reader.LastError();
    // A layer named "10" or "ARC" and a colour 20 are values, not codes or entities.
    const std::vector<structSeg> expected = {
        {1, 2, -1, 2, 0, 0, 0},
        {3, 100, 0, 0, 100, 0, 0},
        {3, 98, -17, 98, 17, 0, 0},
        {3, 12, 12, 12, 12, 5, 5},
    };
    EXPECT_EQ(expected, segments(*record));
    EXPECT_EQ(0, record->mapSteps.begin()->first);  // keys from 0
}

TEST(DXFReader, PolylinesCloseOnTheirFlagBitAndBulgesMakeArcs)
{
    CDXFReader reader;
    const std::vector<std::pair<int, int>> square = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    auto closed = reader.ReadText(drawing(lwpolyline(1, square)));
    ASSERT_NE(nullptr, closed);
    ASSERT_EQ(4u, closed->mapSteps.size());
    EXPECT_EQ((structSeg{1, 0, 100, 0, 0, 0, 0}), segments(*closed).back());
    EXPECT_EQ(3u, reader.ReadText(drawing(lwpolyline(0, square)))->mapSteps.size());
    // Flag 128 (plinegen) is no closing flag.
    EXPECT_EQ(3u, reader.ReadText(drawing(lwpolyline(128, square)))->mapSteps.size());

    // A half circle from (100, 0) to (-100, 0) through (0, 100): bulge 1.
    auto pairs = lwpolyline(0, {{100, 0}, {-100, 0}});
    pairs.insert(pairs.begin() + 6, {42, "1"});
    auto arc = reader.ReadText(drawing(pairs));
    ASSERT_NE(nullptr, arc);
    EXPECT_EQ((std::vector<structSeg>{{3, 100, 0, -100, 0, 0, 0}}), segments(*arc));
    // A quarter clockwise: bulge -tan(22.5°) from (0, 100) to (100, 0) about the origin.
    pairs = lwpolyline(0, {{0, 100}, {100, 0}});
    pairs.insert(pairs.begin() + 6, {42, "-0.41421356"});
    auto quarter = reader.ReadText(drawing(pairs));
    ASSERT_NE(nullptr, quarter);
    EXPECT_EQ((std::vector<structSeg>{{2, 0, 100, 100, 0, 0, 0}}), segments(*quarter));
}

TEST(DXFReader, DamagedAndOutOfRangeDrawingsAreRefusedWithAReason)
{
    CDXFReader reader;
    EXPECT_EQ(nullptr, reader.ReadText("  0\nSECTION\n  2\nENTITIES\nLINE\n"));
    // The user reads why in the UI language, with the line it stopped at.
    EXPECT_EQ(reader.LastError(), "第5行：图形文件已损坏（此处应为组码）");
    EXPECT_EQ(nullptr, reader.ReadText(drawing({{0, "LINE"}, {10, "1e12"}, {20, "0"}, {11, "0"}, {21, "0"}})));
    EXPECT_NE(std::string::npos, reader.LastError().find("range"));
    EXPECT_EQ(nullptr, reader.ReadFile("/nonexistent/drawing.dxf"));
    // A value that is no number counts as 0; an empty drawing gives no segments.
    auto odd = reader.ReadText(drawing({{0, "LINE"}, {10, "abc"}, {20, "3"}, {11, "4"}, {21, "5"}}));
    ASSERT_NE(nullptr, odd);
    EXPECT_EQ((std::vector<structSeg>{{1, 0, 3, 4, 5, 0, 0}}), segments(*odd));
    EXPECT_TRUE(reader.ReadText("")->mapSteps.empty());
}

TEST(DXFReader, PolylineFlagsBeyond32BitsRefuseTheDrawing)
{
    CDXFReader reader;
    for (const char* flags : {"1e49", "-1e49", "nan", "inf", "2147483648"}) {
        SCOPED_TRACE(flags);
        auto pairs = lwpolyline(0, {{0, 0}, {10, 0}, {10, 10}});
        pairs[3].second = flags;
        EXPECT_EQ(nullptr, reader.ReadText(drawing(pairs)));
        EXPECT_NE(std::string::npos, reader.LastError().find("polyline flags")) << reader.LastError();
        EXPECT_NE(std::string::npos, reader.LastError().find("line 22")) << reader.LastError();
    }
    // The ends of the range are flags like any other: odd ones close the polyline.
    for (const char* flags : {"2147483647", "-2147483647"}) {
        SCOPED_TRACE(flags);
        auto pairs = lwpolyline(0, {{0, 0}, {10, 0}, {10, 10}});
        pairs[3].second = flags;
        auto record = reader.ReadText(drawing(pairs));
        ASSERT_NE(nullptr, record) << reader.LastError();
        EXPECT_EQ(3u, record->mapSteps.size());
    }
}

TEST(DXFReader, RealDrawingsOfAPartsLibraryRead)
{
    CDXFReader reader;
    auto kinematic = reader.ReadFile(POS_TEST_DATA "/kin148.dxf");  // one line and two arcs
    ASSERT_NE(nullptr, kinematic) << reader.LastError();
    ASSERT_EQ(3u, kinematic->mapSteps.size());
    int arcs = 0;
    for (const auto& [key, s] : kinematic->mapSteps) arcs += s->nType == 3;
    EXPECT_EQ(2, arcs);
    auto block = reader.ReadFile(POS_TEST_DATA "/block4.dxf");  // one closed three-vertex polyline
    ASSERT_NE(nullptr, block) << reader.LastError();
    EXPECT_EQ(3u, block->mapSteps.size());
}

TEST(DXFReader, ThreeHundredEntitiesAllRead)
{
    std::vector<std::pair<int, std::string>> pairs;
    for (int i = 0; i < 300; ++i) {
        pairs.insert(pairs.end(), {{0, "LINE"}, {10, std::to_string(i)}, {20, "0"}, {11, std::to_string(i + 1)}, {21, "0"}});
    }
    CDXFReader reader;
    auto record = reader.ReadText(drawing(pairs));
    ASSERT_NE(nullptr, record);
    EXPECT_EQ(300u, record->mapSteps.size());
    EXPECT_EQ(299, record->mapSteps.rbegin()->first);
}

TEST(DXFReader, AClosedPolylineOfTwoBulgedVerticesIsTheFullCircle)
{
    // Two half circles about the origin, as drawing programs save a circle made a polyline.
    auto pairs = lwpolyline(1, {{100, 0}, {-100, 0}});
    pairs.insert(pairs.begin() + 6, {42, "1"});
    pairs.push_back({42, "1"});
    CDXFReader reader;
    auto circle = reader.ReadText(drawing(pairs));
    ASSERT_NE(nullptr, circle) << reader.LastError();
    EXPECT_EQ((std::vector<structSeg>{{3, 100, 0, -100, 0, 0, 0}, {3, -100, 0, 100, 0, 0, 0}}), segments(*circle));
    EXPECT_TRUE(reader.Report().Empty());

    // A closed polyline whose last vertex repeats the first gets no edge of no length.
    auto repeated = reader.ReadText(drawing(lwpolyline(1, {{0, 0}, {100, 0}, {100, 100}, {0, 0}})));
    ASSERT_NE(nullptr, repeated);
    EXPECT_EQ(3u, repeated->mapSteps.size());
}

// A circle drawn as an arc that stops short of a whole turn by less than the
// drawing's precision is the whole circle: it ends where it starts, and stays.
// An arc short of the turn by more is an arc, left out when its ends fall on
// one whole-unit point. The header's precision decides.
TEST(DXFReader, AnArcWithinTheDrawingsPrecisionOfAWholeTurnIsTheWholeCircle)
{
    struct structCase {
        const char* name;
        int places;  // the header's $LUPREC
        const char *cx, *cy, *radius, *from, *to;
        std::vector<structSeg> expected;
        int pointArcs;
    };
    const structCase cases[] = {
        {"359.99999 degrees", 4, "10", "5", "2.5", "180", "179.99999", {{3, 8, 5, 8, 5, 10, 5}}, 0},
        // Its end would fall a unit below its start, taken to whole units.
        {"ends either side of a half unit", 4, "5", "0", "2.5", "90", "89.9999942704", {{3, 5, 3, 5, 3, 5, 0}}, 0},
        {"a hundredth of a degree short", 4, "10", "5", "2.5", "180", "179.99", {}, 1},
        {"a hundredth short at two places", 2, "10", "5", "2.5", "180", "179.99", {{3, 8, 5, 8, 5, 10, 5}}, 0},
        {"the end a trifle past the start", 4, "10", "5", "2.5", "180", "180.00001", {{3, 8, 5, 8, 5, 10, 5}}, 0},
        {"too small a circle for whole units", 4, "10", "5", "0.4", "0", "359.99999", {}, 1},
    };
    for (const structCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::ostringstream text;
        text << "  0\nSECTION\n  2\nHEADER\n  9\n$LUPREC\n 70\n" << c.places << "\n  0\nENDSEC\n"
             << "  0\nSECTION\n  2\nENTITIES\n  0\nARC\n 10\n" << c.cx << "\n 20\n" << c.cy << "\n 40\n"
             << c.radius << "\n 50\n" << c.from << "\n 51\n" << c.to << "\n  0\nENDSEC\n  0\nEOF\n";
        CDXFReader reader;
        auto record = reader.ReadText(text.str());
        ASSERT_NE(nullptr, record) << reader.LastError();
        EXPECT_EQ(c.expected, segments(*record));
        EXPECT_EQ(c.pointArcs, reader.Report().nPointArcs);
    }
}

// A real drawing's twelve circles, drawn as arcs of 359.99999427°, are read
// as whole circles, none running a turn less one unit. One of them, of radius
// 1.04 about (2.5, 2.5), starts at its centre once taken to whole units: it
// alone is left out, and the notice says why.
TEST(DXFReader, TheCirclesOfARealDrawingAreReadWhole)
{
    CDXFReader reader;
    auto record = reader.ReadFile(POS_TEST_DATA "/kin47.dxf");
    ASSERT_NE(nullptr, record) << reader.LastError();
    int circles = 0, lines = 0;
    for (const auto& [key, s] : record->mapSteps) {
        if (s->nType == 1) {
            ++lines;
            continue;
        }
        ++circles;
        EXPECT_EQ(3, s->nType);
        EXPECT_EQ(std::make_pair(s->nStartX, s->nStartY), std::make_pair(s->nEndX, s->nEndY)) << "segment " << key;
        EXPECT_NE(std::make_pair(s->nStartX, s->nStartY), std::make_pair(s->nCenterX, s->nCenterY)) << "segment " << key;
    }
    EXPECT_EQ(11, circles);
    EXPECT_EQ(4, lines);
    EXPECT_EQ(1, reader.Report().nPointArcs);
    EXPECT_EQ(0, reader.Report().nShortLines);
    // Its two circle entities are named as not imported.
    EXPECT_EQ((std::map<std::string, int>{{"CIRCLE", 2}}), reader.Report().mapSkipped);
    g_fSetUILangID(1033);
    EXPECT_EQ("These entities of the drawing were not imported: CIRCLE \xC3\x97" "2\n"
              "1 arcs of the drawing were left out: in whole units their start falls on their end (or, for a whole "
              "circle, on its centre).",
              reader.ReportText());
    g_fSetUILangID(2052);
}

TEST(DXFReader, EntitiesOfOtherKindsAreCountedByKind)
{
    CDXFReader reader;
    auto record = reader.ReadText(drawing({
        {0, "CIRCLE"}, {8, "0"}, {10, "0"}, {20, "0"}, {40, "50"},
        {0, "LINE"}, {10, "0"}, {20, "0"}, {11, "10"}, {21, "0"},
        {0, "CIRCLE"}, {10, "5"}, {20, "5"}, {40, "1"},
        {0, "ELLIPSE"}, {10, "0"}, {20, "0"}, {11, "20"}, {21, "0"}, {40, "0.5"},
        {0, "SPLINE"}, {70, "8"}, {10, "0"}, {20, "0"}, {10, "5"}, {20, "5"},
        // A block reference with its attributes, and an old-style polyline with its vertices: one each.
        {0, "INSERT"}, {2, "BOLT"}, {66, "1"}, {10, "0"}, {20, "0"},
        {0, "ATTRIB"}, {1, "M6"}, {0, "SEQEND"},
        {0, "POLYLINE"}, {66, "1"}, {0, "VERTEX"}, {10, "0"}, {20, "0"}, {0, "VERTEX"}, {10, "9"}, {20, "9"},
        {0, "SEQEND"},
    }));
    ASSERT_NE(nullptr, record) << reader.LastError();
    EXPECT_EQ((std::vector<structSeg>{{1, 0, 0, 10, 0, 0, 0}}), segments(*record));
    const std::map<std::string, int> skipped = {{"CIRCLE", 2}, {"ELLIPSE", 1}, {"INSERT", 1}, {"POLYLINE", 1},
                                                {"SPLINE", 1}};
    EXPECT_EQ(skipped, reader.Report().mapSkipped);
    EXPECT_FALSE(reader.Report().bTruncated);
    g_fSetUILangID(1033);
    EXPECT_EQ("These entities of the drawing were not imported: CIRCLE \xC3\x97" "2, ELLIPSE \xC3\x97" "1, INSERT \xC3\x97"
              "1, POLYLINE \xC3\x97" "1, SPLINE \xC3\x97" "1",
              reader.ReportText());
    g_fSetUILangID(2052);
    // Entities of the block definitions are not the drawing's.
    auto blocks = reader.ReadText("  0\nSECTION\n  2\nBLOCKS\n  0\nBLOCK\n  0\nCIRCLE\n 40\n1\n  0\nENDBLK\n  0\nENDSEC\n"
                                  "  0\nEOF\n");
    ASSERT_NE(nullptr, blocks);
    EXPECT_TRUE(reader.Report().Empty());
}

TEST(DXFReader, ADrawingThatBreaksOffIsSaidToBeTruncated)
{
    const std::string whole = drawing({{0, "LINE"}, {10, "0"}, {20, "0"}, {11, "10"}, {21, "0"},
                                       {0, "LINE"}, {10, "10"}, {20, "0"}, {11, "10"}, {21, "10"}});
    CDXFReader reader;
    ASSERT_NE(nullptr, reader.ReadText(whole));
    EXPECT_TRUE(reader.Report().Empty());
    // The drawing's first lines only: the second LINE's pairs stand on lines 25 to 34.
    auto firstLines = [&whole](int n) {
        size_t at = 0;
        for (int i = 0; i < n; ++i) at = whole.find('\n', at) + 1;
        return whole.substr(0, at);
    };
    struct {
        int lines;        // where the file ends
        size_t segments;  // what is still taken
    } cases[] = {
        {34, 2},  // the second line whole, ENDSEC and EOF missing
        {32, 1},  // the second line without its end: left out
        {36, 2},  // all entities, no end-of-file mark
        {33, 1},  // a group code without its value
    };
    g_fSetUILangID(1033);
    for (const auto& c : cases) {
        auto record = reader.ReadText(firstLines(c.lines));
        ASSERT_NE(nullptr, record) << c.lines << reader.LastError();
        EXPECT_EQ(c.segments, record->mapSteps.size()) << c.lines;
        EXPECT_TRUE(reader.Report().bTruncated) << c.lines;
        EXPECT_EQ(c.lines, reader.Report().nLastLine);
        EXPECT_EQ("The drawing is truncated: it breaks off after line " + std::to_string(c.lines) +
                      " and what followed is missing.",
                  reader.ReportText());
    }
    g_fSetUILangID(2052);
}

TEST(DXFReader, MirroredArcsAndPolylinesAreReadInThePlanesOwnView)
{
    // An arc seen from below (extrusion 0, 0, -1): its X runs the other way, so it turns clockwise.
    CDXFReader reader;
    auto arc = reader.ReadText(drawing({{0, "ARC"}, {10, "100"}, {20, "0"}, {30, "0"}, {40, "100"}, {50, "0"},
                                        {51, "90"}, {210, "0"}, {220, "0"}, {230, "-1"}}));
    ASSERT_NE(nullptr, arc);
    EXPECT_EQ((std::vector<structSeg>{{2, -200, 0, -100, 100, -100, 0}}), segments(*arc));
    auto pairs = lwpolyline(0, {{100, 0}, {-100, 0}});
    pairs.insert(pairs.begin() + 6, {42, "1"});
    pairs.push_back({230, "-1"});
    auto half = reader.ReadText(drawing(pairs));
    ASSERT_NE(nullptr, half);
    EXPECT_EQ((std::vector<structSeg>{{2, -100, 0, 100, 0, 0, 0}}), segments(*half));
}

TEST(DXFReader, ABinaryDrawingAndAMarkedTextAreToldApart)
{
    CDXFReader reader;
    EXPECT_EQ(nullptr, reader.ReadText(std::string("AutoCAD Binary DXF\r\n\x1a\0\x00\x00", 24)));
    EXPECT_EQ("这是二进制格式的DXF文件，请将图形另存为ASCII格式的DXF文件后再导入", reader.LastError());
    // A text that starts with a byte-order mark reads as any other.
    auto marked = reader.ReadText("\xEF\xBB\xBF" + drawing({{0, "LINE"}, {10, "1"}, {20, "2"}, {11, "3"}, {21, "4"}}));
    ASSERT_NE(nullptr, marked) << reader.LastError();
    EXPECT_EQ((std::vector<structSeg>{{1, 1, 2, 3, 4, 0, 0}}), segments(*marked));
}

// Pieces shorter than one unit in whole units are left out and counted: a
// line that would move nothing, an arc that would run as the whole circle.
// A whole circle of equal angles stays. The drawing's own ends are kept, with
// its precision as the distance within which two points are one.
TEST(DXFReader, SegmentsShorterThanAUnitAreLeftOutAndTheDrawingsOwnEndsKept)
{
    CDXFReader reader;
    auto record = reader.ReadFile(POS_TEST_DATA "/segments-meet-between-units.dxf");
    ASSERT_NE(nullptr, record) << reader.LastError();
    const std::vector<structSeg> expected = {
        {1, 0, 0, 2, 0, 0, 0},       {3, 2, 0, 22, 0, 12, 0}, {1, 23, 0, 23, 10, 0, 0},
        {1, 40, 0, 50, 0, 0, 0},     {3, 50, 0, 60, 10, 50, 10},
    };
    EXPECT_EQ(expected, segments(*record));
    EXPECT_EQ(1, reader.Report().nShortLines);
    EXPECT_EQ(1, reader.Report().nPointArcs);
    EXPECT_FALSE(reader.Report().Empty());
    g_fSetUILangID(1033);
    EXPECT_EQ("1 lines of the drawing are shorter than one unit in whole units and were left out.\n"
              "1 arcs of the drawing were left out: in whole units their start falls on their end (or, for a whole "
              "circle, on its centre).",
              reader.ReportText());
    g_fSetUILangID(2052);
    const structDXFGeometry& drawn = reader.Geometry();
    ASSERT_EQ(5u, drawn.mapEnds.size());
    EXPECT_NEAR(22.4999999, drawn.mapEnds.at(1).fEndX, 1e-9);
    EXPECT_EQ(22.5, drawn.mapEnds.at(2).fStartX);
    EXPECT_DOUBLE_EQ(0.5e-4, drawn.fTolerance);
    EXPECT_TRUE(drawn.Meet(22.4999999, 0, 22.5, 0));
    EXPECT_FALSE(drawn.Meet(22.49, 0, 22.5, 0));

    // The precision the header names: 0 places make half a unit one point.
    auto coarse = reader.ReadText("  0\nSECTION\n  2\nHEADER\n  9\n$LUPREC\n 70\n0\n  0\nENDSEC\n"
                                  "  0\nSECTION\n  2\nENTITIES\n  0\nARC\n 10\n5\n 20\n5\n 40\n10\n 50\n45\n 51\n45\n"
                                  "  0\nENDSEC\n  0\nEOF\n");
    ASSERT_NE(nullptr, coarse) << reader.LastError();
    EXPECT_DOUBLE_EQ(0.5, reader.Geometry().fTolerance);
    EXPECT_EQ(1u, coarse->mapSteps.size());  // the whole circle stays
    EXPECT_EQ(0, reader.Report().nPointArcs);
}

