#include "online/RegReadSet.h"

#include "platform/Prompter.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

enum { COL_ROW = 0, COL_ADDRESS = 1, COL_VALUE = 2, COL_TYPE = 3 };

// The display-type cell is chosen from the list of number bases.
class CDisplayTypeDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* combo = new QComboBox(parent);
        for (const std::string& type : CRegReadSetLogic::DisplayTypes()) combo->addItem(QString::fromStdString(type));
        return combo;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        static_cast<QComboBox*>(editor)->setCurrentText(index.data().toString());
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        model->setData(index, static_cast<QComboBox*>(editor)->currentText());
    }
};

bool takeNumber(QLineEdit* edit, int& value)
{
    bool ok = false;
    value = edit->text().trimmed().toInt(&ok, 10);
    if (!ok) {
        platform::g_fPrompter().Warn("请输入一个整数。");
        edit->setFocus();
        edit->selectAll();
    }
    return ok;
}

QTableWidgetItem* fixed(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

} // namespace

CRegReadSet::CRegReadSet(IHWLexer* hardware, CProjCenter* project, QWidget* parent)
    : QDialog(parent), m_logic(hardware), m_pProject(project)
{
    setObjectName("RegReadSet");
    setWindowTitle(QString::fromUtf8("读取数据寄存器值"));
    auto* layout = new QVBoxLayout(this);
    auto* range = new QHBoxLayout;
    range->addWidget(new QLabel(QString::fromUtf8("输入数据寄存器地址范围："), this));
    m_pStart = new QLineEdit(this);
    m_pStart->setObjectName("edit1052");
    m_pEnd = new QLineEdit(this);
    m_pEnd->setObjectName("edit1053");
    for (QLineEdit* edit : {m_pStart, m_pEnd}) edit->setMaxLength(4);
    range->addWidget(new QLabel("D", this));
    range->addWidget(m_pStart);
    range->addWidget(new QLabel("~ D", this));
    range->addWidget(m_pEnd);
    layout->addLayout(range);
    layout->addWidget(new QLabel(QString::fromUtf8("(一次最大可读取8000个地址值)"), this));

    m_pGrid = new QTableWidget(0, 4, this);
    m_pGrid->setObjectName("grid1042");
    const QStringList header = QString::fromUtf8("| 地址| 值| 显示类型").split('|');
    m_pGrid->setHorizontalHeaderLabels(header);
    m_pGrid->verticalHeader()->hide();
    const int widths[] = {27, 53, 80, 80}; // 400, 800, 1200, 1200 grid units
    for (int c = 0; c < 4; ++c) m_pGrid->setColumnWidth(c, widths[c]);
    m_pGrid->setItemDelegateForColumn(COL_TYPE, new CDisplayTypeDelegate(m_pGrid));
    m_pGrid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked);
    connect(m_pGrid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (item->column() == COL_TYPE) RedisplayRow(item->row() + 1);
    });
    layout->addWidget(m_pGrid);

    auto* buttons = new QHBoxLayout;
    m_pRead = new QPushButton(QString::fromUtf8("从RAM读取"), this);
    m_pMerge = new QPushButton(QString::fromUtf8("合并到数据块"), this);
    m_pOverwrite = new QPushButton(QString::fromUtf8("覆盖数据块"), this);
    auto* quit = new QPushButton(QString::fromUtf8("退出"), this);
    m_pMerge->setEnabled(false);
    m_pOverwrite->setEnabled(false);
    for (QPushButton* b : {m_pRead, m_pMerge, m_pOverwrite, quit}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    connect(m_pRead, &QPushButton::clicked, this, &CRegReadSet::OnReadFromRAM);
    connect(m_pMerge, &QPushButton::clicked, this, &CRegReadSet::OnMergeToDataBlock);
    connect(m_pOverwrite, &QPushButton::clicked, this, &CRegReadSet::OnOverwriteDataBlock);
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
    resize(420, 480);
}

void CRegReadSet::OnReadFromRAM()
{
    int start = 0, end = 0;
    if (!takeNumber(m_pStart, start) || !takeNumber(m_pEnd, end)) return;
    {
        const QSignalBlocker quiet(m_pGrid);
        m_pGrid->setRowCount(0);
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool read = m_logic.OnReadFromRAM(start, end);
    QApplication::restoreOverrideCursor();
    if (!read) {
        // The range messages put the focus where the fault is; a failed read leaves the buttons as they were.
        const long count = static_cast<long>(end) - start + 1;
        if (count < 1 || count > CRegReadSetLogic::kMaxCount) m_pStart->setFocus();
        return;
    }
    const std::vector<uint16_t>& values = m_logic.Values();
    const QSignalBlocker quiet(m_pGrid);
    m_pGrid->setRowCount(static_cast<int>(values.size()));
    const QString signedType = QString::fromStdString(CRegReadSetLogic::DisplayTypes().front());
    for (int i = 0; i < static_cast<int>(values.size()); ++i) {
        std::string value;
        CRegReadSetLogic::FormatValue(values[static_cast<size_t>(i)], CRegReadSetLogic::DisplayTypes().front(), value);
        m_pGrid->setItem(i, COL_ROW, fixed(QString::number(i + 1)));
        m_pGrid->setItem(i, COL_ADDRESS, fixed("D" + QString::number(m_logic.LastStart() + i)));
        m_pGrid->setItem(i, COL_VALUE, fixed(QString::fromStdString(value)));
        m_pGrid->setItem(i, COL_TYPE, new QTableWidgetItem(signedType));
    }
    m_pMerge->setEnabled(true);
    m_pOverwrite->setEnabled(true);
}

void CRegReadSet::RedisplayRow(int gridRow)
{
    const std::vector<uint16_t>& values = m_logic.Values();
    const int i = gridRow - 1;
    if (i < 0 || i >= static_cast<int>(values.size()) || i >= m_pGrid->rowCount()) return;
    QTableWidgetItem* type = m_pGrid->item(i, COL_TYPE);
    QTableWidgetItem* value = m_pGrid->item(i, COL_VALUE);
    std::string text;
    if (!type || !value || !CRegReadSetLogic::FormatValue(values[static_cast<size_t>(i)], type->text().toStdString(), text))
        return; // an unknown display text leaves the cell as it was
    const QSignalBlocker quiet(m_pGrid);
    value->setText(QString::fromStdString(text));
}

void CRegReadSet::OnMergeToDataBlock()
{
    if (m_pProject) m_logic.OnMergeToDataBlock(*m_pProject);
    else platform::g_fPrompter().Warn("错误的工程");
}

void CRegReadSet::OnOverwriteDataBlock()
{
    if (m_pProject) m_logic.OnOverwriteDataBlock(*m_pProject);
    else platform::g_fPrompter().Warn("错误的工程");
}
