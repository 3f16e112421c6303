#pragma once
// The six undoable changes of a ladder diagram. An editing operation plans
// its change as a list of these inside one UNDO::MultiCommand; the history
// executes, undoes and redoes them. Each command holds counted references to
// the elements it touches, so an element taken out of the diagram lives on
// in the command and comes back unchanged on undo. A command whose cell no
// longer holds what it expects does nothing there; every command reports
// success.
//
// Cells of vertical lines are the cells whose left edge the line runs down
// (see CLadderDoc::HasVLine).

#include "model/LDData.h"
#include "model/UndoCommand.h"

#include <string>
#include <vector>

class CLadderDoc;

// The common shape: one change made forward (execute, redo) or backward (undo).
class CLadderCommand : public UNDO::Command {
public:
    bool Execute() override
    {
        Apply(true);
        return true;
    }
    bool Undo() override
    {
        Apply(false);
        return true;
    }

protected:
    explicit CLadderCommand(CLadderDoc* doc) : m_pDoc(doc) {}
    virtual void Apply(bool forward) = 0;
    CLadderDoc* m_pDoc;
};

// Adds (add flag) or removes a list of elements.
class CLadderElemCommand : public CLadderCommand {
public:
    CLadderElemCommand(bool add, CLadderDoc* doc) : CLadderCommand(doc), m_bAdd(add) {}
    // Appends an element; a null reference is skipped.
    void AddElement(const LDElemPtr& elem);
    void SetElements(const std::vector<LDElemPtr>& elems) { m_lstElems = elems; }
    const std::vector<LDElemPtr>& GetElements() const { return m_lstElems; }

private:
    void Apply(bool forward) override;
    std::vector<LDElemPtr> m_lstElems;
    bool m_bAdd;
};

// Adds or removes the vertical lines of a list of cells.
class CLadderVLineCommand : public CLadderCommand {
public:
    CLadderVLineCommand(bool add, CLadderDoc* doc) : CLadderCommand(doc), m_bAdd(add) {}
    void AddCoord(int row, int col) { m_lstCells.push_back({row, col}); }
    void SetCoords(const std::vector<structCoordinate>& cells) { m_lstCells = cells; }
    const std::vector<structCoordinate>& GetCoords() const { return m_lstCells; }

private:
    void Apply(bool forward) override;
    std::vector<structCoordinate> m_lstCells;
    bool m_bAdd;
};

// Adds or removes block comments.
class CLadderBlockCommand : public CLadderCommand {
public:
    CLadderBlockCommand(bool add, CLadderDoc* doc) : CLadderCommand(doc), m_bAdd(add) {}
    void AddElement(const LDElemPtr& elem)
    {
        if (elem) m_lstElems.push_back(elem);
    }
    void SetElements(const std::vector<LDElemPtr>& elems) { m_lstElems = elems; }

private:
    void Apply(bool forward) override;
    std::vector<LDElemPtr> m_lstElems;
    bool m_bAdd;
};

// Replaces the text of one element.
class CLadderModifyCommand : public CLadderCommand {
public:
    CLadderModifyCommand(CLadderDoc* doc, const LDElemPtr& elem, const std::string& oldText,
                         const std::string& newText)
        : CLadderCommand(doc), m_pElem(elem), m_strOld(oldText), m_strNew(newText)
    {
    }

private:
    void Apply(bool forward) override;
    LDElemPtr m_pElem;
    std::string m_strOld;
    std::string m_strNew;
};

// Moves a list of elements by a column and a row offset; elements carrying a
// vertical line take it along.
class CLadderMoveCommand : public CLadderCommand {
public:
    CLadderMoveCommand(CLadderDoc* doc, int colOffset, int rowOffset)
        : CLadderCommand(doc), m_nColOffset(colOffset), m_nRowOffset(rowOffset)
    {
    }
    void AddElement(const LDElemPtr& elem)
    {
        if (elem) m_lstElems.push_back(elem);
    }
    void SetElements(const std::vector<LDElemPtr>& elems) { m_lstElems = elems; }
    const std::vector<LDElemPtr>& GetElements() const { return m_lstElems; }

private:
    void Apply(bool forward) override;
    std::vector<LDElemPtr> m_lstElems;
    int m_nColOffset;
    int m_nRowOffset;
};

// Inserts an empty row (insert flag) or deletes an emptied one.
class CLadderLineCommand : public CLadderCommand {
public:
    CLadderLineCommand(CLadderDoc* doc, bool insert, int row) : CLadderCommand(doc), m_bInsert(insert), m_nRow(row) {}

private:
    void Apply(bool forward) override;
    bool m_bInsert;
    int m_nRow;
};
