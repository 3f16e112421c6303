#pragma once
// CLCDScreenEditor: applies and reverts the operations of CLCDCommand on a
// screen, keeps the selection and runs the undo history (cap 100) of the
// screen's document. The designer view draws over it and calls it; tests
// drive it directly.

#include "editors/lcd/LCDCommand.h"
#include "model/LCDData.h"
#include "model/UndoHistory.h"

#include <functional>
#include <string>
#include <vector>

class CLCDScreenEditor : public ILCDOperTarget {
public:
    static constexpr uint32_t k_nHistoryCap = 100;
    static constexpr const char* k_szKindFull = "每种控件最多32个";

    CLCDScreenEditor(CLCDGraphData& screen, CUndoHistory& history);

    // A new command applied and kept (the redo list goes); the title refresh follows.
    bool ExecuteCommand(std::unique_ptr<CLCDCommand> command);
    bool Undo();
    bool Redo();

    void DoOper(::DoOper& record) override;
    void UndoOper(::DoOper& record) override;

    const std::vector<CCtrlBase*>& Selection() const { return m_vecSelection; }
    void Select(CCtrlBase* control);
    void ClearSelection() { m_vecSelection.clear(); }
    bool IsSelected(const CCtrlBase* control) const;

    // Warnings for the user (exclamation box); the redraw and title refresh.
    std::function<void(const std::string&)> m_fnWarn;
    std::function<void()> m_fnRedraw;
    std::function<void()> m_fnTitleChanged;

private:
    void unselect(const CCtrlBase* control);
    std::unique_ptr<CCtrlBase> takeOut(const CCtrlBase* control);

    CLCDGraphData& m_screen;
    CUndoHistory& m_history;
    std::vector<CCtrlBase*> m_vecSelection;
};
