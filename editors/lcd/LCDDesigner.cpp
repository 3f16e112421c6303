/*
 * Turns mouse, key and clipboard input into edits of the screen's boxes and key codes. A press
 * either places the waiting box or decides what later moves do: with a box hit they drag the
 * selection, otherwise they stretch a rubber band that the release turns into a selection. The
 * handlers tell the two apart by whether the editor's selection is empty. They share m_ptOrigin,
 * which is the grid point reached so far in a drag but the raw press point of a band. Placing,
 * deleting and pasting each build one command, so each is a single undo step.
 */
#include "editors/lcd/LCDDesigner.h"

#include "platform/ByteStream.h"

#include <algorithm>
#include <cstdio>

namespace {
// Indexed by EnumKey, so the order here must follow the enumerators.
constexpr const char* k_aszKeyNames[CLCDDesigner::KEY_COUNT] = {"UP",  "SHIFT", "DOWN", "ESC", "SET",
                                                                  "ENT", "F1",    "F2",   "F3"};
// Upper bound on the boxes one paste reads, whatever count the clipboard body claims.
constexpr uint32_t k_nMaxClipBoxes = 4 * k_nLCDMaxPerKind;

// Moves a box by (dx, dy) and then back onto the display where it sticks out.
void moveInto(CCtrlBase& box, int dx, int dy)
{
    structLCDRect& r = box.m_rect;
    r = {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
    // A box 40 wide moved to left 168 would end at 208, so it goes back 16 and spans 152 to 192.
    if (r.right > k_nLCDWidth) {
        const int back = r.right - k_nLCDWidth;
        r.left -= back, r.right -= back;
    }
    if (r.bottom > k_nLCDHeight) {
        const int up = r.bottom - k_nLCDHeight;
        r.top -= up, r.bottom -= up;
    }
}

// Right and bottom are exclusive, so a point on the shared edge of two adjoining boxes belongs to
// one of them only.
bool contains(const structLCDRect& r, structLCDPoint p)
{
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// Whole grid cells from the origin to the point: one as soon as the point
// enters the next cell, back one as soon as it leaves the origin's cell.
int cells(int delta) { return delta >= 0 ? delta / 8 * 8 : -((-delta + 7) / 8) * 8; }
// One axis of a drag: the whole selection moves by whole cells towards the
// point, or not at all when a box would leave 0..limit.
bool dragAxis(const std::vector<CCtrlBase*>& selection, int point, int& origin, int limit, int structLCDRect::*low,
              int structLCDRect::*high)
{
    const int step = cells(point - origin);
    // Every box is tested before any is moved, so the selection keeps its inner spacing.
    if (step == 0 || !std::all_of(selection.begin(), selection.end(), [&](const CCtrlBase* box) {
            return box->m_rect.*low + step >= 0 && box->m_rect.*high + step <= limit;
        }))
        return false;
    for (CCtrlBase* box : selection) {
        box->m_rect.*low += step;
        box->m_rect.*high += step;
    }
    // The origin advances by the step taken, not to the point, so it stays on the grid and the
    // next move counts only the remainder. From 16 with the point at 27 the step is 8 and the
    // origin becomes 24.
    origin += step;
    return true;
}

} // namespace

const char* CLCDDesigner::KeyName(int key) { return key >= 0 && key < KEY_COUNT ? k_aszKeyNames[key] : ""; }

CLCDDesigner::CLCDDesigner(CLCDGraphData& screen, CLCDScreenEditor& editor) : m_screen(screen), m_editor(editor) {}

void CLCDDesigner::redraw() const
{
    // The callback is optional, and calling an empty std::function throws.
    if (m_fnRedraw)
        m_fnRedraw();
}

void CLCDDesigner::StartPlacement(std::unique_ptr<CCtrlBase> box)
{
    if (!box)
        return;
    m_pNewCtrl = std::move(box);
    m_bInserting = true;
}

void CLCDDesigner::ButtonDown(structLCDPoint point)
{
    m_bButtonDown = true;
    m_ptBand = point;
    const structLCDPoint snapped{g_fLCDSnap(point.x), g_fLCDSnap(point.y)};
    if (m_bInserting && m_pNewCtrl) {
        m_ptOrigin = snapped;
        // The waiting box's top left is (0, 0): it moves to the grid point.
        const structLCDRect r = m_pNewCtrl->m_rect;
        // Shifts the box to (0, 0) with its size kept, so that moving it by the snapped point puts
        // its top left exactly there.
        m_pNewCtrl->m_rect = {0, 0, r.right - r.left, r.bottom - r.top};
        moveInto(*m_pNewCtrl, snapped.x, snapped.y);
        auto command = std::make_unique<CLCDCommand>(m_editor);
        // Ownership passes to the command and leaves m_pNewCtrl null, so the same box cannot be
        // placed twice.
        command->AddNew(std::move(m_pNewCtrl));
        m_editor.ExecuteCommand(std::move(command));
        m_bInserting = false;
        redraw();
        return;
    }
    m_bInserting = false;
    CCtrlBase* hit = nullptr;
    // Where boxes overlap, the first in array order takes the click.
    for (const auto& box : m_screen.m_arrCtrl)
        if (contains(box->m_rect, point)) {
            hit = box.get();
            break;
        }
    if (!hit) {
        // A rubber band starts at the press point.
        m_ptOrigin = point;
        m_editor.ClearSelection();
        return;
    }
    m_ptOrigin = snapped;
    // Pressing a box that is already selected keeps the whole selection, which lets several boxes
    // be dragged together.
    if (!m_editor.IsSelected(hit)) {
        m_editor.ClearSelection();
        m_editor.Select(hit);
        redraw();
    }
}

void CLCDDesigner::MouseMove(structLCDPoint point, bool held, bool inside)
{
    if (inside)
        m_ptCursor = {g_fLCDSnap(point.x), g_fLCDSnap(point.y)};
    // A drag or band needs a press that began here; a button already held when the mouse enters
    // does nothing.
    if (!held || !m_bButtonDown)
        return;
    const std::vector<CCtrlBase*>& selection = m_editor.Selection();
    if (selection.empty()) {
        m_ptBand = {std::clamp(point.x, 0, k_nLCDWidth), std::clamp(point.y, 0, k_nLCDHeight)};
        redraw();
        return;
    }
    // The axes move independently, so a selection stopped at the right edge still slides up and
    // down. Both calls must run, hence two variables rather than one || expression.
    const bool movedX = dragAxis(selection, point.x, m_ptOrigin.x, k_nLCDWidth, &structLCDRect::left,
                                 &structLCDRect::right);
    const bool movedY = dragAxis(selection, point.y, m_ptOrigin.y, k_nLCDHeight, &structLCDRect::top,
                                 &structLCDRect::bottom);
    const bool moved = movedX || movedY;
    if (moved) {
        redraw();
        // A drag changes the rectangles directly, with no command to record it, so the document
        // has to be told.
        if (m_fnModified)
            m_fnModified();
    }
}

bool CLCDDesigner::RubberBand(structLCDPoint& from, structLCDPoint& to) const
{
    if (!m_bButtonDown || !m_editor.Selection().empty() || m_bInserting)
        return false;
    from = m_ptOrigin;
    to = m_ptBand;
    return true;
}

void CLCDDesigner::ButtonUp(structLCDPoint point)
{
    if (m_bButtonDown && m_editor.Selection().empty()) {
        const int left = std::min(m_ptOrigin.x, point.x), right = std::max(m_ptOrigin.x, point.x);
        const int top = std::min(m_ptOrigin.y, point.y), bottom = std::max(m_ptOrigin.y, point.y);
        // A box needs both corners inside, with the far edges exclusive: a box ending at (24, 24)
        // is taken by a band reaching (25, 25) but not (24, 24). A click without movement gives an
        // empty band and selects nothing.
        auto inBand = [&](int x, int y) { return x >= left && x < right && y >= top && y < bottom; };
        for (const auto& box : m_screen.m_arrCtrl)
            if (inBand(box->m_rect.left, box->m_rect.top) && inBand(box->m_rect.right, box->m_rect.bottom))
                m_editor.Select(box.get());
        redraw();
    }
    m_bButtonDown = false;
}

std::string CLCDDesigner::PositionText() const
{
    char text[64];
    // Pads each number to three digits, so 8 shows as 008.
    std::snprintf(text, sizeof text, "     X: %.3d,     Y: %.3d", m_ptCursor.x, m_ptCursor.y);
    return text;
}

std::string CLCDDesigner::Copy() const
{
    platform::CByteWriter w;
    const std::vector<CCtrlBase*>& selection = m_editor.Selection();
    w.PutI32(static_cast<int32_t>(selection.size()));
    for (const CCtrlBase* box : selection)
        box->Write(w);
    return w.Take();
}

void CLCDDesigner::Delete()
{
    auto command = std::make_unique<CLCDCommand>(m_editor);
    for (const auto& box : m_screen.m_arrCtrl)
        if (m_editor.IsSelected(box.get()))
            command->AddOper(LCD_OPER_DELETE, box.get());
    m_editor.ExecuteCommand(std::move(command));
    m_editor.ClearSelection();
    redraw();
}

std::string CLCDDesigner::Cut()
{
    // Copy has to come first, because Delete empties the selection it reads.
    std::string body = Copy();
    Delete();
    return body;
}

void CLCDDesigner::Paste(const std::string& body)
{
    m_editor.ClearSelection();
    platform::CByteReader r(body);
    const int32_t count = r.GetI32();
    if (!r.ok() || count <= 0) {
        redraw();
        return;
    }
    auto command = std::make_unique<CLCDCommand>(m_editor);
    // The count is known to be positive here, so the cast keeps its value.
    for (uint32_t i = 0; i < std::min(static_cast<uint32_t>(count), k_nMaxClipBoxes); ++i) {
        std::string error;
        std::unique_ptr<CCtrlBase> box = CCtrlBase::Read(r, error);
        if (!box)
            break; // the boxes read before it are still added
        moveInto(*box, 8, 8);
        command->AddNew(std::move(box));
    }
    m_editor.ExecuteCommand(std::move(command));
    redraw();
}

uint16_t CLCDDesigner::KeyCode(int key, const CLCDCfgData* config) const
{
    if (key >= KEY_UP && key <= KEY_ENT)
        return m_screen.m_wKey[static_cast<size_t>(key)];
    // F keys index their own columns from 0, so KEY_F3 reads column 2. Without a configuration
    // they read as 0.
    if (key >= KEY_F1 && key <= KEY_F3 && config)
        return config->m_wFKey[m_screen.m_byScreenID][static_cast<size_t>(key - KEY_F1)];
    return 0;
}

void CLCDDesigner::SetKey(int key, uint16_t code, int scope, CLCDCfgData* config)
{
    if (key >= KEY_UP && key <= KEY_ENT) {
        m_screen.m_wKey[static_cast<size_t>(key)] = code;
        if (m_fnModified)
            m_fnModified();
    } else if (key >= KEY_F1 && key <= KEY_F3 && config) {
        const auto column = static_cast<size_t>(key - KEY_F1);
        // The scope is kept per F key, not per screen, so the last assignment made on any screen
        // decides it.
        config->m_nFScope[column] = scope;
        if (scope == 1)
            for (auto& row : config->m_wFKey)
                row[column] = code;
        else
            config->m_wFKey[m_screen.m_byScreenID][column] = code;
        // The configuration is the project's: the project is modified.
        if (m_fnProjectModified)
            m_fnProjectModified();
    } else {
        return;
    }
    redraw();
}
