#include "ProgramLibraryDlg.h"

#include "model/StringHelpers.h"
#include "model/StringTable.h"
#include "platform/Prompter.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

constexpr int k_nExportDescriptionMax = 128;
const QColor k_markedColour(0xFF, 0xC0, 0xC0);

// Line editors of the list limited to the column's length.
class CLibraryCellDelegate : public QStyledItemDelegate {
public:
    CLibraryCellDelegate(bool exporting, QObject* parent) : QStyledItemDelegate(parent), m_bExporting(exporting) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            line->setMaxLength(index.column() == k_nColTarget ? k_nMaxImportNameLength
                                                              : (m_bExporting ? k_nExportDescriptionMax : 32767));
        return editor;
    }

private:
    bool m_bExporting;
};

} // namespace

CLibraryPrgDlg::CLibraryPrgDlg(ILibraryHost& frame, QWidget* parent, bool exporting)
    : QDialog(parent), m_frame(frame), m_bExporting(exporting)
{
    setObjectName(exporting ? "ExportPrgSet" : "ImpPrgSet");
    setWindowTitle(exporting ? "程序导出" : "程序导入");
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(exporting ? "导出路径" : "导入路径", this);
    auto* folderRow = new QHBoxLayout(group);
    m_pFolderLabel = new QLabel(group);
    m_pFolderLabel->setObjectName("Folder");
    auto* browse = new QPushButton("…", group);
    browse->setObjectName("Browse");
    folderRow->addWidget(m_pFolderLabel, 1);
    folderRow->addWidget(browse);
    layout->addWidget(group);

    m_pGrid = new QTableWidget(0, 5, this);
    m_pGrid->setObjectName("Programs");
    m_pGrid->setHorizontalHeaderLabels(
        qs(g_fLoadString(exporting ? k_nExportListHeader : k_nImportListHeader)).split('|'));
    m_pGrid->verticalHeader()->hide();
    m_pGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pGrid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
    m_pGrid->setItemDelegate(new CLibraryCellDelegate(exporting, m_pGrid));
    m_pGrid->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(m_pGrid, 1);

    auto* buttons = new QHBoxLayout;
    auto* run = new QPushButton(exporting ? "导出程序" : "导入程序", this);
    run->setObjectName("Run");
    auto* close = new QPushButton("关闭窗口", this);
    close->setObjectName("Close");
    buttons->addStretch(1);
    buttons->addWidget(run);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    resize(620, 360);

    connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    connect(run, &QPushButton::clicked, this, [this] { RunPass(); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_pGrid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!m_bFilling && item->column() != k_nColChoose) CellEdited(item->row() + 1, item->column());
    });
}

void CLibraryPrgDlg::SetFolder(const std::string& folder)
{
    m_strFolder = folder;
    m_pFolderLabel->setText(qs(folder));
}

void CLibraryPrgDlg::OnBrowse()
{
    std::string start = m_strFolder;
    if (start.size() > 3 && (start.back() == '/' || start.back() == '\\')) start.pop_back();
    std::string chosen;
    if (platform::g_fPrompter().ChooseFolder(windowTitle().toStdString(), start, chosen) && !chosen.empty())
        SetFolder(g_fSetLibraryFolder(chosen));
    FolderChanged();
}

void CLibraryPrgDlg::ShowRows(const std::vector<structLibraryRow>& rows)
{
    m_bFilling = true;
    m_pGrid->setRowCount(0);
    m_pGrid->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const structLibraryRow& row = rows[static_cast<size_t>(r)];
        auto* check = new QTableWidgetItem;
        check->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        check->setCheckState(row.bChecked ? Qt::Checked : Qt::Unchecked);
        m_pGrid->setItem(r, k_nColChoose, check);
        const std::string texts[] = {row.strProgram, row.strKind, row.strTarget, row.strDescription};
        for (int c = k_nColProgram; c <= k_nColDescription; ++c) {
            auto* item = new QTableWidgetItem(qs(texts[c - 1]));
            const bool editable = c == k_nColTarget || (m_bExporting && c == k_nColDescription);
            item->setFlags(editable ? (Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable)
                                    : (Qt::ItemIsEnabled | Qt::ItemIsSelectable));
            m_pGrid->setItem(r, c, item);
        }
        MarkTarget(r + 1, row.bTargetMarked);
    }
    m_pGrid->setColumnWidth(k_nColChoose, m_bExporting ? 40 : 36);
    const int fifth = m_pGrid->viewport()->width() / 5;
    for (int c = k_nColProgram; c <= k_nColTarget; ++c) m_pGrid->setColumnWidth(c, std::max(fifth, 90));
    m_bFilling = false;
}

void CLibraryPrgDlg::TakeRows(std::vector<structLibraryRow>& rows) const
{
    for (int r = 0; r < m_pGrid->rowCount() && r < static_cast<int>(rows.size()); ++r) {
        structLibraryRow& row = rows[static_cast<size_t>(r)];
        row.bChecked = m_pGrid->item(r, k_nColChoose)->checkState() == Qt::Checked;
        row.strTarget = m_pGrid->item(r, k_nColTarget)->text().toStdString();
        if (m_bExporting) row.strDescription = m_pGrid->item(r, k_nColDescription)->text().toStdString();
    }
}

void CLibraryPrgDlg::MarkTarget(int row, bool marked)
{
    QTableWidgetItem* item = m_pGrid->item(row - 1, k_nColTarget);
    if (!item) return;
    const bool filling = m_bFilling;
    m_bFilling = true;
    item->setBackground(marked ? QBrush(k_markedColour) : QBrush());
    QFont font = item->font();
    font.setBold(marked);
    item->setFont(font);
    m_bFilling = filling;
}

void CLibraryPrgDlg::ShowRowCell(int row, int column)
{
    m_pGrid->setCurrentCell(row - 1, column);
    m_pGrid->setFocus();
}

// --- export -------------------------------------------------------------

CExportPrgSet::CExportPrgSet(const CProjCenter& project, ILibraryHost& frame, QWidget* parent)
    : CLibraryPrgDlg(frame, parent, true), m_export(project, *this)
{
    SetFolder(g_fLibraryFolder());
    m_export.SetFolder(Folder());
    m_export.FillList();
    ShowRows(m_export.Rows());
}

void CExportPrgSet::RunPass()
{
    m_export.SetFolder(Folder());
    TakeRows(m_export.Rows());
    m_export.Export();
    ShowRows(m_export.Rows());
}

// --- import -------------------------------------------------------------

CImpPrgSet::CImpPrgSet(CProjCenter& project, ILibraryHost& frame, QWidget* parent)
    : CLibraryPrgDlg(frame, parent, false), m_import(project, *this)
{
    SetFolder(g_fLibraryFolder());
    FolderChanged();
}

void CImpPrgSet::FolderChanged()
{
    m_import.SetFolder(Folder());
    m_import.FillList();
    ShowRows(m_import.Rows());
}

void CImpPrgSet::CellEdited(int row, int column)
{
    if (column != k_nColTarget) return;
    TakeRows(m_import.Rows());
    MarkTarget(row, !m_import.CheckEditedName(row));
}

void CImpPrgSet::RunPass()
{
    TakeRows(m_import.Rows());
    m_import.Import();
    ShowRows(m_import.Rows());
}
