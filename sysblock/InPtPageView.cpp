/*
 * Builds a check box and a combo box for the page and carries values between them and it. The
 * constructor fills the list but sets no state from the page. Pull has to run before the first
 * Push, or the widgets' initial state would overwrite the page's values.
 */
#include "sysblock/InPtPageView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

CInPtPageView::CInPtPageView(CInPtPage& page, QWidget* parent) : CSysBlockPageView(parent), m_page(page)
{
    auto* outer = new QGridLayout(this);
    auto* box = new QGroupBox(QStringLiteral("输入点开机模式"), this);
    outer->addWidget(box, 0, 0);
    auto* grid = new QGridLayout(box);
    m_pNoInput = new QCheckBox(QStringLiteral("禁止输入点"), box);
    grid->addWidget(m_pNoInput, 0, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("输入点："), box), 1, 0);
    m_pList = new QComboBox(box);
    for (const std::string& entry : page.Entries())
        m_pList->addItem(QString::fromStdString(entry));
    grid->addWidget(m_pList, 1, 1);
    auto* text = new QLabel(QStringLiteral("选择一个输入点为强制RUN输入点，当拨码开关置于ON档，而且系统处于STOP状态下，"
                                           "检测到该点由OFF至ON的状态变化时，系统进入RUN状态。"),
                            box);
    text->setWordWrap(true);
    grid->addWidget(text, 2, 0, 1, 2);
    connect(m_pNoInput, &QCheckBox::toggled, m_pList, [this](bool on) { m_pList->setEnabled(!on); });
    m_pDefaults = MakeDefaultsButton(page);
    outer->addWidget(m_pDefaults, 1, 0, Qt::AlignRight);
}

void CInPtPageView::Pull()
{
    m_pNoInput->setChecked(m_page.NoInput());
    // Index -1 leaves the combo box without a current entry, and Push reads the same -1 back.
    m_pList->setCurrentIndex(m_page.Selection());
    // toggled is emitted just on a change, so the enabled state is also set here for a check box
    // that already had the value.
    m_pList->setEnabled(!m_page.NoInput());
}

void CInPtPageView::Push()
{
    m_page.SetNoInput(m_pNoInput->isChecked());
    m_page.Select(m_pList->currentIndex());
}
