#pragma once
// The undoable edits of an LCD screen: a command is a list of operations
// (add, delete, modify a box), applied head to tail and reverted head to
// tail by the screen editor that made it (ILCDOperTarget). A modify keeps
// the box object itself (its place in the screen and in the selection) and
// swaps its contents with the other state the record holds.
//
// Ownership: a box that is out of the screen (an add not applied, a
// deleted box) belongs to its record; the command frees those and every
// modify state with itself, never a box that lives in the screen.

#include "model/LCDCtrl.h"
#include "model/UndoCommand.h"

#include <list>
#include <memory>

enum EnumLCDOper { LCD_OPER_ADD = 1, LCD_OPER_DELETE = 2, LCD_OPER_MODIFY = 3 };

struct DoOper {
    int m_nOper = 0;
    CCtrlBase* m_pCtrl = nullptr;       // the box as it lives in the screen
    std::unique_ptr<CCtrlBase> m_pCopy; // modify: the other state; add/delete: the box while out of the screen
};

class ILCDOperTarget {
public:
    virtual ~ILCDOperTarget() = default;
    virtual void DoOper(::DoOper& record) = 0;
    virtual void UndoOper(::DoOper& record) = 0;
};

class CLCDCommand : public UNDO::Command {
public:
    explicit CLCDCommand(ILCDOperTarget& target) : m_target(target) {}

    // Add and delete: the box (for an add, a box not yet in the screen,
    // which the record takes); modify: the box in the screen and its new state.
    void AddOper(int operation, CCtrlBase* control, const CCtrlBase* newState = nullptr);
    // An add of a box the command takes.
    void AddNew(std::unique_ptr<CCtrlBase> control);
    bool Execute() override;
    bool Undo() override;
    bool IsEmpty() const { return m_lstOper.empty(); }

private:
    ILCDOperTarget& m_target;
    std::list<::DoOper> m_lstOper;
};
