#include "OptionSet.h"

#include "LanguageList.h"

#include "defs/LexerCreater.h"
#include "model/FileHelpers.h"
#include "model/LDData.h"
#include "model/SFCElem.h"
#include "model/SimpleDatas.h"
#include "model/StringTable.h"
#include "platform/Prompter.h"
#include "platform/Registry.h"
#include "platform/TextCodec.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

constexpr int k_nAlignRightEnd = 0;
constexpr int k_nAlignColumn = 1;
constexpr int k_nMinAlignColumn = CLDData::nMinCol + 1;
constexpr int k_nMaxAlignColumn = CLDData::nMaxCol + 1;

void refuse(const std::string& text, QWidget* focus)
{
    platform::g_fPrompter().Warn(text);
    focus->setFocus();
}

} // namespace

COptionSet::COptionSet(QWidget* parent) : QDialog(parent)
{
    setObjectName("OptionSet");
    setWindowTitle("系统选项");
    CSimpleDatas* settings = CResourceCenter::m_pSimpleDatas;
    auto* layout = new QVBoxLayout(this);

    auto* project = new QGroupBox("工程属性", this);
    auto* projectForm = new QFormLayout(project);
    m_pEditors = new QComboBox(project);
    for (int editor = 0; editor < 3; ++editor) m_pEditors->addItem(qs(g_fLoadString(63113 + editor)), editor);
    int editor = 0;
    if (settings) settings->Get("DefaultLanguage", editor);
    m_pEditors->setCurrentIndex(std::max(0, m_pEditors->findData(editor)));
    m_pModels = new QComboBox(project);
    PLCLibList libraries;
    ILexerCreater().SupportedQuery(g_fGetConfigPath(), libraries);
    QStringList models;
    for (const structPLCLib& library : libraries) models << qs(library.strModuleName);
    models.sort();
    m_pModels->addItems(models);
    std::string preferred;
    if (settings) settings->Get("DefaultPLCModel", preferred);
    int chosen = m_pModels->findText(qs(preferred), Qt::MatchStartsWith);
    if (chosen < 0 && !models.isEmpty()) chosen = 0;
    m_pModels->setCurrentIndex(chosen);
    projectForm->addRow("默认编辑器：", m_pEditors);
    projectForm->addRow("默认PLC类型：", m_pModels);
    layout->addWidget(project);

    auto* ladder = new QGroupBox("LD优化显示", this);
    auto* ladderForm = new QFormLayout(ladder);
    m_pAlign = new QComboBox(ladder);
    m_pAlign->addItem(qs(g_fLoadString(63116)), k_nAlignRightEnd);
    m_pAlign->addItem(qs(g_fLoadString(63117)), k_nAlignColumn);
    long column = 0;
    if (settings) column = settings->GetNumber("LDAlignCol", 0);
    m_pColumn = new QLineEdit(QString::number(column), ladder);
    m_pColumn->setMaxLength(2);
    m_pSpin = new QSpinBox(ladder);
    m_pSpin->setRange(1, 32);
    m_pSpin->setValue(std::clamp<int>(static_cast<int>(column), 1, 32));
    auto* columnRow = new QHBoxLayout;
    columnRow->addWidget(m_pColumn, 1);
    columnRow->addWidget(m_pSpin);
    ladderForm->addRow("右对齐方式：", m_pAlign);
    ladderForm->addRow("指定对齐列：", columnRow);
    layout->addWidget(ladder);
    m_pAlign->setCurrentIndex(column != 0 ? 1 : 0);
    m_pColumn->setEnabled(column != 0);
    m_pSpin->setEnabled(column != 0);
    connect(m_pAlign, &QComboBox::currentIndexChanged, this, &COptionSet::onAlignChanged);
    connect(m_pSpin, &QSpinBox::valueChanged, this, [this](int value) { m_pColumn->setText(QString::number(value)); });
    // The spin box is the edit's buddy: it goes on from the number typed there.
    connect(m_pColumn, &QLineEdit::textChanged, this, [this](const QString& text) {
        bool number = false;
        const int value = text.toInt(&number);
        if (!number || value < m_pSpin->minimum() || value > m_pSpin->maximum() || value == m_pSpin->value()) return;
        const QSignalBlocker quiet(m_pSpin);
        m_pSpin->setValue(value);
    });

    auto* sfc = new QGroupBox("SFC设置", this);
    auto* sfcForm = new QFormLayout(sfc);
    m_pSteps = new QComboBox(sfc);
    m_pSteps->addItems({"10", "20"});
    std::string steps;
    if (settings) settings->Get("SFCInitStepNum", steps);
    if (steps == "10") {
        m_pSteps->setCurrentIndex(0);
    } else if (steps == "20") {
        m_pSteps->setCurrentIndex(1);
        SFC_VAR::lMaxInitStep = 19;
    } else {
        m_pSteps->setCurrentIndex(-1);
    }
    sfcForm->addRow("初始步进符个数：", m_pSteps);
    layout->addWidget(sfc);

    auto* language = new QGroupBox("界面语言", this);
    auto* languageLayout = new QVBoxLayout(language);
    m_pLanguages = new QComboBox(language);
    if (CLanguageList* list = g_fGetLanguageList()) {
        for (size_t i = 0; i < list->GetCount(); ++i)
            m_pLanguages->addItem(qs(list->GetEntry(static_cast<int>(i))->m_strDisplayName));
        m_pLanguages->setCurrentIndex(list->GetSelectedIndex());
    }
    languageLayout->addWidget(m_pLanguages);
    languageLayout->addWidget(new QLabel("* 对界面语言的修改将在下次启动程序时生效", language));
    layout->addWidget(language);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton("确定", QDialogButtonBox::AcceptRole);
    buttons->addButton("取消", QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &COptionSet::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void COptionSet::onAlignChanged(int index)
{
    const bool column = index == k_nAlignColumn;
    m_pColumn->setEnabled(column);
    m_pSpin->setEnabled(column);
    bool number = false;
    const int value = m_pColumn->text().toInt(&number);
    if (column && (!number || value == 0)) m_pColumn->setText("1");
}

void COptionSet::accept()
{
    bool number = false;
    const long column = m_pColumn->text().trimmed().toLong(&number);
    const bool byColumn = m_pAlign->currentIndex() == k_nAlignColumn;
    if (byColumn && !number) return refuse("请输入一个整数。", m_pColumn);
    if (m_pModels->currentIndex() < 0) return refuse(g_fLoadString(62175), m_pModels);
    if (m_pEditors->currentIndex() < 0) return refuse(g_fLoadString(62176), m_pEditors);
    if (byColumn && (column < k_nMinAlignColumn || column > k_nMaxAlignColumn)) {
        refuse(g_fLoadFilledString(63118, {std::to_string(k_nMinAlignColumn), std::to_string(k_nMaxAlignColumn)}),
               m_pColumn);
        m_pColumn->selectAll();
        return;
    }
    if (CSimpleDatas* settings = CResourceCenter::m_pSimpleDatas) {
        settings->Set("DefaultLanguage", m_pEditors->currentData().toInt());
        settings->Set("DefaultPLCModel", m_pModels->currentText().toStdString());
        settings->Set("SFCInitStepNum", m_pSteps->currentIndex() < 0 ? std::string() : m_pSteps->currentText().toStdString());
        settings->Set("LDAlignCol", byColumn ? column : 0L);
    }
    CLanguageList* list = g_fGetLanguageList();
    if (list && m_pLanguages->currentIndex() >= 0) {
        m_bLanguageChanged = m_pLanguages->currentIndex() != list->GetSelectedIndex();
        list->SelectAndStore(m_pLanguages->currentIndex(), platform::CRegistry::CurrentUser());
    }
    QDialog::accept();
}

bool g_fRunOptionSet(QWidget* parent)
{
    COptionSet dialog(parent);
    if (dialog.exec() != QDialog::Accepted || !dialog.LanguageChanged()) return false;
    g_fSetLanguageChanged(true);
    return platform::g_fPrompter().Message(g_fLoadString(63167), platform::EnumPromptIcon::Question,
                                           platform::EnumPromptButtons::YesNo, platform::EnumPromptAnswer::No)
        == platform::EnumPromptAnswer::Yes;
}
