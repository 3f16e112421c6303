// The ladder view on the offscreen platform: the caret and the selection,
// keeping the caret in view, the zoom, drawing into an image (the rail, the
// locked notice, the network labels and a stored reference picture of a
// small network), printing to PDF, and the editor's registration.

#include "LadderViewFixture.h"

#include "editors/ladder/LadderEditorRegistration.h"

#include "docview/PlaceholderDoc.h"
#include "tests/support/ReferenceImage.h"
#include "model/SimpleDatas.h"

#include <QApplication>
#include <QImage>
#include <QWheelEvent>
#include <QPainter>
#include <QPrinter>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Adds grid measures and pixel probes to the shown view, so a test can say where something must be
// drawn and count ink there instead of comparing whole pictures.
class CLadderViewTest : public CLadderViewFixture {
protected:
    // W, H and M read the live grid size and margin each time they are called, so expected
    // positions follow a RecalcGridSize. At 100 percent these document units are used directly as
    // image pixels.
    int W() const { return static_cast<int>(g_LDGridSize.nWidth); }
    int H() const { return static_cast<int>(g_LDGridSize.nHeight); }
    int M() const { return m_doc.GetLeftMargin(); }
    // The client area as the window shows it (or an image of the size given).
    QImage Render(QSize size = QSize())
    {
        // A default QSize is -1 by -1 and so not valid, which is how a call without an argument
        // selects the viewport's size.
        if (!size.isValid()) size = m_view->viewport()->size();
        // QImage leaves its pixels uninitialised, so the counts below rely on RenderTo painting
        // the whole area, background included.
        QImage image(size, QImage::Format_RGB32);
        QPainter p(&image);
        m_view->RenderTo(p, size);
        return image;
    }
    // Counts pixels whose grey value is below 110. The band colour C4 E4 FF has grey 221 and so
    // counts as light, which lets label text and rail be counted on top of it.
    static int DarkPixels(const QImage& image, const QRect& area)
    {
        int n = 0;
        // The area is clipped first, so callers may pass rectangles that run past the image. An
        // area wholly outside gives an empty rectangle and a count of 0.
        const QRect r = area.intersected(image.rect());
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (qGray(image.pixel(x, y)) < 110) ++n;
        return n;
    }
};

TEST_F(CLadderViewTest, TheCaretSnapsToAWideBoxAndTheFocusCoversIt)
{
    // X0 takes column 0 and the box takes columns 1 to 4, one for ADD and one for each of its
    // three operands. Column 3 is therefore inside the box, and the caret has to land on its first
    // column, 1.
    Load("[X0] {ADD D0 D1 D2} (Y0)");
    m_view->FullRefresh();
    m_view->MoveCaretTo(0, 3, true);
    EXPECT_EQ(m_view->GetCaretCol(), 1);
    const structLDRect sel = m_view->GetSelection();
    // The right edge is exclusive: columns 1 to 4 run from M() + 1 * W() to M() + 5 * W().
    EXPECT_EQ(sel, (structLDRect{M() + W(), 0, M() + 5 * W(), H()}));
    // A plain cell is one column wide.
    m_view->MoveCaretTo(1, 3, true);
    EXPECT_EQ(m_view->GetSelection().Width(), W());
}

TEST_F(CLadderViewTest, MoveCaretToClampsColumnsAndTheFirstRowOnly)
{
    // Both values are out of range: row -3 is raised to the first row and column 40 is lowered to
    // the last column.
    m_view->MoveCaretTo(-3, 40, false);
    EXPECT_EQ(m_view->GetCaretRow(), CLDData::nMinRow);
    EXPECT_EQ(m_view->GetCaretCol(), CLDData::nMaxCol);
    // Rows have no upper clamp: 5000 is kept although the document holds nothing there, while
    // column -2 goes to the first column.
    m_view->MoveCaretTo(5000, -2, false);
    EXPECT_EQ(m_view->GetCaretRow(), 5000);
    EXPECT_EQ(m_view->GetCaretCol(), CLDData::nMinCol);
    // The document edits at the view's caret.
    EXPECT_EQ(m_doc.GetCaretRow(), 5000);
}

