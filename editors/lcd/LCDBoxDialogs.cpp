/*
 * Builds the dialogs that edit the text, data, information and picture controls of an LCD page.
 * The widgets only show and collect values, while a form object in each dialog holds the control
 * and does the checking. SetCtrl loads a control into the form and from there into the widgets. On
 * OK, accept copies the widgets back and asks the form. A refusal goes to the shared refuse, which
 * leaves the dialog open and puts the focus on the field registered in m_mapFields. Signal
 * handlers must not run on half-filled widgets, so refills block or ignore them.
 */
#include "editors/lcd/LCDBoxDialogs.h"
#include "editors/lcd/LCDDialogSupport.h"

#include "docview/EditorHost.h"
#include "platform/AtomicFile.h"
#include "platform/PathUtil.h"
#include "platform/Prompter.h"
#include "platform/qt/ChildWidgetTeardown.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

using lcddlg::OkCancel;
using lcddlg::Prompter;
using lcddlg::Q;
using lcddlg::S;

// The validator limits typing to digits but lets the field be empty, and setText passes it by.
// Callers that use toInt get 0 for an empty field or for a number too large for an int.
QLineEdit* DigitsEdit()
{
    auto* edit = new QLineEdit;
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edit));
    return edit;
}

// The edit-mode group shared by the data and information boxes.
QGroupBox* EditGroup(QRadioButton*& fixed, QRadioButton*& editable, QCheckBox*& password, QComboBox*& level)
{
    // The group has no parent yet; the layout the caller adds it to takes ownership. The four
    // references point to widgets inside it and live as long as it does.
    auto* group = new QGroupBox(QString::fromUtf8("编辑设置"));
    auto* layout = new QFormLayout(group);
    fixed = new QRadioButton(QString::fromUtf8("不可编辑"));
    editable = new QRadioButton(QString::fromUtf8("可编辑"));
    password = new QCheckBox(QString::fromUtf8("需要密码"));
    level = new QComboBox;
    // The list shows 1 to 3, but the forms store the index, 0 to 2.
    level->addItems({"1", "2", "3"});
    layout->addRow(fixed);
    layout->addRow(editable);
    layout->addRow(password);
    layout->addRow(QString::fromUtf8("密码级别"), level);
    auto* modes = new QButtonGroup(group);
    modes->addButton(fixed);
    modes->addButton(editable);
    return group;
}

// The level needs both conditions: a ticked password box alone does not open it while the control
// is fixed.
void EnableEdit(QRadioButton* editable, QCheckBox* password, QComboBox* level)
{
    password->setEnabled(editable->isChecked());
    level->setEnabled(editable->isChecked() && password->isChecked());
}

// A 16 x 16 one-bit picture, enlarged to the 32 x 32 preview frame.
QPixmap Preview(const CtrlPic::Bitmap* bits)
{
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(QColor(0, 191, 0));
    // Without a picture the preview stays a plain green square, which is distinct from a picture
    // that is all black.
    if (bits) {
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                // Each line takes two bytes, with the leftmost pixel in the highest bit. For x =
                // 10, y = 3 that is byte 3 * 2 + 1 = 7 and a shift of 7 - 2 = 5. A set bit is
                // drawn white.
                const bool lit = ((*bits)[static_cast<size_t>(y * 2 + x / 8)] >> (7 - x % 8)) & 1;
                image.setPixel(x, y, lit ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
            }
    }
    return QPixmap::fromImage(image);
}

} // namespace

// The accept methods return through here without reaching QDialog::accept, so the dialog stays
// open with what was typed.
void CLCDBoxDialog::refuse(const structLCDRefusal& refusal)
{
    Prompter().Warn(refusal.strMessage);
    auto it = m_mapFields.find(refusal.nField);
    // A refusal may name a field that has no entry in the map; then the warning is shown and the
    // focus stays where it is.
    if (it != m_mapFields.end() && it->second) {
        it->second->setFocus();
        // With the text selected, the next key replaces the refused value. Widgets that are not
        // line edits just get the focus.
        if (auto* edit = qobject_cast<QLineEdit*>(it->second))
            edit->selectAll();
    }
}

