/*
 * Shows the two lists of m_logic as trees and passes clicks on to it. The trees hold copies of the
 * rows: a header click changes the order in m_logic, then FillList rebuilds that tree. A click on
 * a free row or on empty space changes the choice, then ShowCurrent prints it. Tree row and logic
 * row must stay at the same index, because the index is what ClickFree receives.
 */
#include "sysblock/IntListSetDlg.h"

#include "model/StringTable.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QString Text(unsigned id)
{
    return QString::fromStdString(g_fLoadString(id));
}

} // namespace

CIntListSetDlg::CIntListSetDlg(const QString& title, IHWLexer* hardware, bool qxnwSeries,
                               const std::vector<structIntProgram>& programs, int current, QWidget* parent)
    : QDialog(parent), m_logic(hardware, qxnwSeries, programs, current)
{
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    auto* lists = new QHBoxLayout;
    // Column order must match the texts in the rows: number and description for free events,
    // caption, number and description for assigned ones.
    const QStringList headers[2] = {{Text(62992), Text(62993)}, {Text(62994), Text(62992), Text(62993)}};
    const QString groups[2] = {QStringLiteral("空闲中断"), QStringLiteral("已分配中断")};
    for (int l = 0; l < 2; ++l) {
        auto* group = new QGroupBox(groups[l], this);
        auto* inner = new QVBoxLayout(group);
        QTreeWidget* tree = new QTreeWidget(group);
        tree->setRootIsDecorated(false);
        tree->setSelectionBehavior(QAbstractItemView::SelectRows);
        tree->setSelectionMode(QAbstractItemView::SingleSelection);
        tree->setHeaderLabels(headers[l]);
        tree->header()->setSectionsClickable(true);
        tree->header()->setStretchLastSection(true);
        inner->addWidget(tree);
        lists->addWidget(group);
        // Stored before FillList runs below, which reaches the tree through this array.
        m_pLists[l] = tree;
        const auto which = static_cast<CIntListSet::EnumList>(l);
        // Sorting is left to m_logic; sorting the tree itself would break the match between tree
        // index and logic row.
        connect(tree->header(), &QHeaderView::sectionClicked, this, [this, which](int column) {
            m_logic.ClickHeader(which, column);
            FillList(which);
        });
        FillList(which);
    }
    connect(m_pLists[CIntListSet::LIST_FREE], &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        m_logic.ClickFree(m_pLists[CIntListSet::LIST_FREE]->indexOfTopLevelItem(item));
        ShowCurrent();
    });
    // Mouse presses in an item view arrive at its viewport, and itemClicked is not emitted for
    // empty space, so the filter sits here.
    m_pLists[CIntListSet::LIST_FREE]->viewport()->installEventFilter(this);
    layout->addLayout(lists);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("当前："), this));
    m_pCurrent = new QLineEdit(this);
    m_pCurrent->setReadOnly(true);
    row->addWidget(m_pCurrent);
    layout->addLayout(row);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // Neither button alters m_logic: Current() returns the last choice even after Cancel, so a
    // caller has to check the dialog's result first.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Needs m_pCurrent, hence the call after the line edit is created.
    ShowCurrent();
}

// Clearing drops the tree's selection, but the chosen number in m_logic stays, so the line edit
// remains right after a header click.
void CIntListSetDlg::FillList(CIntListSet::EnumList list)
{
    QTreeWidget* tree = m_pLists[list];
    tree->clear();
    for (const CIntListSet::structRow& row : m_logic.Rows(list)) {
        QStringList texts;
        for (const std::string& text : row.texts)
            texts << QString::fromStdString(text);
        auto* item = new QTreeWidgetItem(tree, texts);
        item->setData(0, Qt::UserRole, row.nData);
    }
}

void CIntListSetDlg::ShowCurrent()
{
    m_pCurrent->setText(QString::number(m_logic.Current()));
}

bool CIntListSetDlg::eventFilter(QObject* watched, QEvent* event)
{
    QTreeWidget* free = m_pLists[CIntListSet::LIST_FREE];
    if (watched == free->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // itemAt expects viewport coordinates, which the event's position already has because the
        // viewport is the watched object.
        if (free->itemAt(mouse->position().toPoint()) == nullptr) {
            free->clearSelection();
            m_logic.ClickFree(-1);
            ShowCurrent();
        }
    }
    // The press is passed on, so the tree still handles its own selection and clicks.
    return QDialog::eventFilter(watched, event);
}
