/*
 * Passes each text to the installed function if there is one, otherwise to a Qt message box; the
 * function sits in one static shared by all callers.
 */
#include "wizards/pto/PTOAsk.h"

#include <QMessageBox>

namespace pto {

namespace {
AskFn& asker()
{
    static AskFn fn;
    return fn;
}
} // namespace

void SetAsker(AskFn ask) { asker() = std::move(ask); }

bool Ask(QWidget* parent, const std::string& text, bool question)
{
    if (asker()) return asker()(parent, text, question);
    QString t = QString::fromStdString(text);
    if (question) return QMessageBox::question(parent, QString(), t) == QMessageBox::Yes;
    QMessageBox::warning(parent, QString(), t);
    return true;
}

} // namespace pto