// --- text box
CLCDInputTxtDlg::CLCDInputTxtDlg(QWidget* parent) : CLCDBoxDialog(parent)
{
    setWindowTitle(QString::fromUtf8("文本框"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QString::fromUtf8("请输入文本(24字母或12个汉字)：")));
    m_pText = new QLineEdit;
    layout->addWidget(m_pText);
    m_pBorder = new QCheckBox(QString::fromUtf8("边框"));
    m_pInverse = new QCheckBox(QString::fromUtf8("反色"));
    layout->addWidget(m_pBorder);
    layout->addWidget(m_pInverse);
    layout->addWidget(OkCancel(this));
    m_mapFields[CLCDTextForm::FIELD_TEXT] = m_pText;
    // Typing: never more than 24 bytes, no half of a double-byte character.
    connect(m_pText, &QLineEdit::textChanged, this, [this](const QString& text) {
        // The cut works on the converted text, not on QString's length. With 23 letters typed, a
        // Chinese character would make 25 bytes, so it is dropped whole and 23 remain.
        const std::string cut = g_fCutLCDText(S(text));
        if (cut != S(text)) {
            // setText would emit textChanged again and enter this handler a second time.
            const QSignalBlocker block(m_pText);
            m_pText->setText(Q(cut));
            m_pText->setCursorPosition(m_pText->text().size());
        }
    });
}

void CLCDInputTxtDlg::SetCtrl(const CCtrlBase& control)
{
    m_form.SetCtrl(control);
    // This runs the handler above as well, so the field cuts an overlong text that comes from the
    // control.
    m_pText->setText(Q(m_form.m_strText));
    m_pBorder->setChecked(m_form.m_bBorder);
    m_pInverse->setChecked(m_form.m_bInverse);
}

void CLCDInputTxtDlg::accept()
{
    m_form.m_strText = S(m_pText->text());
    m_form.m_bBorder = m_pBorder->isChecked();
    m_form.m_bInverse = m_pInverse->isChecked();
    structLCDRefusal refusal;
    // OnOK judges the form's fields, so they must be copied from the widgets first. On success the
    // form holds the finished control for the caller.
    if (!m_form.OnOK(refusal))
        return refuse(refusal);
    QDialog::accept();
}

