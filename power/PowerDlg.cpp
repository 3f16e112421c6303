#include "power/PowerDlg.h"

#include "platform/qt/WindowFit.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr int k_nModuleColumn = 1;

QPixmap ResultPixmap(const QColor& colour)
{
    QPixmap pixmap(48, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(colour.darker(140));
    painter.setBrush(colour);
    painter.drawRoundedRect(QRectF(0.5, 0.5, 47, 15), 4, 4);
    return pixmap;
}

// The module column's editor: the extension modules of the series.
class CModuleDelegate : public QStyledItemDelegate {
public:
    CModuleDelegate(const CPowerBudget& budget, QObject* parent) : QStyledItemDelegate(parent), m_budget(budget) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* box = new QComboBox(parent);
        box->addItem(QString());
        for (const std::string& code : m_budget.ExtendModules())
            box->addItem(QString::fromStdString(code));
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* box = static_cast<QComboBox*>(editor);
        box->setCurrentIndex(std::max(0, box->findText(index.data().toString())));
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        model->setData(index, static_cast<QComboBox*>(editor)->currentText());
    }

private:
    const CPowerBudget& m_budget;
};

} // namespace

QColor CPowerDlg::WithinColour() { return QColor(40, 90, 220); }
QColor CPowerDlg::OverColour() { return QColor(220, 30, 30); }

CPowerDlg::CPowerDlg(CPowerBudget& budget, const structPowerTexts& texts, QWidget* parent)
    : QDialog(parent), m_budget(budget), m_texts(texts)
{
    setWindowTitle(QString::fromUtf8(texts.szTitle));
    auto* layout = new QVBoxLayout(this);

    auto* lists = new QGridLayout;
    lists->addWidget(new QLabel(QString::fromUtf8(texts.szSeries)), 0, 0);
    m_pSeries = new QComboBox;
    m_pSeries->setObjectName("series");
    lists->addWidget(m_pSeries, 0, 1);
    lists->addWidget(new QLabel(QString::fromUtf8(texts.szMainModule)), 1, 0);
    m_pMain = new QComboBox;
    m_pMain->setObjectName("mainModule");
    lists->addWidget(m_pMain, 1, 1);
    layout->addLayout(lists);

    layout->addWidget(new QLabel(QString::fromUtf8(texts.szExtendModules)));
    m_pGrid = new QTableWidget(CPowerBudget::k_nAddresses, 6);
    m_pGrid->setObjectName("modules");
    m_pGrid->setHorizontalHeaderLabels(QString::fromUtf8(texts.szColumns).split('|'));
    m_pGrid->verticalHeader()->hide();
    m_pGrid->setStyleSheet("QTableWidget { background-color: rgb(196, 228, 255); }");
    const int widths[] = {53, 80, 53, 53, 53};
    for (int c = 0; c < 5; ++c)
        m_pGrid->setColumnWidth(c, widths[c]);
    // Every title shows whole.
    g_fFitColumnsToContents(m_pGrid);
    m_pGrid->setItemDelegateForColumn(k_nModuleColumn, new CModuleDelegate(budget, m_pGrid));
    m_bFilling = true;
    for (int row = 0; row < CPowerBudget::k_nAddresses; ++row) {
        for (int c = 0; c < 6; ++c) {
            auto* item = new QTableWidgetItem(c == 0 ? QString::number(row) : QString());
            if (c != k_nModuleColumn)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            m_pGrid->setItem(row, c, item);
        }
    }
    m_bFilling = false;
    m_pGrid->installEventFilter(this);
    layout->addWidget(m_pGrid);

    auto* result = new QGroupBox(QString::fromUtf8(texts.szResult));
    auto* resultLayout = new QGridLayout(result);
    const QString lines[] = {"5V/GND", "24V/GND", "24V/COM", QString::fromUtf8(texts.szPowerLine)};
    for (int q = 0; q < 4; ++q) {
        resultLayout->addWidget(new QLabel(lines[q]), q, 0);
        m_arrImages[q] = new QLabel;
        m_arrImages[q]->setObjectName(QString("result%1").arg(q));
        m_arrImages[q]->hide();
        resultLayout->addWidget(m_arrImages[q], q, 1);
    }
    layout->addWidget(result);
    layout->addWidget(new QLabel(QString::fromUtf8(texts.szNote) + "\n" + QString::fromUtf8(texts.szNoteDelete)));

    auto* buttons = new QDialogButtonBox;
    QPushButton* close = buttons->addButton(QString::fromUtf8(texts.szClose), QDialogButtonBox::RejectRole);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(buttons);

    for (const std::string& series : budget.SeriesList())
        m_pSeries->addItem(QString::fromStdString(series));
    m_pSeries->setCurrentIndex(-1);
    m_pMain->setCurrentIndex(-1);
    connect(m_pSeries, &QComboBox::currentIndexChanged, this, [this] { OnSeriesChosen(); });
    connect(m_pMain, &QComboBox::currentIndexChanged, this, [this] { OnMainChosen(); });
    connect(m_pGrid, &QTableWidget::cellChanged, this, &CPowerDlg::OnCellChanged);
}