TEST_F(CLadderViewTest, SelectAllTakesOneMoreRowWhenTheLastRowHoldsALine)
{
    // Neither row has a vertical line, so the selection ends right below the second row, at 2 *
    // H().
    Load("[X0] (Y0)\n[X1] (Y1)");
    m_view->SelectAll();
    EXPECT_EQ(m_view->GetSelection().bottom, 2 * H());
    EXPECT_TRUE(m_view->IsSelecting());
    EXPECT_TRUE(m_view->HasSelection());
    // The bar after [X1] puts a vertical line in the last row. The selection then takes in row 2
    // as well and ends at 3 * H().
    Load("[X0] (Y0)\n[X1]| (Y1)");
    m_view->SelectAll();
    EXPECT_EQ(m_view->GetSelection().bottom, 3 * H());
    EXPECT_EQ(m_view->GetSelection().left, M());
    // The width does not depend on the content: the selection reaches past the last possible
    // column even though the rows use two.
    EXPECT_EQ(m_view->GetSelection().right, M() + (CLDData::nMaxCol + 1) * W());
}

TEST_F(CLadderViewTest, EnsureVisibleFromTheRightEdgeLeavesTheCellOneUnitInside)
{
    Load("[X0] (Y0)");
    m_view->FullRefresh();
    // Column 14 ends at M() + 15 * W(), far beyond the 640 pixels of the fixture's window, so the
    // view must scroll sideways to show it.
    m_view->MoveCaretTo(0, 14, true);
    const structLDRect visible = m_view->GetVisibleDocRect();
    EXPECT_GT(m_view->GetScrollPosition().x, 0);
    // The scroll goes just far enough to leave one unit free to the right of the focus rectangle.
    // Scrolling less would cut off its edge.
    EXPECT_EQ(visible.right, m_view->GetSelection().right + 1);
    // Back to the first column: the scroll returns to the margin's edge.
    m_view->MoveCaretTo(0, 0, true);
    EXPECT_EQ(m_view->GetScrollPosition().x, 0);
}

TEST_F(CLadderViewTest, FarDownTheProgramTheVisibleRowsAreDrawn)
{
    std::string grid;
    // Row 450 alone has elements, with the contact in column 0, the box in 1 to 3 and the coil in
    // 4. Ink in the probed area can then come from no other row.
    for (int r = 0; r < 600; ++r) grid += r == 450 ? "[X0] {MOV K1 D0} (Y0)\n" : ". . .\n";
    Load(grid);
    m_view->FullRefresh();
    // Starting at M() + 2 skips the rail, and the width of 5 * W() - 4 stops two pixels short of
    // column 5, where the caret's focus rectangle would add dark pixels.
    const QRect cells(M() + 2, 0, 5 * W() - 4, 320);  // left of the caret's column
    m_view->MoveCaretTo(0, 5, true);
    // First the counter-check: at the top, where the rows are empty, the same area must hold no
    // ink, or the count after scrolling would prove nothing.
    EXPECT_EQ(DarkPixels(Render(), cells), 0);
    m_view->MoveCaretTo(450, 5, true);
    EXPECT_GT(m_view->GetScrollPosition().y, 400 * H());
    const QImage image = Render();
    EXPECT_GT(DarkPixels(image, cells), 100);
    // The status pane shows the caret one-based.
    EXPECT_EQ(m_view->CaretStatusText(), "行:  451, 列:    6");
}