// --- data box
CLCDInputDataDlg::CLCDInputDataDlg(QWidget* parent) : CLCDBoxDialog(parent)
{
    setWindowTitle(QString::fromUtf8("数据框"));
    auto* layout = new QVBoxLayout(this);
    auto* address = new QGroupBox(QString::fromUtf8("元件地址"));
    auto* addressLayout = new QHBoxLayout(address);
    addressLayout->addWidget(new QLabel("D"));
    m_pAddress = DigitsEdit();
    addressLayout->addWidget(m_pAddress);
    layout->addWidget(address);

    auto* display = new QGroupBox(QString::fromUtf8("显示设置"));
    auto* displayLayout = new QVBoxLayout(display);
    m_pInverse = new QCheckBox(QString::fromUtf8("反色"));
    displayLayout->addWidget(m_pInverse);
    layout->addWidget(display);
    layout->addWidget(EditGroup(m_pFixed, m_pEditable, m_pPassword, m_pLevel));

    auto* data = new QGroupBox(QString::fromUtf8("数据设置"));
    auto* dataLayout = new QFormLayout(data);
    m_pSingle = new QRadioButton(QString::fromUtf8("单字"));
    m_pDouble = new QRadioButton(QString::fromUtf8("双字"));
    m_pSigned = new QCheckBox(QString::fromUtf8("有符号"));
    m_pMin = new QLineEdit;
    m_pMax = new QLineEdit;
    // Eleven characters hold a sign and ten digits, enough for -2147483648.
    m_pMin->setMaxLength(11);
    m_pMax->setMaxLength(11);
    auto* range = new QHBoxLayout;
    range->addWidget(m_pMin);
    range->addWidget(new QLabel("~"));
    range->addWidget(m_pMax);
    m_pDigits = DigitsEdit();
    m_pDecimals = DigitsEdit();
    dataLayout->addRow(m_pSingle);
    dataLayout->addRow(m_pDouble);
    dataLayout->addRow(m_pSigned);
    dataLayout->addRow(QString::fromUtf8("值域"), range);
    dataLayout->addRow(QString::fromUtf8("有效位个数"), m_pDigits);
    dataLayout->addRow(QString::fromUtf8("小数点位置"), m_pDecimals);
    auto* sizes = new QButtonGroup(data);
    sizes->addButton(m_pSingle);
    sizes->addButton(m_pDouble);
    layout->addWidget(data);

    auto* example = new QGroupBox(QString::fromUtf8("示例"));
    auto* exampleLayout = new QFormLayout(example);
    m_pActual = new QLineEdit;
    m_pExample = new QLineEdit;
    // Both fields only show what the form works out, so readFields does not read them back.
    m_pActual->setReadOnly(true);
    m_pExample->setReadOnly(true);
    exampleLayout->addRow(QString::fromUtf8("实际值"), m_pActual);
    exampleLayout->addRow(QString::fromUtf8("显示值"), m_pExample);
    m_pSignNote = new QLabel(QString::fromUtf8("注:+号不显示"));
    m_pSignNote->hide();
    exampleLayout->addRow(m_pSignNote);
    layout->addWidget(example);
    layout->addWidget(new QLabel(QString::fromUtf8("注：只有元件D7800~D7927和M1952~M2047设置后会永久保存")));
    layout->addWidget(OkCancel(this));

    m_mapFields = {{CLCDDataForm::FIELD_ADDRESS, m_pAddress}, {CLCDDataForm::FIELD_DIGITS, m_pDigits},
                   {CLCDDataForm::FIELD_DECIMALS, m_pDecimals}, {CLCDDataForm::FIELD_MIN, m_pMin},
                   {CLCDDataForm::FIELD_MAX, m_pMax}};
    // One button of the pair is enough to watch: they exclude each other, so this one toggles on
    // either change.
    connect(m_pFixed, &QRadioButton::toggled, this, [this] { updateEnabled(); });
    connect(m_pPassword, &QCheckBox::toggled, this, [this] { updateEnabled(); });
    // The typed values are read before the switch, because showForm rewrites the widgets and would
    // otherwise lose them. By the time SetDoubleWord runs, readFields has already stored the new
    // state in m_bDoubleWord, so the form cannot detect the change by comparing with it.
    connect(m_pDouble, &QRadioButton::toggled, this, [this](bool on) {
        readFields();
        m_form.SetDoubleWord(on);
        showForm();
    });
    // Follows the same order as the double-word switch: read, change the form, show the result.
    connect(m_pSigned, &QCheckBox::toggled, this, [this](bool on) {
        readFields();
        m_form.SetSigned(on);
        showForm();
    });
    // textEdited reports typing only. With textChanged, each setText in showForm would start
    // another update from partly filled widgets.
    connect(m_pDigits, &QLineEdit::textEdited, this, [this] { updateExample(); });
    connect(m_pDecimals, &QLineEdit::textEdited, this, [this] { updateExample(); });
    // Loads a default control, so the widgets and the form agree even if the caller never calls
    // SetCtrl. It comes last because it needs the widgets and the form's field values.
    SetCtrl(CtrlData());
}

// Copies the inputs as they stand without checking them; that is left to OnOK and UpdateExample.
// Empty digit fields arrive as 0.
void CLCDInputDataDlg::readFields()
{
    m_form.m_strAddress = S(m_pAddress->text());
    m_form.m_bInverse = m_pInverse->isChecked();
    m_form.m_bEditable = m_pEditable->isChecked();
    m_form.m_bPassword = m_pPassword->isChecked();
    m_form.m_nLevel = m_pLevel->currentIndex();
    m_form.m_bDoubleWord = m_pDouble->isChecked();
    m_form.m_bSigned = m_pSigned->isChecked();
    m_form.m_strMin = S(m_pMin->text());
    m_form.m_strMax = S(m_pMax->text());
    m_form.m_nDigits = m_pDigits->text().toInt();
    m_form.m_nDecimals = m_pDecimals->text().toInt();
}

void CLCDInputDataDlg::showForm()
{
    // Without the blockers, setChecked would run the toggled handlers, and their readFields would
    // overwrite the form with widgets that are not filled yet. The single-word button is blocked
    // along with the other two.
    const QSignalBlocker b1(m_pDouble), b2(m_pSigned), b3(m_pSingle);
    m_pAddress->setText(Q(m_form.m_strAddress));
    m_pInverse->setChecked(m_form.m_bInverse);
    (m_form.m_bEditable ? m_pEditable : m_pFixed)->setChecked(true);
    m_pPassword->setChecked(m_form.m_bPassword);
    m_pLevel->setCurrentIndex(m_form.m_nLevel);
    (m_form.m_bDoubleWord ? m_pDouble : m_pSingle)->setChecked(true);
    m_pSigned->setChecked(m_form.m_bSigned);
    m_pMin->setText(Q(m_form.m_strMin));
    m_pMax->setText(Q(m_form.m_strMax));
    m_pDigits->setText(QString::number(m_form.m_nDigits));
    m_pDecimals->setText(QString::number(m_form.m_nDecimals));
    m_pActual->setText(Q(m_form.m_strActual));
    m_pExample->setText(Q(m_form.m_strExample));
    m_pSignNote->setVisible(m_form.m_bSigned);
    // Called directly because a button that already has the right state emits no signal when it is
    // set.
    updateEnabled();
}