void CPowerDlg::OnSeriesChosen()
{
    if (!m_budget.ChooseSeries(m_pSeries->currentText().toStdString()))
        return;
    m_bFilling = true;
    {
        const QSignalBlocker block(m_pMain);
        m_pMain->clear();
        for (const std::string& module : m_budget.MainModules())
            m_pMain->addItem(QString::fromStdString(module));
        m_pMain->setCurrentIndex(-1);
    }
    for (int row = 0; row < CPowerBudget::k_nAddresses; ++row)
        for (int c = 1; c < 6; ++c)
            m_pGrid->item(row, c)->setText(QString());
    m_bFilling = false;
    FitModuleColumn();
    ShowResults();
}

void CPowerDlg::FitModuleColumn()
{
    // The module column holds the series' longest module name, in its list as the editor shows it.
    QComboBox list;
    list.setFont(m_pGrid->font());
    list.addItem(QString());
    for (const std::string& code : m_budget.ExtendModules()) list.addItem(QString::fromStdString(code));
    if (list.sizeHint().width() > m_pGrid->columnWidth(k_nModuleColumn))
        m_pGrid->setColumnWidth(k_nModuleColumn, list.sizeHint().width());
    if (isVisible()) g_fFitWindowToContents(this);
}

void CPowerDlg::OnMainChosen()
{
    m_budget.ChooseMainModule(m_pMain->currentText().toStdString());
    ShowResults();
}

void CPowerDlg::OnCellChanged(int row, int column)
{
    if (m_bFilling || column != k_nModuleColumn)
        return;
    m_budget.SetModule(row, m_pGrid->item(row, column)->text().toStdString());
    ShowRow(row);
    ShowResults();
}

void CPowerDlg::ShowRow(int row)
{
    const CPowerBudget::structRow& values = m_budget.Row(row);
    const bool known = values.bKnown;
    m_bFilling = true;
    m_pGrid->item(row, 2)->setText(known ? QString::number(values.n5V) : QString());
    m_pGrid->item(row, 3)->setText(known ? QString::number(values.n24V) : QString());
    m_pGrid->item(row, 4)->setText(known ? QString::number(values.nCOM) : QString());
    m_pGrid->item(row, 5)->setText(known ? QString::fromUtf8(values.IsActive() ? m_texts.szActive : m_texts.szPassive)
                                         : QString());
    m_bFilling = false;
}

void CPowerDlg::ShowResults()
{
    for (int q = 0; q < 4; ++q) {
        QLabel* image = m_arrImages[q];
        if (!m_budget.ResultsShown()) {
            image->hide();
            continue;
        }
        const bool over = m_budget.IsOver(static_cast<CPowerBudget::EnumQuantity>(q));
        image->setPixmap(ResultPixmap(over ? OverColour() : WithinColour()));
        image->setProperty("over", over);
        image->show();
    }
}

bool CPowerDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pGrid && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete && m_pGrid->currentColumn() == k_nModuleColumn &&
        m_pGrid->currentRow() >= 0) {
        m_pGrid->item(m_pGrid->currentRow(), k_nModuleColumn)->setText(QString());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
