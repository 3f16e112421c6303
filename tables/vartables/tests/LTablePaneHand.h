#pragma once
// A user's hand on a local variable pane: clicks on cells, keys, the
// drop-down lists opened with F2 and the right-click menu, all as real input
// events on the shown pane. Failures are reported as test failures.

#include "tables/vartables/LTableWidget.h"

#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <string>

class CLTablePaneHand {
public:
    explicit CLTablePaneHand(CLTableWidget& pane) : m_pane(pane) {}

    QPoint Cell(int row, int col) const { return m_pane.CellRect(row, col).center(); }
    void Click(int row, int col)
    {
        m_pane.scrollTo(m_pane.model()->index(row - 1, col - 1));
        QTest::mouseClick(m_pane.viewport(), Qt::LeftButton, {}, Cell(row, col));
        QApplication::processEvents();
    }
    // The widget that has the keyboard now (the in-cell editor while one is open).
    QWidget* Keys() const { return QApplication::focusWidget() ? QApplication::focusWidget() : &m_pane; }
    void Key(Qt::Key key)
    {
        QTest::keyClick(Keys(), key);
        QApplication::processEvents();
    }
    // Types text into a cell: a click on it, the keys (the first opens the
    // cell's editor, which takes the others), Enter to close the editor.
    void Type(int row, int col, const std::string& text)
    {
        const QString typed = QString::fromStdString(text);
        Click(row, col);
        QTest::keyClicks(Keys(), typed.left(1));
        QApplication::processEvents();
        QTest::keyClicks(Keys(), typed.mid(1));
        Key(Qt::Key_Return);
    }
    // Opens the cell's drop-down list with F2 and moves to the choice with the arrow keys, Enter.
    void Choose(int row, int col, const std::string& choice)
    {
        Click(row, col);
        Key(Qt::Key_F2);
        auto* combo = qobject_cast<QComboBox*>(QApplication::focusWidget());
        ASSERT_NE(combo, nullptr) << "no list at " << row << "," << col;
        const int wanted = combo->findText(QString::fromStdString(choice));
        ASSERT_GE(wanted, 0) << choice;
        while (combo->currentIndex() < wanted) Key(Qt::Key_Down);
        while (combo->currentIndex() > wanted) Key(Qt::Key_Up);
        Key(Qt::Key_Return);
    }
    // Runs the entry with this accelerator of the right-click menu over the cell.
    void MenuEntry(int row, int col, char accelerator)
    {
        bool shown = false, taken = true;
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            shown = menu != nullptr;
            if (!menu) return;
            QTest::keyClick(menu, accelerator);
            // A key the menu did not take (a disabled entry) leaves it open: closed here, and said.
            if (menu->isVisible()) {
                taken = false;
                menu->close();
            }
        });
        QTest::mouseClick(m_pane.viewport(), Qt::RightButton, {}, Cell(row, col));
        QApplication::processEvents();
        // The window the menu came from is the active one again.
        m_pane.window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_pane.window()));
        m_pane.setFocus();
        ASSERT_TRUE(shown) << "no menu";
        ASSERT_TRUE(taken) << "the menu did not run the entry " << accelerator;
    }
    // One variable typed into a row: name, variable type (in a subroutine), data type, comment.
    void FillRow(int row, const std::string& name, const std::string& varType, const std::string& dataType,
                 const std::string& comment = std::string())
    {
        ASSERT_NO_FATAL_FAILURE(Type(row, 1, name));
        if (!varType.empty()) { ASSERT_NO_FATAL_FAILURE(Choose(row, 2, varType)); }
        ASSERT_NO_FATAL_FAILURE(Choose(row, 3, dataType));
        if (!comment.empty()) { ASSERT_NO_FATAL_FAILURE(Type(row, 4, comment)); }
    }
    std::string Text(int row, int col) const { return m_pane.Logic().Grid().Text(row, col); }

private:
    CLTableWidget& m_pane;
};