// Runs while the user types, so it writes only the two example fields. Calling showForm here would
// rewrite the field being edited.
void CLCDInputDataDlg::updateExample()
{
    readFields();
    structLCDRefusal refusal;
    // A refusal is dropped without a message and the previous example stays. A half-typed number
    // therefore causes no warning, and OnOK checks again when the dialog is confirmed.
    if (m_form.UpdateExample(refusal)) {
        m_pActual->setText(Q(m_form.m_strActual));
        m_pExample->setText(Q(m_form.m_strExample));
    }
}

void CLCDInputDataDlg::updateEnabled() { EnableEdit(m_pEditable, m_pPassword, m_pLevel); }

void CLCDInputDataDlg::SetCtrl(const CCtrlBase& control)
{
    m_form.SetCtrl(control);
    showForm();
}

void CLCDInputDataDlg::accept()
{
    readFields();
    structLCDRefusal refusal;
    if (!m_form.OnOK(refusal))
        return refuse(refusal);
    QDialog::accept();
}

// --- information box
CLCDInputInfoDlg::CLCDInputInfoDlg(QWidget* parent) : CLCDBoxDialog(parent)
{
    setWindowTitle(QString::fromUtf8("信息框"));
    auto* layout = new QVBoxLayout(this);
    auto* address = new QGroupBox(QString::fromUtf8("元件地址"));
    auto* addressLayout = new QHBoxLayout(address);
    m_pKind = new QComboBox;
    // The order matters: the index in this list is the kind number that goes to SetKind and comes
    // back as m_nKind.
    m_pKind->addItems({"M", "D"});
    m_pNumber = DigitsEdit();
    addressLayout->addWidget(m_pKind);
    addressLayout->addWidget(m_pNumber);
    layout->addWidget(address);
    m_pInverse = new QCheckBox(QString::fromUtf8("反色"));
    layout->addWidget(m_pInverse);
    layout->addWidget(EditGroup(m_pFixed, m_pEditable, m_pPassword, m_pLevel));
    auto* count = new QFormLayout;
    m_pCount = DigitsEdit();
    count->addRow(QString::fromUtf8("信息个数"), m_pCount);
    layout->addLayout(count);
    m_pMessages = new QTableWidget(0, 2);
    m_pMessages->setHorizontalHeaderLabels({QString::fromUtf8("值"), QString::fromUtf8("提示信息")});
    m_pMessages->verticalHeader()->hide();
    m_pMessages->setColumnWidth(0, 50);
    m_pMessages->setColumnWidth(1, 180);
    m_pMessages->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(m_pMessages);
    layout->addWidget(new QLabel(QString::fromUtf8("注：只有元件D7800~D7927和M1952~M2047设置后会永久保存")));
    layout->addWidget(OkCancel(this));
    m_mapFields = {{CLCDInfoForm::FIELD_NUMBER, m_pNumber}, {CLCDInfoForm::FIELD_COUNT, m_pCount}};

    // activated is emitted for a choice by the user but not for setCurrentIndex, so SetCtrl does
    // not trigger a change of kind. The number and the rows are shown again because SetKind may
    // alter them.
    connect(m_pKind, &QComboBox::activated, this, [this](int kind) {
        readFields();
        m_form.SetKind(kind);
        m_pNumber->setText(Q(m_form.m_strNumber));
        showRows();
    });
    // Works when the field is left or Enter is pressed, so typing 12 does not first cut the list
    // to one row. A refused count leaves the rows as they were.
    connect(m_pCount, &QLineEdit::editingFinished, this, [this] {
        structLCDRefusal refusal;
        if (!m_form.SetCount(m_pCount->text().toInt(), refusal))
            return refuse(refusal);
        showRows();
    });
    // Only message texts typed by the user are to reach the form. showRows itself triggers this
    // signal and is recognised by m_bFilling; column 0 holds the fixed values.
    connect(m_pMessages, &QTableWidget::cellChanged, this, [this](int row, int column) {
        if (m_bFilling || column != 1)
            return;
        m_form.SetMessage(static_cast<size_t>(row), S(m_pMessages->item(row, 1)->text()));
        // Shows the text as the form has stored it, which can differ from what was typed. The item
        // has been read by now, as showRows replaces it.
        showRows();
    });
    connect(m_pFixed, &QRadioButton::toggled, this, [this] { EnableEdit(m_pEditable, m_pPassword, m_pLevel); });
    connect(m_pPassword, &QCheckBox::toggled, this, [this] { EnableEdit(m_pEditable, m_pPassword, m_pLevel); });
    SetCtrl(CtrlInfo());
}