TEST_F(CLadderViewTest, AWheelNotchMovesFourLinesAndOneWithCtrl)
{
    std::string grid;
    for (int r = 0; r < 200; ++r) grid += "[X0] (Y0)\n";
    Load(grid);
    m_view->FullRefresh();
    // Sends one wheel event to the viewport and returns the scroll position after it. sendEvent
    // delivers synchronously, so the position is already up to date. A negative delta scrolls
    // down, and 120 is one notch.
    auto wheel = [&](int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWheelEvent event(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(m_view->viewport(), &event);
        return m_view->GetScrollPosition().y;
    };
    const auto sizes = m_view->GetDeviceScrollSizes();
    // One line of the view's own and three of the base.
    EXPECT_EQ(wheel(-120), 4 * sizes.lineHeight);
    // Positions add up over the test. With Ctrl the base adds nothing and only the view's own line
    // counts, so 4 lines become 5.
    EXPECT_EQ(wheel(-120, Qt::ControlModifier), 5 * sizes.lineHeight);
    // Ten notches at once: ten lines, and the base's three lines a notch stop at one page.
    EXPECT_EQ(wheel(-1200), 15 * sizes.lineHeight + sizes.pageHeight);
    // One notch back takes off four lines again, 15 - 4 = 11, and the page from the step before
    // remains.
    EXPECT_EQ(wheel(120), 11 * sizes.lineHeight + sizes.pageHeight);
}

TEST_F(CLadderViewTest, ZoomPercentIsClampedLikeTheFactor)
{
    Load("[X0] (Y0)");
    // The percentage is limited to 20 up to 1000: 1500 becomes 1000, which is a factor of 10, and
    // 5 becomes 20.
    m_view->SetZoomPercent(1500);
    EXPECT_EQ(m_view->GetZoomPercent(), 1000);
    EXPECT_FLOAT_EQ(m_view->GetZoomFactor(), 10.0f);
    const auto sizes = m_view->GetDeviceScrollSizes();
    // The scroll line follows the clamped zoom: one column's width times 10, not times 15.
    EXPECT_EQ(sizes.lineWidth, W() * 10);
    m_view->SetZoomPercent(5);
    EXPECT_EQ(m_view->GetZoomPercent(), 20);
}

TEST_F(CLadderViewTest, TheRailIsTwoLinesFromFullSizeAndOneBelow)
{
    Load("[X0] (Y0)");
    const int y = 300;  // below the diagram
    m_view->SetZoomPercent(100);
    QImage image = Render();
    // A strip one pixel high across the window crosses the rail and nothing else dark, so the
    // count equals the rail's thickness in pixels.
    EXPECT_EQ(DarkPixels(image, QRect(0, y, 640, 1)), 2);
    // Fixes the place as well as the thickness: one of the two lines lies directly left of the
    // first cell.
    EXPECT_EQ(qGray(image.pixel(M() - 1, y)), qGray(qRgb(0, 0, 0)));
    // The band left of the rail.
    EXPECT_EQ(image.pixel(2, y), qRgb(0xC4, 0xE4, 0xFF));
    m_view->SetZoomPercent(75);
    image = Render();
    EXPECT_EQ(DarkPixels(image, QRect(0, y, 640, 1)), 1);
}

TEST_F(CLadderViewTest, ALockedDocumentShowsOnlyTheBandTheRailAndTheNotice)
{
    Load("[X0] [X1] [X2] [X3] (Y0)\n[X4] (Y4)");
    // The lock is set after loading, so the document really has elements that drawing must hold
    // back.
    m_doc.GetData()->SetLocked(true);
    ASSERT_TRUE(m_doc.IsLocked());
    const QImage image = Render();
    // The notice, in the comment colour.
    int green = 0;
    // Any pixel that is not white counts here, because the notice's colour need not be dark enough
    // for DarkPixels. The search starts at M() + 2, past the rail.
    for (int y = 5; y < 50; ++y)
        for (int x = M() + 2; x < M() + 300; ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) ++green;
    EXPECT_GT(green, 20);
    // Nothing else right of the rail: no cells, no focus rectangle.
    EXPECT_EQ(DarkPixels(image, QRect(M() + 1, 50, 640, 270)), 0);
    EXPECT_EQ(DarkPixels(image, QRect(M() + 300, 0, 640, 50)), 0);
}

TEST_F(CLadderViewTest, NetworkLabelsGoAtTheFirstEditAndComeBackAfterSaving)
{
    Load("[X0] (Y0)");
    m_doc.GetData()->AddNetwork(0);
    m_view->FullRefresh();
    // The strip ends three units before the margin's edge, so the rail at M() - 1 cannot be
    // counted as label text.
    const QRect strip(0, 0, M() - 3, H());
    EXPECT_GT(DarkPixels(Render(), strip), 10);
    // Type makes a real edit that marks the document as modified. That flag decides whether labels
    // are drawn, as MarkSaved brings them back with the network unchanged.
    ASSERT_TRUE(Type(1, 0, "LD X1"));
    ASSERT_TRUE(m_doc.IsModified());
    EXPECT_EQ(DarkPixels(Render(), strip), 0);
    m_doc.MarkSaved();
    EXPECT_GT(DarkPixels(Render(), strip), 10);
}

TEST_F(CLadderViewTest, DrawingLooksLikeTheStoredReference)
{
    CSimpleDatas settings;
    settings.Set("nElemCommentLine", 2L);
    CSimpleDatas* before = CResourceCenter::m_pSimpleDatas;
    // The resource centre holds a plain pointer to these local settings, so the old pointer has to
    // be put back before the function ends.
    CResourceCenter::m_pSimpleDatas = &settings;
    // Contacts in series and in parallel, a coil, a box with operands, a comment.
    Load("#fill the tank\n"
         "[X0]| [X1]| (Y0)\n"
         ". [/X2]\n"
         "[^X3] {MOV K10 D0} .\n");
    // The comment line takes row 0, so X0 is the element at row 1, column 0.
    m_doc.GetData()->GetElem(1, 0)->SetComment("start");
    m_doc.GetData()->AddNetwork(0);
    // The grid is measured again after the setting and the element comment are in place, and
    // before anything is drawn with it.
    m_view->RecalcGridSize(true);
    m_view->FullRefresh();
    // The focus rectangle is part of the picture, so the caret needs a fixed place: here an empty
    // cell right of the diagram's last row.
    m_view->MoveCaretTo(3, 5, true);
    // A fixed size keeps the picture independent of how large the viewport turns out to be.
    const QImage image = Render(QSize(560, 260));
    CResourceCenter::m_pSimpleDatas = before;

    g_fExpectMatchesReference(image, std::string(TARVIK_TEST_DATA_DIR) + "/ladder_network.png");
}

// Counts the page objects in the raw PDF bytes. A file that cannot be opened reads as empty, which
// fails the header check and gives 0 pages.
int pdfPageCount(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string pdf = ss.str();
    EXPECT_EQ(pdf.rfind("%PDF", 0), 0u);
    int pages = 0;
    // The searched text is also the start of "/Type /Pages", the node that holds the page tree.
    // Comparing 12 characters leaves that node out.
    for (size_t at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1))
        if (pdf.compare(at, 12, "/Type /Pages") != 0) ++pages;
    return pages;
}

