#pragma once
// Tearing down a widget that owns the logic its child widgets show: a dialog
// with its logic object as a member, a sheet with its pages. C++ destroys
// the members before QWidget's destructor deletes the children, so a child
// that calls the logic on its way out (a table widget letting go of its
// table, a tab switch or a focus change while the children go, an event
// filter of the owner) would reach freed memory. Such an owner calls this
// first in its destructor:
//
//     CMyDlg::~CMyDlg() { g_fDeleteChildWidgets(*this); } // m_logic still here
//
// The children are deleted while everything they may call is still there;
// before that, the owner's slots and event filters are cut from them, so
// nothing they say on their way out reaches an owner that is going.

class QWidget;

void g_fDeleteChildWidgets(QWidget& owner);
