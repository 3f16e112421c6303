/*
 * Drives an SFC view the way a user would and hands back what it draws, on top of the document and
 * fake host of CSFCFixture. A test usually fills the chart and the settings, then calls View() to
 * create and show the view. The other helpers use that view without checking for null, so they
 * must come after it. The mouse helpers take viewport pixels, which CellCentre works out from a
 * row and column through the view's own mapping.
 */
#pragma once
// The SFC view on the offscreen platform over a test document, with the
// settings store installed and mouse and key events sent to the view.

#include "SFCTestSupport.h"

#include "editors/sfc/SFCView.h"

#include "model/SimpleDatas.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <memory>

class CSFCViewTest : public CSFCFixture {
protected:
    void SetUp() override
    {
        CSFCFixture::SetUp();
        m_before = CResourceCenter::m_pSimpleDatas;
        CResourceCenter::m_pSimpleDatas = &m_store;
    }
    void TearDown() override
    {
        // The view was built on m_doc and goes first, while the settings store and the host are
        // still installed.
        m_view.reset();
        CResourceCenter::m_pSimpleDatas = m_before;
        CSFCFixture::TearDown();
    }
    CSFCView& View(QSize size = QSize(1200, 760))
    {
        // A second call replaces the view, so a reference returned by an earlier call dangles from
        // then on.
        m_view = std::make_unique<CSFCView>(&m_doc);
        m_view->resize(size);
        m_view->show();
        return *m_view;
    }
    QImage Render()
    {
        const QSize size = m_view->viewport()->size();
        QImage image(size, QImage::Format_RGB32);
        QPainter p(&image);
        // The image starts uninitialised, so RenderTo has to paint the whole area, background
        // included.
        m_view->RenderTo(p, size);
        return image;
    }
    static bool IsBlack(QRgb c) { return qRed(c) == 0 && qGreen(c) == 0 && qBlue(c) == 0; }
    // Mouse events at window points of the viewport.
    void Press(QPoint at)
    {
        QMouseEvent e(QEvent::MouseButtonPress, at, m_view->viewport()->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_view->viewport(), &e);
    }
    void Drag(QPoint to)
    {
        QMouseEvent e(QEvent::MouseMove, to, m_view->viewport()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                      Qt::NoModifier);
        QApplication::sendEvent(m_view->viewport(), &e);
    }
    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Qt's set of held buttons is the state after the event, so a button being released is no
        // longer in it.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent e(type, at, m_view->viewport()->mapToGlobal(at), button, held, modifiers);
        QApplication::sendEvent(m_view->viewport(), &e);
    }
    void Release(QPoint at) { Mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton); }
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent e(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(m_view.get(), &e);
    }
    QPoint CellCentre(int row, int col) const
    {
        const structSFCRect r = m_view->CellRect({row, col});
        return m_view->LPtoDP(QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    }

    CSimpleDatas m_store;
    CSimpleDatas* m_before = nullptr;
    std::unique_ptr<CSFCView> m_view;
};