TEST_F(CLadderViewTest, PrintingAWideDiagramToPdfCutsSlicesAndLabelsOnlyTheFirst)
{
    // 20 columns of 66 units: 13.4 inches, more than one A4 width.
    std::string row;
    for (int c = 0; c < 19; ++c) row += "[X" + std::to_string(c) + "] ";
    Load(row + "(Y0)");
    m_doc.GetData()->AddNetwork(0);
    m_view->FullRefresh();
    CTempDir dir;
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString((dir.path / "ladder.pdf").string()));
    ASSERT_TRUE(m_view->PrintTo(printer));
    // This is a reference into the view, and the second PrintTo below lays the pages out again.
    // The later part therefore asks for the layout anew.
    const structPrintLayout& layout = m_view->GetPrintLayout();
    ASSERT_GE(layout.arrPages.size(), 2u);
    EXPECT_EQ(pdfPageCount(dir.path / "ladder.pdf"), layout.nTotalPages);
    ASSERT_EQ(m_view->GetPrintedFooters().size(), static_cast<size_t>(layout.nTotalPages));
    EXPECT_EQ(m_view->GetPrintedFooters().back(), "第  " + std::to_string(layout.nTotalPages) + "  页");

    // Slice 0 carries the rail and the label; slice 1 neither (its left
    // edge shows cells of the middle of the row).
    const double scale = printer.resolution() * 0.01;
    // EntryTop and the print margin are device pixels. They are turned into units and back, so the
    // result is their sum, rounded down.
    const int top = static_cast<int>((k_nPrintMargin / scale + layout.EntryTop(0) / scale) * scale);
    const QRect strip(0, top, static_cast<int>((M() - 3) * scale), static_cast<int>(H() * scale));
    const int railX = static_cast<int>((M() - 1) * scale);
    // Three pixels wide around the expected column, so that rounding by one pixel to either side
    // still finds the rail.
    const QRect rail(railX - 1, top, 3, static_cast<int>(H() * scale));
    // Draws one page of the current layout into a white image of the printer's size. It needs the
    // layout that PrintTo has left in the view.
    auto pageImage = [&](int page) {
        QImage image(printer.width(), printer.height(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        m_view->PrintPage(p, page);
        return image;
    };
    const QImage first = pageImage(layout.PageOfEntry(0));
    const QImage second = pageImage(layout.PageOfEntry(1));
    EXPECT_GT(DarkPixels(first, strip), 10);
    // A solid line darkens at least one pixel in each row of the strip. Two rows are allowed to
    // miss at the ends because of rounding.
    EXPECT_GE(DarkPixels(first, rail), rail.height() - 2);
    // Cells may cross this place in the second slice, so some ink is accepted, but less than half
    // the height rules out a vertical line.
    EXPECT_LT(DarkPixels(second, rail), rail.height() / 2);

    // A modified program prints no labels.
    ASSERT_TRUE(Type(1, 0, "LD X1"));
    ASSERT_TRUE(m_view->PrintTo(printer));
    const QImage modified = pageImage(m_view->GetPrintLayout().PageOfEntry(0));
    EXPECT_EQ(DarkPixels(modified, strip), 0);
    EXPECT_GE(DarkPixels(modified, rail), rail.height() - 2);
}

TEST_F(CLadderViewTest, ALockedProgramDoesNotPrint)
{
    Load("[X0] (Y0)");
    m_doc.GetData()->SetLocked(true);
    CTempDir dir;
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString((dir.path / "locked.pdf").string()));
    EXPECT_FALSE(m_view->PrintTo(printer));
    // The refusal has to come before a painter starts on the printer, because starting one on a
    // PDF printer creates the output file.
    EXPECT_FALSE(std::filesystem::exists(dir.path / "locked.pdf"));
}

TEST(LadderEditorRegistration, LadderProgramsOpenInTheLadderView)
{
    const structEditorFactory factory = g_fLadderEditorFactory();
    EXPECT_EQ(factory.strId, "CLadderView");
    EXPECT_EQ(factory.fileTypes, (std::vector<int>{k_nFileLD}));
    std::unique_ptr<CMDIDocBase> doc = factory.fnCreateDocument(k_nFileLD);
    // The factory hands out base pointers, so the casts check which concrete classes were made.
    ASSERT_TRUE(dynamic_cast<CLadderDoc*>(doc.get()));
    std::unique_ptr<QWidget> view(factory.fnCreateView(*doc));
    auto* ladder = dynamic_cast<CLadderView*>(view.get());
    ASSERT_TRUE(ladder);
    EXPECT_EQ(static_cast<CLadderDoc*>(doc.get())->GetLadderView(), ladder);
    // The view goes first while the document is still alive. Its destruction has to clear the
    // document's pointer, or the document would go on using a deleted view.
    view.reset();
    EXPECT_EQ(static_cast<CLadderDoc*>(doc.get())->GetLadderView(), nullptr);
}

} // namespace
