#include "wizards/pos/POSAsk.h"

#include "wizards/pos/POSStrings.h"

#include <QMessageBox>
#include <QPushButton>

namespace pos {

namespace {

AskFn& asker()
{
    static AskFn fn;
    return fn;
}

int boxes(QWidget* parent, const std::string& text, EnumAsk kind)
{
    const QString message = QString::fromStdString(text);
    switch (kind) {
    case EnumAsk::Message: QMessageBox::warning(parent, "Tarvik", message); return 1;
    case EnumAsk::YesNo:
        return QMessageBox::question(parent, "Tarvik", message) == QMessageBox::Yes ? 1 : 2;
    case EnumAsk::OkCancel:
        return QMessageBox::question(parent, "Tarvik", message, QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok ? 1 : 0;
    case EnumAsk::YesNoCancel: {
        const auto answer = QMessageBox::question(parent, "Tarvik", message,
                                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        return answer == QMessageBox::Yes ? 1 : answer == QMessageBox::No ? 2 : 0;
    }
    case EnumAsk::ArcChoice: {
        QMessageBox box(QMessageBox::Question, "Tarvik", message, QMessageBox::NoButton, parent);
        QPushButton* first = box.addButton(QString::fromStdString(g_fPOSString(40041)), QMessageBox::AcceptRole);
        QPushButton* second = box.addButton(QString::fromStdString(g_fPOSString(40042)), QMessageBox::AcceptRole);
        QPushButton* again = box.addButton(QString::fromStdString(g_fPOSString(40043)), QMessageBox::RejectRole);
        box.setDefaultButton(again);
        box.exec();
        return box.clickedButton() == first ? 1 : box.clickedButton() == second ? 2 : 0;
    }
    }
    return 0;
}

} // namespace

void SetAsker(AskFn ask) { asker() = std::move(ask); }

int Ask(QWidget* parent, const std::string& text, EnumAsk kind)
{
    return asker() ? asker()(parent, text, kind) : boxes(parent, text, kind);
}

} // namespace pos
