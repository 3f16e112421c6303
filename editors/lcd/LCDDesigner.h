#pragma once
// CLCDDesigner: what the designer view does with the mouse, the keyboard and
// the clipboard, in LCD pixels (192 x 64, origin top left): placing a new
// box on the 8-pixel grid, selecting by click or rubber band, dragging the
// selection by whole grid cells, copy, cut, paste and delete, and the panel
// keys of the screen. Every change of the boxes except a drag goes through
// an undoable command of the screen editor; a drag and a key assignment set
// the document's modified flag instead. The Qt view converts its mouse
// points and draws; tests drive this directly.

#include "editors/lcd/LCDScreenEditor.h"
#include "model/LCDCfgData.h"
#include "model/LCDData.h"

#include <functional>
#include <memory>
#include <string>

struct structLCDPoint {
    int x = 0, y = 0;
    bool operator==(const structLCDPoint&) const = default;
};

// A coordinate cut down to the grid (truncating division by 8, then times 8).
inline int g_fLCDSnap(int v) { return v / 8 * 8; }

class CLCDDesigner {
public:
    // The nine panel keys in the order the key codes use.
    enum EnumKey { KEY_UP, KEY_SHIFT, KEY_DOWN, KEY_ESC, KEY_SET, KEY_ENT, KEY_F1, KEY_F2, KEY_F3, KEY_COUNT };
    static const char* KeyName(int key);

    CLCDDesigner(CLCDGraphData& screen, CLCDScreenEditor& editor);

    // A box accepted by its create dialog waits to be placed (an earlier
    // waiting box is dropped).
    void StartPlacement(std::unique_ptr<CCtrlBase> box);
    // Escape or a right-button release; the waiting box stays until replaced.
    void LeavePlacement() { m_bInserting = false; }
    // The waiting box is dropped and placement ends.
    void CancelPlacement()
    {
        m_bInserting = false;
        m_pNewCtrl.reset();
    }
    bool IsPlacing() const { return m_bInserting; }
    const CCtrlBase* WaitingBox() const { return m_pNewCtrl.get(); }

    // Mouse inside the LCD area, in LCD pixels.
    void ButtonDown(structLCDPoint point);
    // held: the left button is down. A point outside the area is clamped by
    // the caller for the rubber band; the cursor follows only inside.
    void MouseMove(structLCDPoint point, bool held, bool inside = true);
    void ButtonUp(structLCDPoint point);
    bool IsButtonDown() const { return m_bButtonDown; }
    // The rubber band while it is drawn: press point and current point.
    bool RubberBand(structLCDPoint& from, structLCDPoint& to) const;
    structLCDPoint Cursor() const { return m_ptCursor; }
    // "     X: %.3d,     Y: %.3d"
    std::string PositionText() const;

    // Clipboard body: the count (32-bit) and each selected box, kind first.
    std::string Copy() const;
    void Delete();
    std::string Cut();
    // The boxes of a clipboard body, 8 pixels right and down, kept on the
    // display; the selection is emptied first. Reading stops at a damaged box.
    void Paste(const std::string& body);

    // A panel key's code on this screen (F1-F3 from the configuration).
    uint16_t KeyCode(int key, const CLCDCfgData* config) const;
    // Stores a key's new code: F1-F3 into the configuration (every screen's
    // row when scope is 1), the others into the screen. Not undoable.
    void SetKey(int key, uint16_t code, int scope, CLCDCfgData* config);

    // The document's modified flag (a drag, a key of the screen), the
    // project's (F1-F3) and the redraw.
    std::function<void()> m_fnModified;
    std::function<void()> m_fnProjectModified;
    std::function<void()> m_fnRedraw;

private:
    void redraw() const;

    CLCDGraphData& m_screen;
    CLCDScreenEditor& m_editor;
    std::unique_ptr<CCtrlBase> m_pNewCtrl;
    bool m_bInserting = false;
    bool m_bButtonDown = false;
    structLCDPoint m_ptOrigin;
    structLCDPoint m_ptBand;
    structLCDPoint m_ptCursor;
};