// The child widgets are deleted here, while m_form is still alive. Left to the QWidget base class
// they would go after this class's members, and a signal sent on the way down, such as
// editingFinished, could run a handler on a destroyed form.
CLCDInputInfoDlg::~CLCDInputInfoDlg() { g_fDeleteChildWidgets(*this); }

// Kind, count and messages are missing here because their handlers pass them to the form as soon
// as they change.
void CLCDInputInfoDlg::readFields()
{
    m_form.m_strNumber = S(m_pNumber->text());
    m_form.m_bInverse = m_pInverse->isChecked();
    m_form.m_bEditable = m_pEditable->isChecked();
    m_form.m_bPassword = m_pPassword->isChecked();
    m_form.m_nLevel = m_pLevel->currentIndex();
}

void CLCDInputInfoDlg::showRows()
{
    // setItem emits cellChanged, and without this flag the handler would store the text again and
    // call showRows from inside itself.
    m_bFilling = true;
    m_pMessages->setRowCount(static_cast<int>(m_form.m_vecMessages.size()));
    for (int row = 0; row < m_pMessages->rowCount(); ++row) {
        auto* value = new QTableWidgetItem(QString::number(row));
        // The value is simply the row number, counted from 0, so it must not be editable.
        value->setFlags(value->flags() & ~Qt::ItemIsEditable);
        value->setTextAlignment(Qt::AlignCenter);
        // The table owns its items and deletes the ones that are replaced, so refilling does not
        // leak.
        m_pMessages->setItem(row, 0, value);
        m_pMessages->setItem(row, 1, new QTableWidgetItem(Q(m_form.m_vecMessages[static_cast<size_t>(row)])));
    }
    // Puts the count field back in step with the rows, also after a change of kind. setText does
    // not emit editingFinished, so the count handler stays quiet.
    m_pCount->setText(QString::number(m_pMessages->rowCount()));
    m_pCount->setEnabled(m_form.CountEditable());
    m_bFilling = false;
}

void CLCDInputInfoDlg::SetCtrl(const CCtrlBase& control)
{
    m_form.SetCtrl(control);
    m_pKind->setCurrentIndex(m_form.m_nKind);
    m_pNumber->setText(Q(m_form.m_strNumber));
    m_pInverse->setChecked(m_form.m_bInverse);
    (m_form.m_bEditable ? m_pEditable : m_pFixed)->setChecked(true);
    m_pPassword->setChecked(m_form.m_bPassword);
    m_pLevel->setCurrentIndex(m_form.m_nLevel);
    // Needed although toggled is connected: a button or box that already has the loaded state
    // sends no signal.
    EnableEdit(m_pEditable, m_pPassword, m_pLevel);
    showRows();
}

void CLCDInputInfoDlg::accept()
{
    readFields();
    structLCDRefusal refusal;
    // The messages and the count are already in the form, so readFields is enough before this
    // check.
    if (!m_form.OnOK(refusal))
        return refuse(refusal);
    QDialog::accept();
}

