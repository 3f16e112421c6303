#include "sysblock/TerminalPageView.h"

#include "docview/EditorHost.h"
#include "model/StringTable.h"
#include "platform/Prompter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QComboBox* ListCombo(QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    combo->setEditable(true);
    for (const std::string& item : CTerminalPage::ListItems())
        combo->addItem(QString::fromStdString(item));
    return combo;
}

QToolButton* MoveButton(Qt::ArrowType arrow, unsigned tipId, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    button->setToolTip(QString::fromStdString(g_fLoadString(tipId)));
    return button;
}

} // namespace

CTerminalPageView::CTerminalPageView(CTerminalPage& page, QWidget* parent) : CSysBlockPageView(parent), m_page(page)
{
    auto* layout = new QVBoxLayout(this);
    m_pDamage = new QLabel(this);
    m_pDamage->setWordWrap(true);
    m_pDamage->setStyleSheet(QStringLiteral("color: #B00000;"));
    m_pDamage->hide();
    layout->addWidget(m_pDamage);

    auto* row = new QHBoxLayout;
    layout->addLayout(row);
    m_pPrevious = MoveButton(Qt::LeftArrow, 62885, this);
    m_pNext = MoveButton(Qt::RightArrow, 62886, this);
    m_pGroup = new QGroupBox(this);
    row->addWidget(m_pPrevious);
    row->addWidget(m_pGroup, 1);
    row->addWidget(m_pNext);
    connect(m_pPrevious, &QToolButton::clicked, this, [this] { Move(false); });
    connect(m_pNext, &QToolButton::clicked, this, [this] { Move(true); });

    auto* inside = new QVBoxLayout(m_pGroup);
    auto* choice = new QHBoxLayout;
    inside->addLayout(choice);
    auto* radios = new QVBoxLayout;
    choice->addLayout(radios);
    const std::vector<structTerminalKind>& kinds = page.Kinds();
    for (size_t i = 0; i < kinds.size(); ++i) {
        // Not exclusive by themselves: a stored word of no kind shows the
        // choice made before, or none.
        auto* radio = new QRadioButton(QString::fromUtf8(kinds[i].text), m_pGroup);
        radio->setAutoExclusive(false);
        radios->addWidget(radio);
        m_vecRadios.push_back(radio);
        connect(radio, &QRadioButton::clicked, this, [this, i] {
            Push();
            m_page.ChooseKind(static_cast<int>(i));
            ShowKind();
            ShowEnabled();
        });
    }
    auto* orButton = new QPushButton(QStringLiteral("OR"), m_pGroup);
    orButton->setEnabled(false);
    choice->addWidget(orButton, 0, Qt::AlignVCenter);
    auto* result = new QVBoxLayout;
    choice->addLayout(result, 1);
    auto option = [this, &result](const char* caption, uint16_t bit) {
        auto* box = new QCheckBox(QString::fromUtf8(caption), m_pGroup);
        result->addWidget(box);
        connect(box, &QCheckBox::clicked, this, [this, bit](bool on) {
            Push();
            m_page.SetOption(bit, on);
            m_pHex->setText(QString::fromStdString(m_page.HexText()));
        });
        return box;
    };
    if (page.IsInput()) {
        m_pDiagnosis = option("输入端子诊断功能(0x40)", CTerminalPage::k_wDiagnosis);
    } else {
        m_pDiagnosis = option("输出端子诊断功能(0x40)", CTerminalPage::k_wDiagnosis);
        m_pOverload = option("过载保护输出(0x80)", CTerminalPage::k_wOverload);
    }
    m_pHex = new QLineEdit(m_pGroup);
    result->addWidget(m_pHex);
    result->addStretch(1);

    if (page.IsInput()) {
        auto* lists = new QFormLayout;
        inside->addLayout(lists);
        m_pFilter = ListCombo(m_pGroup);
        m_pSamples = ListCombo(m_pGroup);
        lists->addRow(QStringLiteral("GIO输入滤波时间设定:"), m_pFilter);
        lists->addRow(QStringLiteral("模拟输入采样次数设定:"), m_pSamples);
    }
    layout->addStretch(1);
}

void CTerminalPageView::Pull()
{
    m_pDamage->setText(QString::fromStdString(m_page.LoadError()));
    m_pDamage->setVisible(!m_page.LoadError().empty());
    ShowTerminal();
    ShowEnabled();
}

void CTerminalPageView::Push()
{
    m_page.SetHexText(m_pHex->text().toStdString());
    if (m_pFilter) {
        m_page.SetFilterText(m_pFilter->currentText().toStdString());
        m_page.SetSamplesText(m_pSamples->currentText().toStdString());
    }
}

void CTerminalPageView::FocusField(int)
{
    SelectAll(m_pHex);
}

void CTerminalPageView::ShowTerminal()
{
    m_pGroup->setTitle(QString::fromStdString(m_page.Caption()));
    if (m_pFilter) {
        m_pFilter->setCurrentText(QString::fromStdString(m_page.FilterText()));
        m_pSamples->setCurrentText(QString::fromStdString(m_page.SamplesText()));
    }
    ShowKind();
    m_pPrevious->setEnabled(m_page.CanPrevious());
    m_pNext->setEnabled(m_page.CanNext());
}

void CTerminalPageView::ShowKind()
{
    for (int i = 0; i < RadioCount(); ++i)
        Radio(i)->setChecked(m_page.Radio() == i);
    m_pDiagnosis->setChecked(m_page.Option(CTerminalPage::k_wDiagnosis));
    if (m_pOverload)
        m_pOverload->setChecked(m_page.Option(CTerminalPage::k_wOverload));
    m_pHex->setText(QString::fromStdString(m_page.HexText()));
}

void CTerminalPageView::ShowEnabled()
{
    m_pDiagnosis->setEnabled(m_page.IsEnabled(CTerminalPage::CTRL_DIAGNOSIS));
    if (m_pOverload)
        m_pOverload->setEnabled(m_page.IsEnabled(CTerminalPage::CTRL_OVERLOAD));
    if (m_pFilter) {
        m_pFilter->setEnabled(m_page.IsEnabled(CTerminalPage::CTRL_FILTER));
        m_pSamples->setEnabled(m_page.IsEnabled(CTerminalPage::CTRL_SAMPLES));
    }
}

void CTerminalPageView::Move(bool next)
{
    Push();
    if (std::optional<structPageError> error = next ? m_page.Next() : m_page.Previous()) {
        platform::IPrompter& prompter = g_fEditorHost() ? g_fEditorHost()->Prompter() : platform::g_fPrompter();
        prompter.Message(error->Text(), platform::EnumPromptIcon::Warning);
        FocusField(error->nField);
        return;
    }
    ShowTerminal();
    QToolButton* pressed = next ? m_pNext : m_pPrevious;
    QToolButton* other = next ? m_pPrevious : m_pNext;
    if (!pressed->isEnabled())
        other->setFocus();
}
