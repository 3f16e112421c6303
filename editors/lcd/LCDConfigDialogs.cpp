/*
 * Builds the LCD setting windows and moves values between their widgets and the form objects
 * behind them. A window first shows what its form decoded; on OK the widgets are read back and the
 * form decides whether the window may close. A refusal shows a message, puts the focus on the
 * field concerned and keeps the window open. The configuration sheet edits copies held by its two
 * forms, so the record itself changes only in accept, after both pages have passed.
 */
#include "editors/lcd/LCDConfigDialogs.h"
#include "editors/lcd/LCDDialogSupport.h"

#include "docview/EditorHost.h"
#include "editors/lcd/LCDFilePropDlg.h"
#include "platform/Prompter.h"
#include "platform/qt/ChildWidgetTeardown.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

using lcddlg::Prompter;
using lcddlg::Q;
using lcddlg::S;

// The forms look screens up by combo index, so the rows must keep the order of the vector. The
// screen ID goes along as item data, but the dialogs here read only the index.
void fillScreens(QComboBox* combo, const std::vector<structLCDScreenChoice>& screens)
{
    for (const structLCDScreenChoice& s : screens)
        combo->addItem(Q(s.strCaption), s.nScreenID);
}

// Accepts null because CLCDConfigSheet::Field returns it for an unknown id. A line edit also gets
// its text selected, so typing replaces the refused entry.
void focus(QWidget* field)
{
    if (!field)
        return;
    field->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        edit->selectAll();
}

} // namespace

// Keeps the order of the file list. With no screen in the project the result is empty, the combos
// have nothing to select, and the forms refuse a jump or a start screen.
std::vector<structLCDScreenChoice> g_fLCDScreenChoices(const FilePropList& files)
{
    std::vector<structLCDScreenChoice> screens;
    for (const structFileProp& entry : files)
        if (entry.FileType == k_nFileLcdScreen)
            screens.push_back({entry.Caption, entry.POUID});
    return screens;
}

// --- key dialog
CLCDKeyDlg::CLCDKeyDlg(const std::string& keyName, std::vector<structLCDScreenChoice> screens, QWidget* parent)
    : QDialog(parent), m_form(keyName, std::move(screens))
{
    setObjectName("CLCDKeyDlg");
    setWindowTitle("功能键设定");
    auto* layout = new QVBoxLayout(this);
    m_pHeading = new QLabel(Q(m_form.Heading()), this);
    layout->addWidget(m_pHeading);
    m_pFunctions = new QButtonGroup(this);
    const char* functions[] = {"无操作", "跳转画面", "进入编辑画面", "密码锁定", "位操作", "进入报警画面"};
    auto* grid = new QGridLayout;
    // The button id is stored directly as the form's m_nFunction, so the order of these labels
    // must match the FUNC_ values. The first label comes from the form, since it differs for ESC,
    // UP and DOWN.
    for (int i = 0; i < 6; ++i) {
        auto* radio = new QRadioButton(i == 0 ? Q(m_form.NoneText()) : QString::fromUtf8(functions[i]), this);
        m_pFunctions->addButton(radio, i);
        grid->addWidget(radio, i, 0);
    }
    m_pJump = new QComboBox(this);
    fillScreens(m_pJump, m_form.Screens());
    grid->addWidget(m_pJump, 1, 1);
    auto* bits = new QHBoxLayout;
    // The ids 0 to 3 become m_nBitOperation, which the form adds to LCD_KEY_SET to get the key
    // function. Reordering the labels would therefore store a different operation.
    m_pBits = new QButtonGroup(this);
    const char* operations[] = {"置位", "复位", "瞬间", "反转"};
    for (int i = 0; i < 4; ++i) {
        auto* radio = new QRadioButton(QString::fromUtf8(operations[i]), this);
        m_pBits->addButton(radio, i);
        bits->addWidget(radio);
    }
    bits->addWidget(new QLabel("M", this));
    m_pM = new QLineEdit(this);
    // This limits the entry to digits, but an empty text and 9999 still get through; the range 0
    // to 2047 is checked in CLCDKeyForm::OnOK.
    m_pM->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,4}"), m_pM));
    bits->addWidget(m_pM);
    grid->addLayout(bits, 4, 1);
    layout->addLayout(grid);
    auto* scope = new QHBoxLayout;
    m_pScope = new QButtonGroup(this);
    auto* current = new QRadioButton("当前画面", this);
    auto* all = new QRadioButton("所有画面", this);
    m_pScope->addButton(current, 0);
    m_pScope->addButton(all, 1);
    scope->addWidget(current);
    scope->addWidget(all);
    layout->addLayout(scope);
    layout->addWidget(lcddlg::OkCancel(this));
    // idClicked comes from clicks and not from setChecked, which is why Init calls enableGroups
    // itself.
    connect(m_pFunctions, &QButtonGroup::idClicked, this, [this](int id) {
        m_form.m_nFunction = id;
        enableGroups();
    });
    Init();
}

