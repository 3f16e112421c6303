// Printing an SFC chart: the page plan (header pages, the header's room on
// the first grid page, empty areas skipped with consecutive numbers) and
// the view printing to PDF through QPdfWriter on the offscreen platform.

#include "SFCViewFixture.h"

#include "editors/sfc/SFCPrintLayout.h"

#include <QPageSize>
#include <QPdfWriter>

#include <fstream>
#include <iterator>
#include <regex>

namespace {

// A page of 8.5 x 11 inch, lines of 14, cells of 72 x 22, a grid of 16 x 32 cells.
structSFCPrintMetrics Letter(int headerLines, int gridColumns = 16)
{
    structSFCPrintMetrics m;
    m.nPageWidth = 850;
    m.nPageHeight = 1100;
    m.nLineHeight = 14;
    m.nHeaderLines = headerLines;
    m.nGridWidth = gridColumns * 72 + 10;
    m.nGridHeight = 32 * 22 + 10;
    return m;
}

TEST(SFCPrintLayout, OneAreaGivesOnePageWithTheHeaderRoomAbove)
{
    int calls = 0;
    const structSFCPrintLayout layout = g_fLayoutSFCPages(Letter(10), [&calls](const structSFCRect& area) {
        ++calls;
        return area.left == 5; // elements only in the first page column
    });
    // (1100 - 19) / 14 - 1 lines a page; 140 raised to the next multiple of 22.
    EXPECT_EQ(layout.nLinesPerPage, 76);
    EXPECT_EQ(layout.nHeaderSkip, 154);
    EXPECT_EQ(layout.nHeaderPages, 0);
    EXPECT_EQ(calls, 2); // two page columns (11 cells a page), one page row
    ASSERT_EQ(layout.pages.size(), 1u);
    ASSERT_TRUE(layout.pages.count(1));
    EXPECT_EQ(layout.pages.at(1).area, (structSFCRect{5, 5, 797, 1034 - 154 + 5}));
    EXPECT_EQ(layout.nLastPage, 1);
}

TEST(SFCPrintLayout, ALongHeaderComesFirstOnPagesOfItsOwn)
{
    const structSFCPrintLayout layout = g_fLayoutSFCPages(Letter(200), [](const structSFCRect&) { return true; });
    EXPECT_EQ(layout.nHeaderPages, 2);
    // 48 lines remain for the first grid page: 672 raised to 682.
    EXPECT_EQ(layout.nHeaderSkip, 682);
    ASSERT_FALSE(layout.pages.empty());
    EXPECT_EQ(layout.pages.begin()->first, 3);
    int first = 0, last = 0;
    EXPECT_EQ(g_fSFCHeaderLinesOfPage(2, 76, 200, first, last), -1);
    EXPECT_EQ(g_fSFCHeaderLinesOfPage(3, 76, 200, first, last), 1);
    EXPECT_EQ(first, 152);
    EXPECT_EQ(last, 200);
    EXPECT_EQ(g_fSFCHeaderLinesOfPage(4, 76, 200, first, last), 0);
    EXPECT_EQ(first, last);
    // A whole number of header lines still keeps one full cell row of room.
    EXPECT_EQ(g_fLayoutSFCPages(Letter(76), [](const structSFCRect&) { return true; }).nHeaderSkip, 22);
}

TEST(SFCPrintLayout, EmptyAreasGetNoPageAndTheNumbersStayConsecutive)
{
    // Four page columns; the middle two hold nothing.
    const structSFCPrintLayout layout = g_fLayoutSFCPages(Letter(10, 44), [](const structSFCRect& area) {
        return area.left == 5 || area.left == 5 + 3 * 792;
    });
    ASSERT_EQ(layout.pages.size(), 2u);
    EXPECT_EQ(layout.pages.at(1).nPageCol, 0);
    EXPECT_EQ(layout.pages.at(2).nPageCol, 3);
    EXPECT_EQ(layout.nLastPage, 2);
    // A page too small for one cell row prints the header only, without dividing by nothing.
    structSFCPrintMetrics tiny = Letter(10);
    tiny.nPageHeight = 40;
    const structSFCPrintLayout header = g_fLayoutSFCPages(tiny, [](const structSFCRect&) { return true; });
    EXPECT_TRUE(header.pages.empty());
    EXPECT_EQ(header.nLinesPerPage, 1);
    EXPECT_EQ(header.nLastPage, 10);
}

using CSFCPrintTest = CSFCViewTest;

int PdfPages(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::regex page("/Type\\s*/Page[^s]");
    return static_cast<int>(std::distance(std::sregex_iterator(bytes.begin(), bytes.end(), page), std::sregex_iterator()));
}

TEST_F(CSFCPrintTest, AOneAreaChartPrintsOnePdfPageWithHeaderGridAndNumber)
{
    Put(SFC_INIT_STEP, 0, 0, "S0");
    Put(SFC_TRANS, 1, 0);
    Put(SFC_STEP, 2, 0, "S20");
    CSFCView& view = View();
    view.SetZoom(0.5f); // the screen zoom plays no part
    CSFCTempDir dir;
    const std::string path = (dir.path / "chart.pdf").string();
    {
        QPdfWriter pdf(QString::fromStdString(path));
        pdf.setResolution(600);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        ASSERT_TRUE(view.PrintTo(pdf));
    }
    EXPECT_EQ(PdfPages(path), 1);
    EXPECT_EQ(view.GetPrintedFooters(), (std::vector<std::string>{"第  1  页"}));
    const std::vector<std::string>& header = view.GetPrintHeader();
    // No local variables: the two rules are empty lines around no listing.
    ASSERT_EQ(header.size(), 9u);
    EXPECT_EQ(header[0], "工程名：");
    EXPECT_EQ(header[4], "变量表:");
    ASSERT_EQ(view.GetPrintPages().size(), 1u);
    EXPECT_EQ(view.GetPrintPages().at(1).area.top, 5);
    EXPECT_GT(view.GetPrintHeaderSkip(), 0);
    EXPECT_EQ(view.GetPrintHeaderSkip() % 22, 0);
}

TEST_F(CSFCPrintTest, FarApartElementsPrintOnlyTheirPagesAndALockedChartNothing)
{
    Put(SFC_STEP, 0, 0, "S20");
    Put(SFC_STEP, 0, 40, "S21");
    CSFCView& view = View();
    view.UpdateScrollSizes();
    CSFCTempDir dir;
    const std::string path = (dir.path / "wide.pdf").string();
    {
        QPdfWriter pdf(QString::fromStdString(path));
        pdf.setResolution(300);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        ASSERT_TRUE(view.PrintTo(pdf));
    }
    EXPECT_EQ(PdfPages(path), 2);
    EXPECT_EQ(view.GetPrintedFooters(), (std::vector<std::string>{"第  1  页", "第  2  页"}));
    EXPECT_EQ(view.GetPrintPages().at(1).nPageCol, 0);
    EXPECT_GT(view.GetPrintPages().at(2).nPageCol, 1);

    m_doc.GetSFCData()->SetLocked(true);
    QPdfWriter locked(QString::fromStdString((dir.path / "locked.pdf").string()));
    EXPECT_FALSE(view.PrintTo(locked));
}

} // namespace
