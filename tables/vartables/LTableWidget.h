#pragma once
// CLTableWidget: the local variable pane above a program editor: the grid
// widget over its own CLTableLogic and the program's list. The program
// document drives it as its ILocalVarPane (program kind, online modify,
// storing the grid into the list); it takes the monitoring state and the
// program's protection when it is activated.

#include "docview/MDIDocBase.h"
#include "tables/gridview/GridTableWidget.h"
#include "tables/vartables/LTableLogic.h"

// Holds the pane's logic, so that it exists before the grid widget is built over it.
struct structLTableLogicHolder {
    CLTableLogic m_logicHeld;
};

// No Q_OBJECT: the holder must come first among the bases, and the pane adds no signals.
class CLTableWidget : private structLTableLogicHolder, public CGridTableWidget, public ILocalVarPane {
public:
    explicit CLTableWidget(CMDIDocBase& document, QWidget* parent = nullptr);

    CLTableLogic& Logic() { return m_logic; }
    // The pane shows another list (the inner ladder of an SFC element shows its program's) and refills.
    void SetLVTList(CLVTList* list) override;
    // Protected programs and the inner ladder of an SFC element show the pane read only.
    void SetReadOnly(bool readOnly) override { m_bReadOnly = m_logic.m_bReadOnly = readOnly; }

    void SetProgramKind(int kind) override;
    void SetOnlineModify(bool on) override { m_logic.m_bOnlineModify = on; }
    void GridToList() override { m_logic.StoreGrid(); }

    // Print and Print preview print the program, through its document, while it is not locked.
    bool OnViewCommand(int id) override;
    bool OnUpdateViewCommand(int id, structCommandUI& ui) override;

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    CLTableLogic& m_logic;
    CMDIDocBase& m_document;
    bool m_bReadOnly = false;
};