// The form decodes its key code first, and the widgets then show the result. A jump to a screen
// that is not in the list gives index -1, which leaves the combo without a selection, so OK is
// refused until one is chosen.
void CLCDKeyDlg::Init()
{
    m_form.Init();
    m_pFunctions->button(m_form.m_nFunction)->setChecked(true);
    m_pFunctions->button(CLCDKeyForm::FUNC_EDIT)->setEnabled(m_form.EditEnabled());
    m_pScope->button(1)->setEnabled(m_form.ScopeEnabled());
    // A key without a scope choice falls back to the current screen, so the disabled button is
    // never the checked one.
    m_pScope->button(m_form.m_nScope == 1 && m_form.ScopeEnabled() ? 1 : 0)->setChecked(true);
    m_pJump->setCurrentIndex(m_form.m_nJump);
    m_pBits->button(m_form.m_nBitOperation)->setChecked(true);
    m_pM->setText(Q(m_form.m_strM));
    enableGroups();
}

// Depends on m_form.m_nFunction, which must be up to date before the call.
void CLCDKeyDlg::enableGroups()
{
    m_pJump->setEnabled(m_form.JumpGroupEnabled());
    for (QAbstractButton* b : m_pBits->buttons())
        b->setEnabled(m_form.BitGroupEnabled());
    m_pM->setEnabled(m_form.BitGroupEnabled());
    // The loop above gives all four bit buttons the same state, so the separate rule for the
    // momentary operation has to be applied after it.
    m_pBits->button(2)->setEnabled(m_form.MomentEnabled());
}

// Copies every widget into the form before OnOK builds the key code. When OnOK refuses, the code
// stays as it was and the dialog remains open with the entries in place.
void CLCDKeyDlg::accept()
{
    m_form.m_nFunction = m_pFunctions->checkedId();
    m_form.m_nJump = m_pJump->currentIndex();
    // checkedId is -1 when no button is checked; that counts as operation 0, set.
    m_form.m_nBitOperation = std::max(0, m_pBits->checkedId());
    m_form.m_strM = S(m_pM->text());
    m_form.m_nScope = m_pScope->checkedId() == 1 ? 1 : 0;
    structLCDRefusal refusal;
    if (!m_form.OnOK(refusal)) {
        const bool jump = refusal.nField == CLCDKeyForm::FIELD_JUMP;
        Prompter().Message(refusal.strMessage,
                           jump ? platform::EnumPromptIcon::Information : platform::EnumPromptIcon::Warning);
        // The cast gives both arms of the conditional a common pointer type.
        focus(jump ? static_cast<QWidget*>(m_pJump) : m_pM);
        return;
    }
    QDialog::accept();
}