// --- picture box
CLCDInputPicDlg::CLCDInputPicDlg(bool isNew, QWidget* parent) : CLCDBoxDialog(parent), m_form(isNew)
{
    setWindowTitle(QString::fromUtf8("图片框"));
    auto* layout = new QVBoxLayout(this);
    auto* pictures = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        auto* column = new QVBoxLayout;
        column->addWidget(new QLabel(QString::fromUtf8(i == 0 ? "图片1" : "图片2")));
        m_arrPreview[i] = new QLabel;
        m_arrPreview[i]->setFixedSize(32, 32);
        m_arrPreview[i]->setFrameStyle(QFrame::Box);
        column->addWidget(m_arrPreview[i]);
        auto* browse = new QPushButton(QString::fromUtf8("浏览..."));
        // updateEnabled finds the second button by this name, so the two places must be changed
        // together.
        browse->setObjectName(i == 0 ? "browse1" : "browse2");
        // i is captured by value, as the loop is over when the button is clicked. Browse counts
        // pictures from 1, the preview array from 0.
        connect(browse, &QPushButton::clicked, this, [this, i] {
            std::string path;
            const std::string folder = platform::g_fExecutableDirectory() + "/Pic";
            // When the file dialog is cancelled nothing changes, and the picture chosen earlier
            // stays.
            if (Prompter().OpenFile(S(windowTitle()), {{"Bitmap Files (*.bmp)", "*.bmp"}}, folder, path))
                Browse(i + 1, path);
        });
        column->addWidget(browse);
        pictures->addLayout(column);
    }
    // Only here do the labels and buttons become children of the dialog. This has to happen before
    // SetCtrl below, whose updateEnabled searches the children for browse2.
    layout->addLayout(pictures);
    m_pControlled = new QCheckBox(QString::fromUtf8("由M元件控制显示"));
    m_pNumber = DigitsEdit();
    layout->addWidget(m_pControlled);
    layout->addWidget(m_pNumber);
    layout->addWidget(new QLabel(QString::fromUtf8("* M元件为ON时显示图片1，为OFF时显示图片2。\n图片未设置，则不显示。")));
    layout->addWidget(OkCancel(this));
    m_mapFields = {{CLCDPicForm::FIELD_NUMBER, m_pNumber}};
    connect(m_pControlled, &QCheckBox::toggled, this, [this] { updateEnabled(); });
    SetCtrl(CtrlPic());
}

void CLCDInputPicDlg::updateEnabled()
{
    m_pNumber->setEnabled(m_pControlled->isChecked());
    // The result is used without a null test, so the button must exist under the dialog before the
    // first call.
    findChild<QPushButton*>("browse2")->setEnabled(m_pControlled->isChecked());
    showPreviews();
}

void CLCDInputPicDlg::showPreviews()
{
    const CtrlPic& pic = m_form.GetCtrl();
    m_arrPreview[0]->setPixmap(Preview(pic.m_bPic1 ? &pic.m_byBmp1 : nullptr));
    // The second picture depends on the check box and not on the form, whose m_bControlled is
    // brought up to date only in accept. Clearing the box hides the picture but leaves its bits in
    // the form, so ticking it again brings it back.
    m_arrPreview[1]->setPixmap(Preview(m_pControlled->isChecked() ? &pic.m_byBmp2 : nullptr));
}

void CLCDInputPicDlg::SetCtrl(const CCtrlBase& control)
{
    m_form.SetCtrl(control);
    m_pControlled->setChecked(m_form.m_bControlled);
    m_pNumber->setText(Q(m_form.m_strNumber));
    // Also draws the previews, which must happen even when the check box did not change and so
    // sent no signal.
    updateEnabled();
}

// Loads a bitmap file into picture 1 or 2 of the form. It returns false after telling the user
// when the file cannot be read or the form rejects its bytes; the previews are then not redrawn.
bool CLCDInputPicDlg::Browse(int picture, const std::string& path)
{
    std::string bytes, message;
    if (!platform::g_fReadWholeFile(path, bytes) || !m_form.Browse(picture, bytes, message)) {
        // A failed read leaves the message empty because the form is not asked, so the general
        // text about 16 x 16 one-colour pictures takes its place.
        Prompter().Message(message.empty() ? "只支持16*16的单色图片" : message, platform::EnumPromptIcon::None);
        return false;
    }
    showPreviews();
    return true;
}

void CLCDInputPicDlg::accept()
{
    m_form.m_bControlled = m_pControlled->isChecked();
    m_form.m_strNumber = S(m_pNumber->text());
    structLCDRefusal refusal;
    if (!m_form.OnOK(refusal))
        return refuse(refusal);
    // OnOK can change the number text, so the field is set again to match what the form has
    // accepted.
    m_pNumber->setText(Q(m_form.m_strNumber));
    QDialog::accept();
}
