#include "SFCInputSet.h"

#include "SFCEditCtrl.h"

#include "compiler/StringChecker.h"
#include "docview/EditorHost.h"
#include "model/DCenter.h"
#include "model/SFCData.h"
#include "model/SimpleDatas.h"
#include "model/StringTable.h"
#include "platform/Prompter.h"
#include "platform/TextCodec.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>

namespace {

constexpr unsigned k_nMsgNoFreeStep = 62690;
constexpr unsigned k_nCaptionModify = 62691;
constexpr unsigned k_nCaptionAdd = 62692;
constexpr unsigned k_nMsgUsed = 62268;
constexpr unsigned k_nMsgRange = 62353;
constexpr unsigned k_nMsgInvalid = 62785;
constexpr int k_nMaxAddressChars = 16;

bool addressed(int type) { return type == SFC_INIT_STEP || type == SFC_STEP || type == SFC_JUMP || type == SFC_RESET; }

// The decimal number at the start of the text (0 without digits), bounded.
long leadingNumber(const std::string& text, size_t from)
{
    long n = 0;
    for (size_t i = from; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        n = std::min(n * 10 + (text[i] - '0'), 99999999L);
    return n;
}

void message(unsigned id)
{
    IEditorHost* host = g_fEditorHost();
    platform::IPrompter& prompter = host ? host->Prompter() : platform::g_fPrompter();
    prompter.Message(g_fLoadString(id), platform::EnumPromptIcon::Warning);
}

} // namespace

CSFCInputSet::CSFCInputSet(CSFCData* data, int elemType, int mode, const std::string& address,
                           const std::string& comment, QWidget* parent)
    : QDialog(parent), m_pData(data), m_nElemType(elemType), m_nMode(mode), m_strAddress(address),
      m_strInitAddress(address), m_strComment(comment), m_strInitComment(comment)
{
    if (IEditorHost* host = g_fEditorHost())
        if (CDCenter* dc = host->DataCenter()) {
            m_pGlobals = dc->GetGVTList();
            m_pHardware = dc->GetHardwareLexer();
        }
    auto* group = new QGroupBox;
    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel(QString::fromUtf8("步号：")), 0, 0);
    m_pAddress = new CSFCEditCtrl(elemType);
    m_pAddress->setObjectName("1076");
    grid->addWidget(m_pAddress, 0, 1);
    m_pUp = new QToolButton;
    m_pUp->setArrowType(Qt::UpArrow);
    m_pDown = new QToolButton;
    m_pDown->setArrowType(Qt::DownArrow);
    auto* spin = new QVBoxLayout;
    spin->setSpacing(0);
    spin->addWidget(m_pUp);
    spin->addWidget(m_pDown);
    grid->addLayout(spin, 0, 2);
    grid->addWidget(new QLabel(QString::fromUtf8("说明：")), 1, 0);
    m_pComment = new QPlainTextEdit;
    m_pComment->setObjectName("1052");
    // Enter confirms the dialog from the comment too; Ctrl+Enter breaks the line.
    m_pComment->installEventFilter(this);
    grid->addWidget(m_pComment, 1, 1, 1, 2);
    auto* buttons = new QDialogButtonBox;
    QPushButton* ok = buttons->addButton(QString::fromUtf8("确定"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QString::fromUtf8("取消"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_pUp, &QToolButton::clicked, this, [this] { StepSpin(1); });
    connect(m_pDown, &QToolButton::clicked, this, [this] { StepSpin(-1); });
}

bool CSFCInputSet::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pComment && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            !(key->modifiers() & Qt::ControlModifier)) {
            OnOK();
            return true;
        }
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            m_pComment->insertPlainText(QStringLiteral("\n"));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool CSFCInputSet::showSymbols() { return CResourceCenter::IsShowSymbol(); }

void CSFCInputSet::TranStepString(std::string& text, bool toAddress, const CGVTList* globals)
{
    if (!globals) return;
    std::string out;
    if (toAddress ? globals->FindAddressByName(text, out) : globals->FindNameByAddress(text, out)) text = out;
}

bool CSFCInputSet::OnInitDialog()
{
    setupSpin();
    if (!initAddress()) {
        message(k_nMsgNoFreeStep);
        setResult(QDialog::Rejected);
        return false;
    }
    if (m_nElemType != SFC_INIT_STEP && m_nElemType != SFC_STEP) m_pComment->setEnabled(false);
    m_pComment->setPlainText(QString::fromStdString(m_strComment));
    m_bInitialised = true;
    const unsigned caption = m_nMode == MODE_ADD ? k_nCaptionAdd : m_nMode == MODE_MODIFY ? k_nCaptionModify : 0;
    setWindowTitle(caption ? QString::fromStdString(g_fLoadString(caption)) : QString());
    return true;
}

int CSFCInputSet::exec()
{
    if (!OnInitDialog()) return QDialog::Rejected;
    return QDialog::exec();
}

void CSFCInputSet::setupSpin()
{
    if (m_nElemType == SFC_LAD_BLOCK) {
        m_pUp->setEnabled(false);
        m_pDown->setEnabled(false);
        return;
    }
    unsigned low = 0, high = 0;
    CStringChecker::GetSFCRange(low, high, m_pHardware);
    const long maxInit = SFC_VAR::lMaxInitStep;
    long from = 0, to = 0;
    switch (m_nElemType) {
    case SFC_INIT_STEP: from = low, to = maxInit; break;
    case SFC_STEP: from = maxInit + 1, to = high; break;
    case SFC_JUMP:
    case SFC_RESET: from = low, to = high; break;
    default: return;
    }
    // The control's range and position are 16-bit values.
    m_nSpinLow = static_cast<int>(std::clamp(from, -32768L, 32767L));
    m_nSpinHigh = static_cast<int>(std::clamp(to, -32768L, 32767L));
    std::string copy = m_strAddress;
    TranStepString(copy, true, m_pGlobals);
    size_t at = 0;
    while (at < copy.size() && copy[at] == 'S') ++at;
    m_nSpinPos = static_cast<int>(std::clamp(leadingNumber(copy, at), -32768L, 32767L));
}

bool CSFCInputSet::IsSpinEnabled() const { return m_pUp->isEnabled(); }

void CSFCInputSet::StepSpin(int steps)
{
    if (!IsSpinEnabled() || m_nSpinHigh < m_nSpinLow) return;
    // Like an up-down control with an integer buddy: it goes on from the number in the field.
    const std::string shown = m_pAddress->text().toStdString();
    size_t at = 0;
    while (at < shown.size() && shown[at] == 'S') ++at;
    if (at < shown.size() && std::isdigit(static_cast<unsigned char>(shown[at])))
        m_nSpinPos = static_cast<int>(std::clamp(leadingNumber(shown, at), -32768L, 32767L));
    m_nSpinPos = std::clamp(m_nSpinPos + steps, m_nSpinLow, m_nSpinHigh);
    // The buddy gets the plain number; the field puts the "S" in front.
    m_pAddress->setText(QString::number(m_nSpinPos));
}

bool CSFCInputSet::initAddress()
{
    if (m_strAddress.empty()) {
        if (m_nElemType == SFC_INIT_STEP || m_nElemType == SFC_STEP) {
            const long n = m_pData ? m_pData->GetFirstUnuseID(m_nElemType, m_pGlobals,
                                                              m_nSpinHigh > 0 ? m_nSpinHigh : CSFCData::k_nHighestStep)
                                   : -1;
            if (n < 0) return false;
            m_strAddress = "S" + std::to_string(n);
        } else if (m_nElemType == SFC_JUMP) {
            m_strAddress = "S0";
        }
    }
    m_pAddress->setMaxLength(k_nMaxAddressChars);
    m_pAddress->setText(QString::fromStdString(m_strAddress));
    return true;
}

void CSFCInputSet::readControls()
{
    m_strAddress = m_pAddress->text().toStdString();
    if (addressed(m_nElemType) && CSFCElemBase::IsStepString(m_strAddress))
        m_strAddress = "S" + std::to_string(leadingNumber(m_strAddress, 1));
    m_strComment = m_pComment->toPlainText().toStdString();
}

bool CSFCInputSet::isAddressChanged() const
{
    std::string now = m_strAddress, before = m_strInitAddress;
    if (addressed(m_nElemType)) {
        // Both in one form: addresses while symbols are shown, symbols otherwise.
        const bool symbols = showSymbols();
        TranStepString(now, symbols, m_pGlobals);
        TranStepString(before, symbols, m_pGlobals);
    }
    return !platform::g_fEqualsNoCase(now, before);
}

unsigned CSFCInputSet::Validate()
{
    switch (m_nElemType) {
    case SFC_INIT_STEP:
    case SFC_STEP: {
        std::string step;
        if (!CStringChecker::Get_S_String(step, m_strAddress, m_pGlobals)) return k_nMsgInvalid;
        if (showSymbols()) TranStepString(m_strAddress, false, m_pGlobals);
        if (m_pData && m_pData->GetSFCMap()->CountRejectRepeatItems(step, m_pGlobals) > 0) return k_nMsgUsed;
        if (!CStringChecker::CheckIDInRange(CStringChecker::GetSFCStepNumber(step.c_str()), m_nElemType, m_pHardware))
            return k_nMsgRange;
        return 0;
    }
    case SFC_JUMP:
    case SFC_RESET: {
        std::string step;
        return CStringChecker::Get_S_String(step, m_strAddress, m_pGlobals) ? 0 : k_nMsgInvalid;
    }
    case SFC_LAD_BLOCK: {
        if (const long id = CStringChecker::IsLADString(m_strAddress, m_pGlobals)) return static_cast<unsigned>(id);
        return m_pData && m_pData->GetFirstBlockbyName(m_strAddress) ? k_nMsgUsed : 0;
    }
    default: return 0;
    }
}

void CSFCInputSet::OnOK()
{
    readControls();
    if (m_nMode == MODE_MODIFY && !isAddressChanged()) {
        // Only the comment may have changed; nothing changed is a cancel.
        if (m_strComment != m_strInitComment) accept();
        else reject();
        return;
    }
    if (const unsigned refusal = Validate()) {
        message(refusal);
        return;
    }
    accept();
}

void CSFCInputSet::GetAddressText(std::string& out) const
{
    if (m_strAddress.empty()) return;
    out = m_strAddress;
    TranStepString(out, !showSymbols(), m_pGlobals);
}

const std::string& CSFCInputSet::GetComment(std::string& out) const
{
    static const std::string k_strNone;
    if (m_strComment.empty()) return k_strNone;
    out = m_strComment;
    return out;
}