// --- configuration sheet
CLCDConfigSheet::CLCDConfigSheet(CLCDCfgData& config, std::vector<structLCDScreenChoice> screens, bool editable,
                                 QWidget* parent)
    : QDialog(parent), m_config(config), m_info(config, screens), m_passwords(config)
{
    // The record is held by reference and must outlive the sheet. Both forms have already copied
    // their values from it in the initializer list, so the widgets below are filled from the
    // forms.
    setObjectName("CLCDConfigSheet");
    setWindowTitle("系统设定");
    auto* layout = new QVBoxLayout(this);
    m_pPages = new QTabWidget(this);
    layout->addWidget(m_pPages);

    // Parameter page.
    auto* info = new QWidget(m_pPages);
    auto* form = new QFormLayout(info);
    m_pStart = new QComboBox(info);
    m_pDefault = new QComboBox(info);
    fillScreens(m_pStart, m_info.Screens());
    fillScreens(m_pDefault, m_info.Screens());
    m_pStart->setCurrentIndex(m_info.m_nStart);
    m_pDefault->setCurrentIndex(m_info.m_nDefault);
    form->addRow("开始画面", m_pStart);
    form->addRow("默认画面", m_pDefault);
    // Creates a numeric field and registers it under its form id, which is how readFields and
    // Field find it again. The validator only keeps the text to at most four digits; the ranges
    // are checked by CLCDInfoSetForm::Check. The edit is returned so that the caller can disable
    // it.
    auto edit = [&](int id, const std::string& text, const char* label) {
        auto* e = new QLineEdit(Q(text), info);
        e->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,4}"), e));
        m_mapInfoEdits[id] = e;
        form->addRow(QString::fromUtf8(label), e);
        return e;
    };
    edit(CLCDInfoSetForm::FIELD_STAY, m_info.m_strStay, "开始画面停留时间(秒)");
    edit(CLCDInfoSetForm::FIELD_RETURN, m_info.m_strReturn, "返回默认画面时间(分)");
    edit(CLCDInfoSetForm::FIELD_HOLD, m_info.m_strHold, "密码保持时间(分)");
    edit(CLCDInfoSetForm::FIELD_EDIT_WAIT, m_info.m_strEditWait, "编辑等待时间(分)");
    edit(CLCDInfoSetForm::FIELD_ALARM_DELAY, m_info.m_strAlarmDelay, "报警延时(秒)");
    m_pRunKind = new QComboBox(info);
    // The index is the lamp kind used by the form: 0 for M, 1 for SM. The kind decides both the
    // allowed range and how the number is stored.
    m_pRunKind->addItems({"M", "SM"});
    m_pRunKind->setCurrentIndex(m_info.m_nRunKind);
    form->addRow("运行指示灯", m_pRunKind);
    edit(CLCDInfoSetForm::FIELD_RUN_LAMP, m_info.m_strRunLamp, "");
    m_pAlarmKind = new QComboBox(info);
    m_pAlarmKind->addItems({"M", "SM"});
    m_pAlarmKind->setCurrentIndex(m_info.m_nAlarmKind);
    form->addRow("报警指示灯", m_pAlarmKind);
    edit(CLCDInfoSetForm::FIELD_ALARM_LAMP, m_info.m_strAlarmLamp, "");
    m_pRecord = new QCheckBox("记录", info);
    m_pRecord->setChecked(m_info.m_bRecord);
    form->addRow(m_pRecord);
    // The address can be edited only while its box is checked. It is still read and range-checked
    // when disabled, so the text has to stay a valid number.
    edit(CLCDInfoSetForm::FIELD_RECORD_D, m_info.m_strRecordD, "D")->setEnabled(m_info.m_bRecord);
    m_pControl = new QCheckBox("控制", info);
    m_pControl->setChecked(m_info.m_bControl);
    form->addRow(m_pControl);
    edit(CLCDInfoSetForm::FIELD_CONTROL_D, m_info.m_strControlD, "D")->setEnabled(m_info.m_bControl);
    // toggled is also raised by setChecked, so the defaults button disables both address fields
    // simply by unchecking the boxes.
    connect(m_pRecord, &QCheckBox::toggled, m_mapInfoEdits[CLCDInfoSetForm::FIELD_RECORD_D], &QWidget::setEnabled);
    connect(m_pControl, &QCheckBox::toggled, m_mapInfoEdits[CLCDInfoSetForm::FIELD_CONTROL_D], &QWidget::setEnabled);
    auto* defaults = new QPushButton("默认值", info);
    defaults->setObjectName("Defaults");
    form->addRow(defaults);
    // Reading the widgets first keeps the start and default screen choices in the form, as
    // SetDefaults leaves them alone. The new texts then go back into the fields. The record is not
    // touched until OK.
    connect(defaults, &QPushButton::clicked, this, [this] {
        readFields();
        m_info.SetDefaults();
        const std::map<int, const std::string*> texts = {
            {CLCDInfoSetForm::FIELD_STAY, &m_info.m_strStay},         {CLCDInfoSetForm::FIELD_RETURN, &m_info.m_strReturn},
            {CLCDInfoSetForm::FIELD_HOLD, &m_info.m_strHold},         {CLCDInfoSetForm::FIELD_EDIT_WAIT, &m_info.m_strEditWait},
            {CLCDInfoSetForm::FIELD_ALARM_DELAY, &m_info.m_strAlarmDelay},
            {CLCDInfoSetForm::FIELD_RUN_LAMP, &m_info.m_strRunLamp}, {CLCDInfoSetForm::FIELD_ALARM_LAMP, &m_info.m_strAlarmLamp},
            {CLCDInfoSetForm::FIELD_RECORD_D, &m_info.m_strRecordD}, {CLCDInfoSetForm::FIELD_CONTROL_D, &m_info.m_strControlD}};
        for (const auto& [id, text] : texts)
            m_mapInfoEdits[id]->setText(Q(*text));
        // These four values repeat what SetDefaults put into the form and must change together
        // with it.
        m_pRunKind->setCurrentIndex(0);
        m_pAlarmKind->setCurrentIndex(0);
        m_pRecord->setChecked(false);
        m_pControl->setChecked(false);
    });
    m_pPages->addTab(info, "参数设置");

    // Password page.
    auto* pwd = new QWidget(m_pPages);
    auto* grid = new QGridLayout(pwd);
    // Levels count from 1 in the form's calls, while grid rows and m_arrStatus count from 0.
    for (int level = 1; level <= 3; ++level) {
        grid->addWidget(new QLabel(QString("%1级密码").arg(level), pwd), level - 1, 0);
        m_arrStatus[level - 1] = new QLabel(pwd);
        grid->addWidget(m_arrStatus[level - 1], level - 1, 1);
        auto* clear = new QPushButton("清除", pwd);
        clear->setObjectName(QString("Clear%1").arg(level));
        grid->addWidget(clear, level - 1, 2);
        // level is captured by value because the loop variable is gone by the time the button is
        // clicked.
        connect(clear, &QPushButton::clicked, this, [this, level] { ClearPassword(level); });
    }
    m_pLevel = new QComboBox(pwd);
    m_pLevel->addItems({"一级", "二级", "三级"});
    grid->addWidget(m_pLevel, 3, 0);
    m_pPassword = new QLineEdit(pwd);
    m_pRepeat = new QLineEdit(pwd);
    for (QLineEdit* e : {m_pPassword, m_pRepeat}) {
        e->setEchoMode(QLineEdit::Password);
        e->setMaxLength(8);
        e->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,8}"), e));
    }
    grid->addWidget(m_pPassword, 3, 1);
    grid->addWidget(m_pRepeat, 3, 2);
    auto* set = new QPushButton("设置", pwd);
    set->setObjectName("SetPassword");
    grid->addWidget(set, 3, 3);
    connect(set, &QPushButton::clicked, this, &CLCDConfigSheet::SetPassword);
    grid->addWidget(new QLabel("报警起始地址 M", pwd), 4, 0);
    auto* start = new QLineEdit(Q(m_passwords.m_strAlarmStart), pwd);
    grid->addWidget(start, 4, 1);
    grid->addWidget(new QLabel("连续报警个数", pwd), 5, 0);
    auto* count = new QLineEdit(Q(m_passwords.m_strAlarmCount), pwd);
    grid->addWidget(count, 5, 1);
    m_mapPwdEdits[CLCDPwdSetForm::FIELD_ALARM_START] = start;
    m_mapPwdEdits[CLCDPwdSetForm::FIELD_ALARM_COUNT] = count;
    for (QLineEdit* e : {start, count}) {
        e->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,4}"), e));
        // The rows are rebuilt when an edit is finished by Return or by leaving the field, not at
        // each keystroke, so a half-typed count does not cut off alarm texts.
        connect(e, &QLineEdit::editingFinished, this, &CLCDConfigSheet::UpdateAlarmRows);
    }
    m_pAlarms = new QTableWidget(0, 2, pwd);
    m_pAlarms->setHorizontalHeaderLabels({"地址", "报警信息"});
    m_pAlarms->setColumnWidth(0, 80);
    m_pAlarms->setColumnWidth(1, 220);
    m_pAlarms->verticalHeader()->setVisible(false);
    m_pAlarms->verticalHeader()->setDefaultSectionSize(18);
    grid->addWidget(m_pAlarms, 6, 0, 1, 4);
    // Passes an edited alarm text to the form and shows what the form kept, since it may shorten
    // the text or replace an empty one. That setText raises itemChanged again, and the comparison
    // ends the chain once cell and form agree. The row index is used unchecked in Rows(), so the
    // table must not have more rows than the form.
    connect(m_pAlarms, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (item->column() != 1)
            return;
        m_passwords.SetAlarmText(static_cast<size_t>(item->row()), S(item->text()));
        const QString shown = Q(m_passwords.Rows()[static_cast<size_t>(item->row())].second);
        if (item->text() != shown)
            item->setText(shown);
    });
    m_pPages->addTab(pwd, "密码设置");
    showPasswordStatus();
    fillAlarmRows();

    auto* buttons = lcddlg::OkCancel(this);
    // Without editing rights just the OK button is disabled; the fields still accept input, but it
    // cannot be committed with that button.
    buttons->button(QDialogButtonBox::Ok)->setEnabled(editable);
    layout->addWidget(buttons);
}

