/*
 * Turns a chosen subroutine and its typed values into a CALL line for the ladder document. Each
 * new choice in the list fetches that subroutine's parameters from m_params and rebuilds the grid;
 * if it is the one the existing call names, the old values are filled in again. On OK the value
 * cells are joined and checked, then handed on with the caption, and the dialog closes only once
 * the document accepts the line.
 */
#include "LDCallDlg.h"

#include "LadderDialogButtons.h"
#include "LadderDoc.h"

#include "model/StringTable.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cstdio>

namespace {

// This text holds the grid's column titles in one string, separated by '|'.
constexpr unsigned k_nMsgHeaders = 63079;
constexpr unsigned k_nMsgChooseSub = 63078;

QString q(const std::string& text) { return QString::fromStdString(text); }

} // namespace

// Without a document the file list is dropped too, so no subroutines are offered.
CLDCallDlg::CLDCallDlg(CLadderDoc* doc, const FilePropList* files, const std::string& existing, QWidget* parent)
    : QDialog(parent), m_params(doc ? doc->GetFileID() : 0, doc ? files : nullptr, existing), m_pDoc(doc),
      m_pList(new QComboBox(this)), m_pGrid(new QTableWidget(0, 6, this))
{
    setWindowTitle(QStringLiteral("调用子程序"));
    m_pList->setObjectName(QStringLiteral("list1045"));
    m_pGrid->setObjectName(QStringLiteral("grid1246"));
    m_pGrid->setHorizontalHeaderLabels(q(g_fLoadString(k_nMsgHeaders)).split(QLatin1Char('|')));
    m_pGrid->verticalHeader()->hide();
    m_pGrid->setStyleSheet(QStringLiteral("QTableWidget { background-color: rgb(196, 228, 255); }"));
    m_pGrid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
    m_pGrid->installEventFilter(this);
    m_pGrid->setMinimumWidth(560);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("子程序名："), this));
    top->addWidget(m_pList, 1);
    QDialogButtonBox* buttons = g_fLadderOkCancel(this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_pGrid, 1);
    layout->addWidget(buttons);
    // 560 / 7 gives 80 pixels for each of the first five columns; the comment column is not sized
    // here.
    for (int c = 0; c < 5; ++c) m_pGrid->setColumnWidth(c, 560 / 7);

    // The file id travels as item data, which OnSubroutineChange passes to Parameters.
    for (const auto& s : m_params.Subroutines()) m_pList->addItem(q(s.strCaption), s.nFileID);
    // A combo box selects its first entry when filled. Clearing that before the signal is
    // connected keeps it from loading parameters, and accept can tell that nothing was chosen.
    m_pList->setCurrentIndex(-1);
    connect(m_pList, &QComboBox::currentIndexChanged, this, [this] { OnSubroutineChange(); });
    if (!m_params.CalledName().empty()) {
        // CalledName is stored in upper case, so the caption is raised before comparing.
        for (int i = 0; i < m_pList->count(); ++i)
            if (m_pList->itemText(i).toUpper() == q(m_params.CalledName())) {
                m_pList->setCurrentIndex(i);  // loads the parameters and the values
                break;
            }
    }
}

void CLDCallDlg::OnSubroutineChange()
{
    const QString text = m_pList->currentText();
    // A signal for the caption already loaded stops here, otherwise the rebuild would wipe the
    // values typed so far.
    if (text == m_strLoaded) return;
    m_strLoaded = text;
    if (m_pList->currentIndex() < 0) return;
    // Parameters may have to read a whole program file.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const std::vector<CLDCallParams::structParam> params = m_params.Parameters(m_pList->currentData().toInt());
    QApplication::restoreOverrideCursor();
    // Going through zero rows discards the old items, typed values included.
    m_pGrid->setRowCount(0);
    m_pGrid->setRowCount(static_cast<int>(params.size()));
    const QColor face = palette().color(QPalette::Button);
    for (int r = 0; r < static_cast<int>(params.size()); ++r) {
        const auto& p = params[static_cast<size_t>(r)];
        // The empty text at index 4 is the value column, k_nValueColumn.
        const std::string cells[6] = {p.strName, p.strAddress, p.strIOType, p.strDataType, "", p.strComment};
        for (int c = 0; c < 6; ++c) {
            auto* item = new QTableWidgetItem(q(cells[c]));
            item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            if (c != k_nValueColumn) {
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
                item->setBackground(face);
            }
            m_pGrid->setItem(r, c, item);
        }
    }
    // The old values belong to the original call only; another subroutine starts with blank
    // values, and returning to the original fills them in again.
    if (text.toUpper() == q(m_params.CalledName())) FillValues();
}

void CLDCallDlg::FillValues()
{
    const std::vector<std::string> values = m_params.ValuesForRows(m_pGrid->rowCount());
    // With fewer values than parameters, the remaining rows stay blank.
    for (size_t r = 0; r < values.size(); ++r)
        if (QTableWidgetItem* item = m_pGrid->item(static_cast<int>(r), k_nValueColumn)) item->setText(q(values[r]));
}

bool CLDCallDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Delete empties the current passed value.
    if (watched == m_pGrid && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete && m_pGrid->currentColumn() == k_nValueColumn) {
        if (QTableWidgetItem* item = m_pGrid->currentItem()) item->setText(QString());
        // Returning true consumes the key, so the grid does not handle it as well.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void CLDCallDlg::accept()
{
    if (m_pList->currentIndex() < 0) {
        CLadderDoc::ShowMessage(k_nMsgChooseSub);
        m_pList->setFocus();
        return;
    }
    std::vector<std::string> cells;
    for (int r = 0; r < m_pGrid->rowCount(); ++r) {
        QTableWidgetItem* item = m_pGrid->item(r, k_nValueColumn);
        // A cell without an item counts as empty, which JoinValues refuses.
        cells.push_back(item ? item->text().toStdString() : std::string());
    }
    const CLDCallParams::structValues values = CLDCallParams::JoinValues(cells);
    if (!values.bOk) {
        // nBadRow counts from 1 and the grid from 0, so bad row 3 selects grid row 2.
        m_pGrid->setCurrentCell(values.nBadRow - 1, k_nValueColumn);
        m_pGrid->setFocus();
        char text[256];
        std::snprintf(text, sizeof text, g_fLoadString(values.nMessage).c_str(), values.nBadRow);
        CLadderDoc::ShowText(text);
        return;
    }
    const std::string line = CLDCallParams::BuildLine(m_pList->currentText().toStdString(), values.strText);
    // A refused line or a null document falls through, leaving the dialog open with its values.
    if (m_pDoc && m_pDoc->EnterBuiltLine(line, m_params.IsChange())) {
        QDialog::accept();
        return;
    }
    m_pGrid->setFocus();
}
