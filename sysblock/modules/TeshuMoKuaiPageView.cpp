/*
 * Shows the page's grid in a Qt widget and opens the settings dialog of a placed module. A choice
 * in the drop-down is committed at once through the delegate; a double click or Enter in the
 * property column leads to EditModule. The dialog's result goes back to the page only after it is
 * accepted. The widget has neither the title row nor the address column, so its indexes are one
 * less than those of the grid model.
 */
#include "sysblock/modules/TeshuMoKuaiPageView.h"

#include "sysblock/modules/ModuleDlgFactory.h"
#include "sysblock/modules/ModuleDlgView.h"
#include "tables/gridview/GridItemDelegate.h"
#include "tables/gridview/GridTableWidget.h"

#include <QComboBox>

#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// A module chosen in the drop-down takes effect at once (and the drop-down
// closes), not only when the editor loses the focus.
class CImmediateChoiceDelegate : public CGridItemDelegate {
public:
    using CGridItemDelegate::CGridItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* editor = CGridItemDelegate::createEditor(parent, option, index);
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            // createEditor is const but emitting the signals needs a non-const object, hence the
            // cast.
            auto* self = const_cast<CImmediateChoiceDelegate*>(this);
            // Qt emits activated for a choice by the user, not for setCurrentIndex, so filling the
            // editor in setEditorData commits nothing. The commit has to precede the close, which
            // ends the editor's life.
            connect(combo, &QComboBox::activated, self, [self, combo] {
                emit self->commitData(combo);
                emit self->closeEditor(combo);
            });
        }
        return editor;
    }
    // An empty cell opens with nothing chosen, so leaving the drop-down
    // without a choice places no module.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        CGridItemDelegate::setEditorData(editor, index);
        // findText returns -1 for a text that isn't in the list, and index -1 clears the
        // selection.
        if (auto* combo = qobject_cast<QComboBox*>(editor))
            combo->setCurrentIndex(combo->findText(index.data(Qt::EditRole).toString()));
    }
};

} // namespace

CTeshuMoKuaiPageView::CTeshuMoKuaiPageView(CTeshuMoKuaiPage& page, QWidget* parent)
    : CSysBlockPageView(parent), m_page(page)
{
    // Running the dialog goes through this function object, so it can be replaced without changing
    // EditModule.
    m_fnRunDialog = [](CModuleDlgView& dialog) { return dialog.exec(); };
    auto* layout = new QVBoxLayout(this);
    m_pGrid = new CGridTableWidget(page.Table(), this);
    m_pGrid->setStyleSheet(QStringLiteral("QTableView { background-color: #C4E4FF; }"));
    // A view doesn't own its delegate; the grid is passed as parent so that the delegate is
    // deleted with it.
    m_pGrid->setItemDelegate(new CImmediateChoiceDelegate(page.Table(), m_pGrid));
    m_pGrid->installEventFilter(this);
    connect(m_pGrid, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        // Widget column 1 is grid column 2, COL_PROPERTY, and widget row 0 is grid row 1, address
        // 0.
        if (index.column() + 1 == CTeshuMoKuaiPage::COL_PROPERTY)
            EditModule(index.row() + 1);
    });
    layout->addWidget(m_pGrid);
    m_pNotice = new QLabel(this);
    m_pNotice->setWordWrap(true);
    m_pNotice->setStyleSheet(QStringLiteral("color: #B00000;"));
    m_pNotice->hide();
    layout->addWidget(m_pNotice);
    layout->addWidget(MakeDownloadNote());
}

// Reads what the page already holds, so the page has to be loaded first. An empty notice hides its
// label.
void CTeshuMoKuaiPageView::Pull()
{
    m_pNotice->setText(QString::fromStdString(m_page.LoadNotice()));
    m_pNotice->setVisible(!m_page.LoadNotice().empty());
    m_pGrid->SyncColumns();
    m_pGrid->SyncSelectionFromGrid();
}

// A row without a module, or a module for which the factory gives no dialog, is silently ignored.
// The view refers to dlg, which is declared first and therefore outlives it.
void CTeshuMoKuaiPageView::EditModule(int row)
{
    SpecModal* record = m_page.ModuleOfRow(row);
    if (!record)
        return;
    std::unique_ptr<CModuleDlg> dlg = g_fCreateModuleDlg(*record, m_page.Reader(), m_page.Hardware());
    if (!dlg)
        return;
    CModuleDlgView view(*dlg, this);
    // On any other result nothing is written, so the page's record keeps its settings.
    if (m_fnRunDialog(view) == QDialog::Accepted && dlg->Record())
        m_page.AssignModule(row, *dlg->Record());
}

bool CTeshuMoKuaiPageView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pGrid && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const CGridModel& grid = m_page.Grid();
        // The property column has no editor, so Enter there is the user's only meaning.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            grid.Col() == CTeshuMoKuaiPage::COL_PROPERTY) {
            // The row comes from the grid model and needs no + 1, unlike the double click above.
            // Returning true stops the key here, so the grid doesn't handle it as well.
            EditModule(grid.Row());
            return true;
        }
    }
    return CSysBlockPageView::eventFilter(watched, event);
}
