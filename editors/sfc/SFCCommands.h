#pragma once
// The undoable edits of an SFC chart. Each command changes only the element
// map of its document's program (and, for the row commands, the rows of its
// elements). A command holds its elements through their shared handles, so an
// element it removed returns as the same object on undo.

#include "model/SFCElem.h"
#include "model/UndoCommand.h"

class CSFCDoc;

namespace SFC_UNDO {

// Puts the listed elements into the map under their own keys.
class CmdAdd : public UNDO::Command {
public:
    CmdAdd(const CSFCElemList& list, CSFCDoc* doc) : m_list(list), m_pDoc(doc) {}
    bool Execute() override;
    bool Undo() override;

private:
    CSFCElemList m_list;
    CSFCDoc* m_pDoc;
};

// Takes the listed elements out of the map (the mirror of CmdAdd).
class CmdClear : public UNDO::Command {
public:
    CmdClear(const CSFCElemList& list, CSFCDoc* doc) : m_list(list), m_pDoc(doc) {}
    bool Execute() override;
    bool Undo() override;

private:
    CSFCElemList m_list;
    CSFCDoc* m_pDoc;
};

// Replaces one element by another (normally a changed copy on the same cell).
class CmdModify : public UNDO::Command {
public:
    CmdModify(const SFCElemPtr& oldElem, const SFCElemPtr& newElem, CSFCDoc* doc)
        : m_old(oldElem), m_new(newElem), m_pDoc(doc) {}
    bool Execute() override;
    bool Undo() override;

private:
    static void Swap(CSFCDoc* doc, const SFCElemPtr& out, const SFCElemPtr& in);
    SFCElemPtr m_old;
    SFCElemPtr m_new;
    CSFCDoc* m_pDoc;
};

// Opens an empty row: the elements of the row and below move down one row.
class CmdAddRow : public UNDO::Command {
public:
    CmdAddRow(long row, CSFCDoc* doc) : m_nRow(row), m_pDoc(doc) {}
    bool Execute() override;
    bool Undo() override;

private:
    long m_nRow;
    CSFCDoc* m_pDoc;
};

// Removes a row: its elements are kept by the command, the rows below move up.
class CmdDelRow : public UNDO::Command {
public:
    CmdDelRow(long row, CSFCDoc* doc) : m_nRow(row), m_pDoc(doc) {}
    bool Execute() override;
    bool Undo() override;

private:
    CSFCElemList m_list;
    long m_nRow;
    CSFCDoc* m_pDoc;
};

} // namespace SFC_UNDO