// Left to the base class, the children would be deleted after m_info and m_passwords are gone, and
// a late editingFinished would then reach destroyed forms.
CLCDConfigSheet::~CLCDConfigSheet() { g_fDeleteChildWidgets(*this); }

// Turns the page and field id of a refusal into the widget to focus. Page 0 is the parameter page,
// and another number means the password page. An unknown id gives null.
QWidget* CLCDConfigSheet::Field(int page, int id) const
{
    if (page == 0) {
        if (id == CLCDInfoSetForm::FIELD_START)
            return m_pStart;
        if (id == CLCDInfoSetForm::FIELD_DEFAULT)
            return m_pDefault;
        auto it = m_mapInfoEdits.find(id);
        return it == m_mapInfoEdits.end() ? nullptr : it->second;
    }
    if (id == CLCDPwdSetForm::FIELD_PASSWORD)
        return m_pPassword;
    auto it = m_mapPwdEdits.find(id);
    return it == m_mapPwdEdits.end() ? nullptr : it->second;
}

// Copies the raw texts without checking them. The map lookups use operator[], so every id named
// here must have been registered in the constructor; a missing one would yield a null pointer. The
// password entries are left out because they reach the form only through SetPassword, and the
// alarm texts arrive through the table's itemChanged handler.
void CLCDConfigSheet::readFields()
{
    m_info.m_nStart = m_pStart->currentIndex();
    m_info.m_nDefault = m_pDefault->currentIndex();
    m_info.m_strStay = S(m_mapInfoEdits[CLCDInfoSetForm::FIELD_STAY]->text());
    m_info.m_strReturn = S(m_mapInfoEdits[CLCDInfoSetForm::FIELD_RETURN]->text());
    m_info.m_strHold = S(m_mapInfoEdits[CLCDInfoSetForm::FIELD_HOLD]->text());
    m_info.m_strEditWait = S(m_mapInfoEdits[CLCDInfoSetForm::FIELD_EDIT_WAIT]->text());
    m_info.m_strAlarmDelay = S(m_mapInfoEdits[CLCDInfoSetForm::FIELD_ALARM_DELAY]->text());
    m_info.m_nRunKind = m_pRunKind->currentIndex();
    m_info.m_strRunLamp = S(m_mapInfoEdits[CLCDInfoSetForm::FIELD_RUN_LAMP]->text());
    m_info.m_nAlarmKind = m_pAlarmKind->currentIndex();
    m_info.m_strAlarmLamp = S(m_mapInfoEdits[CLCDInfoSetForm::FIELD_ALARM_LAMP]->text());
    m_info.m_bRecord = m_pRecord->isChecked();
    m_info.m_strRecordD = S(m_mapInfoEdits[CLCDInfoSetForm::FIELD_RECORD_D]->text());
    m_info.m_bControl = m_pControl->isChecked();
    m_info.m_strControlD = S(m_mapInfoEdits[CLCDInfoSetForm::FIELD_CONTROL_D]->text());
    m_passwords.m_strAlarmStart = S(m_mapPwdEdits[CLCDPwdSetForm::FIELD_ALARM_START]->text());
    m_passwords.m_strAlarmCount = S(m_mapPwdEdits[CLCDPwdSetForm::FIELD_ALARM_COUNT]->text());
}

