#include "QtPrompter.h"

#include "WindowPlacement.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QVBoxLayout>

namespace platform {

namespace {
QString q(const std::string& s) { return QString::fromStdString(s); }

QString filterText(const std::vector<structFileFilter>& filters)
{
    QStringList parts;
    for (const auto& f : filters) {
        QString patterns = q(f.pattern);
        patterns.replace(';', ' ');
        parts << QString("%1 (%2)").arg(q(f.description), patterns);
    }
    return parts.join(";;");
}

QMessageBox::StandardButton toButton(EnumPromptAnswer a)
{
    switch (a) {
    case EnumPromptAnswer::Ok: return QMessageBox::Ok;
    case EnumPromptAnswer::Cancel: return QMessageBox::Cancel;
    case EnumPromptAnswer::Yes: return QMessageBox::Yes;
    case EnumPromptAnswer::No: return QMessageBox::No;
    }
    return QMessageBox::Ok;
}
} // namespace

QWidget* CQtPrompter::ParentNow() const
{
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    // A modeless dialog (the find sheet) that has the focus owns what it asks.
    if (QWidget* active = QApplication::activeWindow(); qobject_cast<QDialog*>(active)) return active;
    return m_parent;
}

EnumPromptAnswer CQtPrompter::Message(const std::string& text, EnumPromptIcon icon, EnumPromptButtons buttons,
                                      EnumPromptAnswer defaultAnswer)
{
    CPlacedDialog<QMessageBox> box(ParentNow());
    box.setWindowTitle(QApplication::applicationDisplayName());
    box.setText(q(text));
    switch (icon) {
    case EnumPromptIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case EnumPromptIcon::Information: box.setIcon(QMessageBox::Information); break;
    case EnumPromptIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case EnumPromptIcon::Error: box.setIcon(QMessageBox::Critical); break;
    case EnumPromptIcon::Question: box.setIcon(QMessageBox::Question); break;
    }
    switch (buttons) {
    case EnumPromptButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case EnumPromptButtons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case EnumPromptButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case EnumPromptButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    box.setDefaultButton(toButton(defaultAnswer));
    switch (box.exec()) {
    case QMessageBox::Yes: return EnumPromptAnswer::Yes;
    case QMessageBox::No: return EnumPromptAnswer::No;
    case QMessageBox::Cancel: return EnumPromptAnswer::Cancel;
    default: return EnumPromptAnswer::Ok;
    }
}

bool CQtPrompter::Password(const std::string& caption, const std::string& prompt, int maxLength,
                           std::string& password)
{
    CPlacedDialog<QDialog> dialog(ParentNow());
    dialog.setWindowTitle(q(caption));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(q(prompt), &dialog));
    auto* edit = new QLineEdit(&dialog);
    edit->setEchoMode(QLineEdit::Password);
    if (maxLength > 0) edit->setMaxLength(maxLength);
    layout->addWidget(edit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    password = edit->text().toStdString();
    return true;
}

bool CQtPrompter::OpenFile(const std::string& caption, const std::vector<structFileFilter>& filters,
                           const std::string& folder, std::string& path)
{
    QString chosen = QFileDialog::getOpenFileName(ParentNow(), q(caption), q(folder), filterText(filters));
    if (chosen.isEmpty()) return false;
    path = chosen.toStdString();
    return true;
}

bool CQtPrompter::SaveFile(const std::string& caption, const std::vector<structFileFilter>& filters,
                           const std::string& folder, const std::string& defaultName, std::string& path)
{
    QString start = q(folder);
    if (!defaultName.empty()) start = start.isEmpty() ? q(defaultName) : start + "/" + q(defaultName);
    QString chosen = QFileDialog::getSaveFileName(ParentNow(), q(caption), start, filterText(filters));
    if (chosen.isEmpty()) return false;
    path = chosen.toStdString();
    return true;
}

bool CQtPrompter::ChooseFolder(const std::string& caption, const std::string& folder, std::string& path)
{
    QString chosen = QFileDialog::getExistingDirectory(ParentNow(), q(caption), q(folder));
    if (chosen.isEmpty()) return false;
    path = chosen.toStdString();
    return true;
}

} // namespace platform
