#include "online/ReadDelem.h"

#include "platform/Prompter.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// An unsigned decimal number of the edit; false (with the message) for anything else.
bool takeNumber(QLineEdit* edit, unsigned& value)
{
    bool ok = false;
    const qulonglong number = edit->text().trimmed().toULongLong(&ok, 10);
    if (!ok || number > 0xFFFFFFFFull) {
        platform::g_fPrompter().Warn("请输入一个整数。");
        edit->setFocus();
        edit->selectAll();
        return false;
    }
    value = static_cast<unsigned>(number);
    return true;
}

} // namespace

CReadDelem::CReadDelem(IHWLexer* hardware, QWidget* parent) : QDialog(parent), m_logic(hardware)
{
    setObjectName("ReadDelem");
    setWindowTitle(QString::fromUtf8("备份D元件"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_pFile = new QLineEdit(QString::fromStdString(m_logic.m_strPath), this);
    m_pFile->setObjectName("edit1052");
    m_pStart = new QLineEdit(QString::number(m_logic.m_nStart), this);
    m_pStart->setObjectName("edit1055");
    m_pEnd = new QLineEdit(QString::number(m_logic.m_nEnd), this);
    m_pEnd->setObjectName("edit1492");
    form->addRow(QString::fromUtf8("文件名："), m_pFile);
    form->addRow(QString::fromUtf8("起始D元件（数字）："), m_pStart);
    form->addRow(QString::fromUtf8("结束D元件（数字）："), m_pEnd);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CReadDelem::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void CReadDelem::accept()
{
    m_logic.m_strPath = m_pFile->text().trimmed().toStdString();
    if (!takeNumber(m_pStart, m_logic.m_nStart) || !takeNumber(m_pEnd, m_logic.m_nEnd)) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool written = m_logic.OnOK();
    QApplication::restoreOverrideCursor();
    if (written) QDialog::accept();
}
