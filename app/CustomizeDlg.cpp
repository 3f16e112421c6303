/*
 * Lists the frame's toolbars with check boxes and passes each change straight to the frame, so
 * closing has nothing to apply or undo. The list and the label box get their starting state before
 * the handlers are connected, so filling them changes no toolbar.
 */
#include "CustomizeDlg.h"

#include "CommandTable.h"
#include "MainFrame.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QToolBar>
#include <QVBoxLayout>

CCustomizeDlg::CCustomizeDlg(CMainFrame& frame) : QDialog(&frame), m_frame(frame)
{
    setObjectName("CustomizeDlg");
    setWindowTitle(QString::fromStdString(g_fCommandTip(32770)));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QString::fromUtf8("工具栏:"), this));
    m_pBars = new QListWidget(this);
    const QList<QToolBar*> bars = m_frame.ToolBars();
    for (int i = 0; i < bars.size(); ++i) {
        auto* item = new QListWidgetItem(bars[i]->windowTitle(), m_pBars);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(bars[i]->isVisible() ? Qt::Checked : Qt::Unchecked);
        // The row remembers its bar by position, and the handler fetches the list again: a row
        // holding 2 toggles all[2]. The frame must therefore keep its toolbar order while the
        // dialog is open.
        item->setData(Qt::UserRole, i);
    }
    layout->addWidget(m_pBars, 1);
    m_pTextLabels = new QCheckBox(QString::fromUtf8("显示文本标签"), this);
    // The first bar's style stands for all of them; with no bars the box starts unchecked.
    m_pTextLabels->setChecked(!bars.isEmpty() && bars.front()->toolButtonStyle() == Qt::ToolButtonTextBesideIcon);
    layout->addWidget(m_pTextLabels);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Close, this);
    layout->addWidget(box);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_pBars, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        const QList<QToolBar*> all = m_frame.ToolBars();
        const int index = item->data(Qt::UserRole).toInt();
        if (index >= 0 && index < all.size()) all[index]->setVisible(item->checkState() == Qt::Checked);
    });
    connect(m_pTextLabels, &QCheckBox::toggled, this, [this](bool on) { m_frame.SetToolbarTextLabels(on); });
    resize(320, 340);
}
