// The designer's mouse, clipboard and key rules in LCD pixels: placing on
// the grid and into the display, dragging by whole cells, the rubber band,
// pasting beside the copied boxes, and the panel keys of a screen.
#include "docview/tests/FakeEditorHost.h"
#include "editors/lcd/LCDDesigner.h"
#include "editors/lcd/LCDDoc.h"

#include <gtest/gtest.h>

namespace {

class LCDDesignerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        designer.m_fnModified = [this] { doc.SetModifiedFlag(true); };
        designer.m_fnProjectModified = [this] { ++projectModified; };
    }
    // A box waiting to be placed, width in pixels.
    std::unique_ptr<CCtrlBase> Waiting(int width, int kind = LCD_CTRL_TEXT)
    {
        auto box = CCtrlBase::Create(kind);
        box->m_rect = {0, 0, width, 16};
        box->m_strText = "T";
        return box;
    }
    CCtrlBase& Place(int x, int y, int width = 16)
    {
        designer.StartPlacement(Waiting(width));
        designer.ButtonDown({x, y});
        designer.ButtonUp({x, y});
        return *doc.Screen().m_arrCtrl.back();
    }
    std::vector<structLCDRect> Rects()
    {
        std::vector<structLCDRect> rects;
        for (const auto& box : doc.Screen().m_arrCtrl)
            rects.push_back(box->m_rect);
        return rects;
    }

    CFakeEditorHost host;
    CFakeEditorHost::CInstalled installed{host};
    CLCDDoc doc;
    CLCDDesigner designer{doc.Screen(), doc.Editor()};
    int projectModified = 0;
};

} // namespace

TEST_F(LCDDesignerTest, APlacedBoxSnapsToTheGridAndStaysOnTheDisplay)
{
    CCtrlBase& box = Place(13, 21);
    EXPECT_EQ(box.m_rect, (structLCDRect{8, 16, 24, 32}));
    EXPECT_FALSE(designer.IsPlacing());
    EXPECT_EQ(doc.Editor().Selection(), std::vector<CCtrlBase*>{&box});
    // 24 characters are 192 pixels: clicked at x = 184 the box ends at the edge.
    CCtrlBase& wide = Place(184, 63, 192);
    EXPECT_EQ(wide.m_rect, (structLCDRect{0, 48, 192, 64}));
    // Each placement is one undoable add.
    ASSERT_TRUE(doc.Editor().Undo());
    EXPECT_EQ(doc.Screen().m_arrCtrl.size(), 1u);
    // Escape leaves placement mode; the next click selects instead of placing.
    designer.StartPlacement(Waiting(16));
    designer.LeavePlacement();
    designer.ButtonDown({100, 40});
    designer.ButtonUp({100, 40});
    EXPECT_EQ(doc.Screen().m_arrCtrl.size(), 1u);
    EXPECT_NE(designer.WaitingBox(), nullptr);
}

TEST_F(LCDDesignerTest, ADragMovesByWholeCellsAndIsNotUndoable)
{
    CCtrlBase& box = Place(16, 0);
    const size_t undoable = doc.History().CanUndo();
    doc.SetModifiedFlag(false);
    designer.ButtonDown({16, 4});
    designer.MouseMove({23, 4}, true);
    EXPECT_EQ(box.m_rect.left, 16); // still in the origin's cell
    EXPECT_FALSE(doc.CMDIDocBase::IsModified());
    designer.MouseMove({24, 4}, true);
    EXPECT_EQ(box.m_rect.left, 24);
    designer.MouseMove({23, 4}, true); // left of the new origin 24
    EXPECT_EQ(box.m_rect.left, 16);
    designer.MouseMove({23, 21}, true);
    EXPECT_EQ(box.m_rect, (structLCDRect{16, 16, 32, 32}));
    designer.ButtonUp({23, 21});
    EXPECT_TRUE(doc.CMDIDocBase::IsModified());
    EXPECT_EQ(doc.History().CanUndo(), undoable != 0);
    // Moving without the button held moves nothing.
    designer.MouseMove({60, 40}, false);
    EXPECT_EQ(box.m_rect.left, 16);
    EXPECT_EQ(designer.PositionText(), "     X: 056,     Y: 040");
}

TEST_F(LCDDesignerTest, ASelectionAtAnEdgeDoesNotMoveOnThatAxis)
{
    CCtrlBase& edge = Place(0, 8);
    CCtrlBase& other = Place(40, 8);
    designer.ButtonDown({2, 40}); // empty area: a rubber band round both
    designer.ButtonUp({100, 40});
    ASSERT_EQ(doc.Editor().Selection().size(), 0u); // both lie above the band
    designer.ButtonDown({0, 0});
    designer.ButtonUp({100, 40});
    ASSERT_EQ(doc.Editor().Selection(), (std::vector<CCtrlBase*>{&edge, &other}));
    designer.ButtonDown({44, 10}); // on a selected box: the whole selection drags
    designer.MouseMove({30, 20}, true);
    EXPECT_EQ(edge.m_rect.left, 0);
    EXPECT_EQ(other.m_rect.left, 40);
    EXPECT_EQ(edge.m_rect.top, 16); // y still moves
    EXPECT_EQ(other.m_rect.top, 16);
    designer.ButtonUp({30, 20});
}

