#include "SFCEditCtrl.h"

#include "compiler/StringChecker.h"
#include "model/NumberText.h"
#include "model/SimpleDatas.h"

#include <QKeyEvent>

namespace {
constexpr const char* k_strPrefix = "S";
}

CSFCEditCtrl::CSFCEditCtrl(int elemType, QWidget* parent) : QLineEdit(parent), m_nElemType(elemType)
{
    m_bShowSymbol = CResourceCenter::IsShowSymbol();
    connect(this, &QLineEdit::textChanged, this, [this] { OnChange(); });
}

bool CSFCEditCtrl::PassesAddressRule(unsigned code)
{
    return (code >= '0' && code <= '9') || code == 8 || code == 0;
}

bool CSFCEditCtrl::PassesNameRule(unsigned code) { return CStringChecker::IsValidKey(code); }

bool CSFCEditCtrl::Accepts(unsigned code) const
{
    switch (m_nElemType) {
    case 0:
    case 1:
    case 4:
    case 5: return m_bShowSymbol ? PassesNameRule(code) : PassesAddressRule(code);
    case 2: return PassesNameRule(code);
    default: return true;
    }
}

void CSFCEditCtrl::keyPressEvent(QKeyEvent* event)
{
    // Keys without a character (arrows, Delete) and shortcuts (paste, undo) pass;
    // so do the keys the dialog answers (Enter confirms, Escape cancels, Tab moves on).
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return QLineEdit::keyPressEvent(event);
    default: break;
    }
    const QString text = event->text();
    const bool shortcut = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (!text.isEmpty() && !shortcut) {
        for (const QChar c : text)
            if (!Accepts(c.unicode())) {
                event->accept();
                return;
            }
    }
    QLineEdit::keyPressEvent(event);
}

void CSFCEditCtrl::OnChange()
{
    if (m_nElemType == 2) return;
    const QString now = text();
    if (now.isEmpty()) {
        setText(QString::fromLatin1(k_strPrefix));
        setCursorPosition(1);
        return;
    }
    if (!now.front().isDigit() || !IsNumberString(now.toStdString())) return;
    int start = selectionStart(), end = start + selectedText().size();
    if (start < 0) start = end = cursorPosition();
    // The caret stays behind the same digit.
    if (start > 0) ++start;
    if (end > 0) ++end;
    setText(QString::fromLatin1(k_strPrefix) + now);
    if (end != start) setSelection(start, end - start);
    else setCursorPosition(start);
}
