#include "commcfg/canopen/CanSymPageView.h"

#include "commcfg/canopen/CanOpenText.h"
#include "tables/gridview/GridTableWidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

CCanSymPageView::CCanSymPageView(CCanSymPage& page, QWidget* parent) : QWidget(parent), m_page(page)
{
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("BFM区对应的起始D元件："), this));
    m_pStart = new QLineEdit(this);
    top->addWidget(m_pStart);
    m_pReset = new QPushButton(QStringLiteral("重设存取地址"), this);
    m_pGlobals = new QPushButton(QStringLiteral("生成全局变量"), this);
    m_pGlobals->setToolTip(QStringLiteral("确定后加入全局变量表"));
    top->addWidget(m_pReset);
    top->addWidget(m_pGlobals);
    layout->addLayout(top);
    m_pGrid = new CGridTableWidget(m_page.SymbolGrid(), this);
    layout->addWidget(m_pGrid);

    connect(m_pStart, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_page.OnStartChanged(text.toStdString()); });
    connect(m_pReset, &QPushButton::clicked, this, [this] {
        m_page.StartText() = m_pStart->text().toStdString();
        if (m_page.ResetAddresses()) Refresh();
    });
    connect(m_pGlobals, &QPushButton::clicked, this, [this] {
        m_page.RequestGlobals();
        m_pGlobals->setEnabled(false);
    });
}

void CCanSymPageView::OnSetActive()
{
    m_page.OnSetActive();
    Refresh();
}

void CCanSymPageView::Refresh()
{
    QSignalBlocker block(m_pStart);
    m_pStart->setText(QString::fromStdString(m_page.StartText()));
    m_pGrid->SyncColumns();
}

void CCanSymPageView::SelectRow(int row)
{
    auto& grid = m_page.SymbolGrid().Grid();
    if (row < 1 || row >= grid.Rows()) return;
    g_fSelectGridRow(grid, row);
    m_pGrid->SyncSelectionFromGrid();
    m_pGrid->scrollTo(m_pGrid->model()->index(row - 1, 0));
}
