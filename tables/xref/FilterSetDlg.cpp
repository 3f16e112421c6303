#include "tables/xref/FilterSetDlg.h"

#include "docview/EditorHost.h"
#include "model/DCenter.h"
#include "platform/Prompter.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The box labels as the dialog shows them.
const char* const k_aBoxLabels[k_nUsageClasses] = {"X", "Y ", "M", "S", "C", "T", "D",
                                                   "R", "SM", "SD", "Z ", "LM ", "V"};
// Place of each class: column (0 left, 1 right) and row.
const int k_aPlace[k_nUsageClasses][2] = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {1, 0},
                                          {0, 6}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}};
} // namespace

CFilterSetDlg::CFilterSetDlg(CUsageFilterTable& table, QWidget* parent)
    : QDialog(parent), m_filter(table), m_table(table)
{
    setObjectName("CFilterSet");
    setWindowTitle(QStringLiteral("过滤"));
    auto* shown = new QGroupBox(QStringLiteral("显示的元件"), this);
    auto* grid = new QGridLayout(shown);
    for (int i = 0; i < k_nUsageClasses; ++i) {
        auto* box = new QCheckBox(QString::fromLatin1(k_aBoxLabels[i]), shown);
        auto* field = new QLineEdit(shown);
        const int col = k_aPlace[i][0] * 3, row = k_aPlace[i][1];
        grid->addWidget(box, row, col);
        grid->addWidget(new QLabel(QStringLiteral("范围"), shown), row, col + 1);
        grid->addWidget(field, row, col + 2);
        connect(box, &QCheckBox::toggled, field, &QWidget::setEnabled);
        m_aBoxes[static_cast<size_t>(i)] = box;
        m_aFields[static_cast<size_t>(i)] = field;
    }
    auto* hints = new QGroupBox(this);
    auto* hintLayout = new QVBoxLayout(hints);
    m_pSelectAll = new QCheckBox(QStringLiteral("全部选择"), hints);
    hintLayout->addWidget(m_pSelectAll);
    hintLayout->addWidget(new QLabel(QStringLiteral("范围示例:"), hints));
    hintLayout->addWidget(new QLabel(QStringLiteral("(*:显示所有    1-10:显示1-10)"), hints));
    connect(m_pSelectAll, &QCheckBox::clicked, this, &CFilterSetDlg::onSelectAll);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &CFilterSetDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CFilterSetDlg::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(shown);
    layout->addWidget(hints);
    layout->addWidget(buttons);

    m_filter.ShowAllRanges();
    m_pSelectAll->setChecked(true);
    loadControls();
}

void CFilterSetDlg::loadControls()
{
    for (int i = 0; i < k_nUsageClasses; ++i) {
        const size_t at = static_cast<size_t>(i);
        m_aBoxes[at]->setChecked(m_table[at].bOn);
        m_aFields[at]->setEnabled(m_table[at].bOn);
        m_aFields[at]->setText(QString::fromStdString(m_filter.m_strRange[at]));
    }
}

void CFilterSetDlg::onSelectAll(bool checked)
{
    if (!checked) return;
    m_filter.SelectAll();
    loadControls();
}

void CFilterSetDlg::accept()
{
    std::array<bool, k_nUsageClasses> on{};
    std::array<std::string, k_nUsageClasses> texts;
    for (size_t i = 0; i < on.size(); ++i) {
        on[i] = m_aBoxes[i]->isChecked();
        texts[i] = m_aFields[i]->text().toStdString();
    }
    IEditorHost* host = g_fEditorHost();
    CDCenter* center = host ? host->DataCenter() : nullptr;
    std::string message;
    const int refused = m_filter.Apply(on, texts, center ? center->GetHardwareLexer() : nullptr, message);
    if (refused >= 0) {
        if (host) host->Prompter().Message(message, platform::EnumPromptIcon::Warning);
        QLineEdit* field = m_aFields[static_cast<size_t>(refused)];
        field->setFocus();
        field->selectAll();
        return;
    }
    if (m_fnApplied) m_fnApplied();
    QDialog::accept();
}