TEST_F(LCDDesignerTest, TheRubberBandTakesOnlyBoxesInsideIt)
{
    Place(8, 8);                        // 8..24 x 8..24
    CCtrlBase& inside = Place(32, 8);   // 32..48
    designer.ButtonDown({30, 4});
    designer.MouseMove({48, 30}, true);
    structLCDPoint from, to;
    ASSERT_TRUE(designer.RubberBand(from, to));
    EXPECT_EQ(from, (structLCDPoint{30, 4}));
    designer.ButtonUp({48, 30});
    // The box whose right edge equals the band's right is not taken.
    EXPECT_TRUE(doc.Editor().Selection().empty());
    designer.ButtonDown({30, 4});
    designer.ButtonUp({49, 30});
    EXPECT_EQ(doc.Editor().Selection(), std::vector<CCtrlBase*>{&inside});
}

TEST_F(LCDDesignerTest, EveryPasteLandsBesideTheCopiedBoxesAndStaysOnTheDisplay)
{
    CCtrlBase& first = Place(8, 8);
    CCtrlBase& corner = Place(176, 48);
    // A box on the band's right edge is never in it: both selected by hand.
    doc.Editor().ClearSelection();
    doc.Editor().Select(&first);
    doc.Editor().Select(&corner);
    const std::string body = designer.Copy();
    designer.Paste(body);
    designer.Paste(body);
    EXPECT_EQ(Rects(), (std::vector<structLCDRect>{{8, 8, 24, 24},
                                                   {176, 48, 192, 64},
                                                   {16, 16, 32, 32},
                                                   {176, 48, 192, 64},
                                                   {16, 16, 32, 32},
                                                   {176, 48, 192, 64}}));
    // The last pasted box is selected; one undo takes back one paste.
    EXPECT_EQ(doc.Editor().Selection(), std::vector<CCtrlBase*>{doc.Screen().m_arrCtrl.back().get()});
    ASSERT_TRUE(doc.Editor().Undo());
    EXPECT_EQ(doc.Screen().m_arrCtrl.size(), 4u);
    // A damaged second box: the first is still pasted; nothing to paste: nothing changes.
    std::string damaged = body.substr(0, body.size() - 3);
    designer.Paste(damaged);
    EXPECT_EQ(doc.Screen().m_arrCtrl.size(), 5u);
    designer.Paste("");
    EXPECT_EQ(doc.Screen().m_arrCtrl.size(), 5u);
    EXPECT_TRUE(doc.Editor().Selection().empty());
    // Cut: copied, then deleted in one command.
    for (const auto& box : doc.Screen().m_arrCtrl)
        doc.Editor().Select(box.get());
    const std::string cut = designer.Cut();
    EXPECT_TRUE(doc.Screen().m_arrCtrl.empty());
    ASSERT_TRUE(doc.Editor().Undo());
    EXPECT_EQ(doc.Screen().m_arrCtrl.size(), 5u);
    EXPECT_EQ(cut.substr(0, 4), std::string("\x05\x00\x00\x00", 4));
}

TEST_F(LCDDesignerTest, FunctionKeysForAllScreensFillEveryRow)
{
    CLCDCfgData config;
    doc.Screen().m_byScreenID = 4;
    designer.SetKey(CLCDDesigner::KEY_F1, 0x1003, 1, &config);
    for (const auto& row : config.m_wFKey)
        EXPECT_EQ(row[0], 0x1003);
    EXPECT_EQ(config.m_nFScope[0], 1);
    EXPECT_EQ(projectModified, 1);
    EXPECT_FALSE(doc.CMDIDocBase::IsModified());
    // Back to this screen only: only its row and the scope change.
    designer.SetKey(CLCDDesigner::KEY_F1, 0x4007, 0, &config);
    EXPECT_EQ(config.m_nFScope[0], 0);
    EXPECT_EQ(config.m_wFKey[4][0], 0x4007);
    EXPECT_EQ(config.m_wFKey[5][0], 0x1003);
    EXPECT_EQ(designer.KeyCode(CLCDDesigner::KEY_F1, &config), 0x4007);
    // The screen's own keys belong to the screen and mark the document.
    designer.SetKey(CLCDDesigner::KEY_SET, 0x8000, 0, &config);
    EXPECT_EQ(doc.Screen().m_wKey[CLCDDesigner::KEY_SET], 0x8000);
    EXPECT_TRUE(doc.CMDIDocBase::IsModified());
    EXPECT_FALSE(doc.History().CanUndo());
}
