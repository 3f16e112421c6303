/*
 * The constructor lays the model's groups out in a two-column tree through
 * CPLCInfoSet::FillGroups. Qt's parent ownership frees the widgets with the dialog.
 */
#include "online/MDIInfoDlg.h"

#include "online/PLCInfoSet.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

CMDIInfoDlg::CMDIInfoDlg(const CMDIInfoModel& model, QWidget* parent) : QDialog(parent), m_pList(new QTreeWidget(this))
{
    setWindowTitle(QString::fromUtf8("变频器信息"));
    auto* layout = new QVBoxLayout(this);
    m_pList->setHeaderLabels({"Property", "Value"});
    CPLCInfoSet::FillGroups(m_pList, model.Groups());
    layout->addWidget(m_pList);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QString::fromUtf8("确定"));
    // The OK button has the accept role, so a click emits accepted and closes the dialog.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    resize(420, 480);
}