// Shows only whether a level has a password. It must be called after each change to the password
// form, as nothing else refreshes the labels.
void CLCDConfigSheet::showPasswordStatus()
{
    for (int level = 1; level <= 3; ++level)
        m_arrStatus[level - 1]->setText(m_passwords.HasPassword(level) ? "有" : "无");
}

void CLCDConfigSheet::fillAlarmRows()
{
    // Keeps the itemChanged handler from taking the filled cells for user edits and writing them
    // back into the rows being read here.
    const QSignalBlocker block(m_pAlarms);
    const auto& rows = m_passwords.Rows();
    m_pAlarms->setRowCount(static_cast<int>(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        auto* label = new QTableWidgetItem(Q(rows[i].first));
        // The address follows from the start field and the row number, so it cannot be edited in
        // the table.
        label->setFlags(label->flags() & ~Qt::ItemIsEditable);
        label->setTextAlignment(Qt::AlignCenter);
        // The table takes ownership of the items and deletes those they replace, so refilling
        // needs no cleanup.
        m_pAlarms->setItem(static_cast<int>(i), 0, label);
        m_pAlarms->setItem(static_cast<int>(i), 1, new QTableWidgetItem(Q(rows[i].second)));
    }
}

// The form supplies a message for success as well as for refusal, so one is shown either way.
// After a refusal both entries stay for correction; after success they are cleared. The password
// is then held by the form and reaches the record on OK.
void CLCDConfigSheet::SetPassword()
{
    std::string message;
    const bool set = m_passwords.SetPassword(m_pLevel->currentIndex(), S(m_pPassword->text()), S(m_pRepeat->text()),
                                             message);
    Prompter().Message(message, set ? platform::EnumPromptIcon::Information : platform::EnumPromptIcon::None);
    if (!set) {
        focus(m_pPassword);
        return;
    }
    m_pPassword->clear();
    m_pRepeat->clear();
    showPasswordStatus();
}

void CLCDConfigSheet::ClearPassword(int level)
{
    m_passwords.ClearPassword(level);
    showPasswordStatus();
}

// Rebuilds the table after the start or count was edited. Both fields are read because the check
// needs their sum. On failure the form leaves its rows alone, so the table still matches them.
void CLCDConfigSheet::UpdateAlarmRows()
{
    readFields();
    std::string message;
    if (!m_passwords.UpdateAlarmRows(message)) {
        // Only the overrun of the address range is reported at this point; an empty or
        // out-of-range number passes silently and is refused by accept. The text must equal the
        // one set in CLCDPwdSetForm::UpdateAlarmRows, or this warning would not appear.
        if (message == "最大报警地址超出范围")
            Prompter().Warn(message);
        return;
    }
    fillAlarmRows();
}

void CLCDConfigSheet::accept()
{
    readFields();
    structLCDRefusal refusal;
    int page = 0;
    // Stores both pages or neither; on refusal page tells which tab holds the field.
    if (!g_fCommitLCDConfig(m_info, m_passwords, m_config, refusal, page)) {
        Prompter().Warn(refusal.strMessage);
        // The tab is switched first so that the field is visible when it gets the focus.
        m_pPages->setCurrentIndex(page);
        focus(Field(page, refusal.nField));
        return;
    }
    // Runs only after the record has been written, and the callback may be left unset.
    if (m_fnModified)
        m_fnModified();
    QDialog::accept();
}

// --- screen properties
bool g_fRunLCDFilePropDlg(QWidget* parent, CLCDFilePropDlg& logic, const std::function<int(QDialog&)>& run)
{
    // The dialog lives on the stack, and so do the widgets' pointers captured by reference below;
    // that works because the function does not return before the dialog has finished.
    QDialog dialog(parent);
    dialog.setObjectName("CLCDFilePropDlg");
    dialog.setWindowTitle(Q(logic.m_strCaption));
    auto* form = new QFormLayout(&dialog);
    auto* name = new QLineEdit(Q(logic.m_strCaption), &dialog);
    name->setObjectName("Name");
    name->setMaxLength(static_cast<int>(CLCDFilePropDlg::k_nCaptionMax));
    auto* id = new QLineEdit(QString::number(logic.m_nNumber), &dialog);
    id->setObjectName("ScreenID");
    id->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,3}"), id));
    auto* desc = new QTextEdit(&dialog);
    desc->setObjectName("Description");
    desc->setAcceptRichText(false);
    desc->setPlainText(Q(logic.m_strDesc));
    form->addRow("画面名称:", name);
    form->addRow("画面ID:", id);
    form->addRow("画面说明:", desc);
    form->addRow(new QLabel("* 画面ID关联到画面跳转，请谨慎修改", &dialog));
    auto* buttons = lcddlg::OkCancel(&dialog);
    form->addRow(buttons);
    // Removes the direct route from OK to accept, which would close the dialog before the logic
    // had checked the entries.
    QObject::disconnect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    // Writes the entries into the logic before the check, so they remain there after a refusal,
    // even if the user then cancels. An empty ID is passed on as 0.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        logic.m_strCaption = S(name->text());
        logic.m_nNumber = id->text().isEmpty() ? 0 : id->text().toInt();
        logic.m_strDesc = S(desc->toPlainText());
        if (logic.OnOK()) {
            dialog.accept();
            return;
        }
        // The logic names the field it refused; anything other than number or caption sends the
        // focus to the description.
        if (logic.Focus() == CLCDFilePropDlg::EnumFocus::Number)
            focus(id);
        else if (logic.Focus() == CLCDFilePropDlg::EnumFocus::Caption)
            focus(name);
        else
            desc->setFocus();
    });
    // A given run function replaces exec and must return the dialog's result code. The parentheses
    // are needed because == binds tighter than the conditional operator.
    return (run ? run(dialog) : dialog.exec()) == QDialog::Accepted;
}
