/*
 * Builds a three-tab sheet for find, replace and go-to line, and carries texts and options between
 * its widgets and m_state, which decides what a button press does. takeControls copies a page's
 * widgets into the state and showControls copies them back, so the state must be filled from the
 * widgets before it is asked anything. A button press runs takeControls, then Press, then closes
 * the window or moves the focus. The widgets are built once in the constructor; opening and
 * closing the window just places, shows, stores and hides them, with m_bHasWindow keeping track.
 */
#include "FindSheet.h"

#include "model/SimpleDatas.h"
#include "model/StringTable.h"
#include "platform/TextCodec.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QValidator>

namespace {

// Accepts a text of at most the given number of GBK bytes (a double-byte character counts 2).
class CGbkLengthValidator : public QValidator {
public:
    CGbkLengthValidator(int maxBytes, QObject* parent) : QValidator(parent), m_nMax(maxBytes) {}
    State validate(QString& input, int&) const override
    {
        // The limit counts encoded bytes, not characters: with 32 allowed, 16 double-byte
        // characters fit and a 17th makes 34 and is refused. A text for which no length comes back
        // is refused too.
        const auto length = platform::g_fGbkByteLength(input.toStdString());
        if (!length) return Invalid;
        return static_cast<int>(*length) <= m_nMax ? Acceptable : Invalid;
    }

private:
    int m_nMax;
};

QString text(const char* utf8) { return QString::fromUtf8(utf8); }

QString pageCaption(unsigned id)
{
    // Turns a command caption into a tab caption by dropping a bracketed mnemonic and the dots, so
    // "查找(&F)..." would become "查找".
    QString caption = QString::fromStdString(g_fLoadString(id));
    return caption.remove(QRegularExpression("\\(&.\\)")).remove("...");
}

QPushButton* button(QWidget* page, const char* caption, int id)
{
    auto* b = new QPushButton(text(caption), page);
    // The decimal id as object name is what Control searches for, so it must stay equal to the id
    // passed to Press.
    b->setObjectName(QString::number(id));
    // QDialog would otherwise let Enter press an auto-default button; here the page shortcuts
    // decide what Enter does.
    b->setAutoDefault(false);
    return b;
}

} // namespace

CFRDlg::CFRDlg(unsigned int captionId, QWidget* parent, int page) : QDialog(parent)
{
    setObjectName("FindSheet");
    setWindowTitle(QString::fromStdString(g_fLoadString(captionId)));
    setModal(false);
    // A small tool window owned by the frame: caption, system menu, context help, not resizable.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                   | Qt::WindowContextHelpButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_pPages = new QTabWidget(this);
    m_pPages->addTab(buildTextPage(FIND_PAGE_FIND), pageCaption(57636));
    m_pPages->addTab(buildTextPage(FIND_PAGE_REPLACE), pageCaption(57641));
    m_pPages->addTab(buildGotoPage(), pageCaption(32866));
    layout->addWidget(m_pPages);
    // A page outside 0 to 2 falls back to the find page, since the number indexes m_controls.
    m_nCurrentPage = page >= 0 && page < 3 ? page : 0;
    m_pPages->setCurrentIndex(m_nCurrentPage);
    m_state.OnPageActivated(m_nCurrentPage);
    showControls(m_nCurrentPage);
    // Connected last because addTab and setCurrentIndex can emit currentChanged while the pages
    // are still being built. That is why the first page is activated and shown by hand just above.
    connect(m_pPages, &QTabWidget::currentChanged, this, &CFRDlg::onPageChanged);
}

// Serves both the find and the replace page. On the find page pReplace, pReplaceBtn and
// pReplaceAllBtn stay null, and the code shared by both pages tests those pointers before using
// them.
QWidget* CFRDlg::buildTextPage(int page)
{
    structPageControls& c = m_controls[page];
    auto* w = new QWidget(m_pPages);
    w->setObjectName(page == FIND_PAGE_FIND ? "FindPage" : "ReplacePage");
    c.pPage = w;
    auto* grid = new QGridLayout(w);
    c.pFind = new QLineEdit(w);
    c.pFind->setObjectName("1121");
    c.pFind->setValidator(new CGbkLengthValidator(CFindSheetState::k_nMaxTextBytes, c.pFind));
    grid->addWidget(new QLabel(text("查找内容："), w), 0, 0);
    grid->addWidget(c.pFind, 0, 1);
    // Row of the option groups: 1 on the find page, 2 once the replace field has taken row 1. The
    // button column spans row + 1 rows, so 2 or 3.
    int row = 1;
    if (page == FIND_PAGE_REPLACE) {
        c.pReplace = new QLineEdit(w);
        c.pReplace->setObjectName("1057");
        c.pReplace->setValidator(new CGbkLengthValidator(CFindSheetState::k_nMaxTextBytes, c.pReplace));
        grid->addWidget(new QLabel(text("替换为："), w), row, 0);
        grid->addWidget(c.pReplace, row++, 1);
    }
    auto* options = new QGroupBox(text("搜索选项"), w);
    auto* ol = new QVBoxLayout(options);
    c.pMatchCase = new QCheckBox(text("区分大小写"), options);
    c.pMatchCase->setObjectName("1128");
    c.pWholeWord = new QCheckBox(text("全字匹配"), options);
    c.pWholeWord->setObjectName("1129");
    ol->addWidget(c.pMatchCase);
    ol->addWidget(c.pWholeWord);
    // The two radio buttons share this box as parent, which makes them exclusive. Checking one
    // clears the other, so takeControls needs to read just pDown.
    auto* direction = new QGroupBox(text("方向"), w);
    auto* dl = new QVBoxLayout(direction);
    c.pUp = new QRadioButton(text("向上"), direction);
    c.pUp->setObjectName("1126");
    c.pDown = new QRadioButton(text("向下"), direction);
    c.pDown->setObjectName("1127");
    dl->addWidget(c.pUp);
    dl->addWidget(c.pDown);
    auto* groups = new QHBoxLayout;
    groups->addWidget(options);
    groups->addWidget(direction);
    grid->addLayout(groups, row, 0, 1, 2);
    auto* buttons = new QVBoxLayout;
    QPushButton* findNext = button(w, "查找下一个", FIND_BTN_FIND_NEXT);
    if (page == FIND_PAGE_REPLACE) {
        c.pReplaceBtn = button(w, "替换", FIND_BTN_REPLACE);
        c.pReplaceAllBtn = button(w, "全部替换", FIND_BTN_REPLACE_ALL);
        buttons->addWidget(c.pReplaceBtn);
        buttons->addWidget(c.pReplaceAllBtn);
        connect(c.pReplaceBtn, &QPushButton::clicked, this, [this, page] { onButton(page, FIND_BTN_REPLACE); });
        connect(c.pReplaceAllBtn, &QPushButton::clicked, this, [this, page] { onButton(page, FIND_BTN_REPLACE_ALL); });
        c.pDefault = c.pReplaceBtn;
    } else {
        c.pDefault = findNext;
    }
    QPushButton* cancel = button(w, "取消", FIND_BTN_CANCEL);
    // Put in front at index 0 because the replace buttons are already in the layout; the column
    // reads find next, replace, replace all, cancel.
    buttons->insertWidget(0, findNext);
    buttons->addWidget(cancel);
    buttons->addStretch();
    grid->addLayout(buttons, 0, 2, row + 1, 1);
    connect(findNext, &QPushButton::clicked, this, [this, page] { onButton(page, FIND_BTN_FIND_NEXT); });
    connect(cancel, &QPushButton::clicked, this, [this, page] { onButton(page, FIND_BTN_CANCEL); });
    // Enter is the page's main button (find next, or replace on the replace page).
    for (int key : {Qt::Key_Return, Qt::Key_Enter}) {
        // Return and the keypad's Enter are separate keys in Qt, hence one shortcut for each. The
        // context limits them to this page and its children, so the same keys on the other pages
        // do not become ambiguous.
        auto* enter = new QShortcut(QKeySequence(key), w, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
        const int main = page == FIND_PAGE_REPLACE ? FIND_BTN_REPLACE : FIND_BTN_FIND_NEXT;
        connect(enter, &QShortcut::activated, this, [this, page, main] {
            // The shortcut does not go through the button, so a disabled replace button would not
            // stop Enter by itself.
            if (main == FIND_BTN_REPLACE && !m_state.ReplaceAllowed()) return;
            onButton(page, main);
        });
    }
    return w;
}

// The line number field sits in pFind with the same id as the find fields, so FocusField and the
// focus handling in onButton work for it unchanged. The option pointers stay null here, which is
// why takeControls and showControls return early for this page.
QWidget* CFRDlg::buildGotoPage()
{
    structPageControls& c = m_controls[FIND_PAGE_GOTO];
    auto* w = new QWidget(m_pPages);
    w->setObjectName("GotoPage");
    c.pPage = w;
    auto* grid = new QGridLayout(w);
    c.pFind = new QLineEdit(w);
    c.pFind->setObjectName("1121");
    c.pFind->setMaxLength(CFindSheetState::k_nMaxLineDigits);
    // Zero digits are acceptable to the validator, so the field can be cleared; Press is what
    // refuses an empty line number. The largest entry is 999999.
    c.pFind->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,6}"), c.pFind));
    grid->addWidget(new QLabel(text("行号："), w), 0, 0);
    grid->addWidget(c.pFind, 0, 1);
    QPushButton* go = button(w, "定位", FIND_BTN_FIND_NEXT);
    QPushButton* cancel = button(w, "取消", FIND_BTN_CANCEL);
    grid->addWidget(go, 0, 2);
    grid->addWidget(cancel, 1, 2);
    c.pDefault = go;
    connect(go, &QPushButton::clicked, this, [this] { onButton(FIND_PAGE_GOTO, FIND_BTN_FIND_NEXT); });
    connect(cancel, &QPushButton::clicked, this, [this] { onButton(FIND_PAGE_GOTO, FIND_BTN_CANCEL); });
    for (int key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* enter = new QShortcut(QKeySequence(key), w, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
        connect(enter, &QShortcut::activated, this, [this] { onButton(FIND_PAGE_GOTO, FIND_BTN_FIND_NEXT); });
    }
    return w;
}

// Fills the page's own record, not the sheet values that the views read. Those follow when the
// page is left or a request is sent.
void CFRDlg::takeControls(int page)
{
    const structPageControls& c = m_controls[page];
    if (page == FIND_PAGE_GOTO) {
        m_state.GotoLine() = c.pFind->text().toStdString();
        return;
    }
    structFindPageValues& v = page == FIND_PAGE_FIND ? m_state.FindPage() : m_state.ReplacePage();
    v.strFind = c.pFind->text().toStdString();
    if (c.pReplace) v.strReplace = c.pReplace->text().toStdString();
    v.bMatchCase = c.pMatchCase->isChecked() ? 1 : 0;
    v.bWholeWord = c.pWholeWord->isChecked() ? 1 : 0;
    v.bDown = c.pDown->isChecked() ? 1 : 0;
}

void CFRDlg::showControls(int page)
{
    const structPageControls& c = m_controls[page];
    if (page == FIND_PAGE_GOTO) {
        c.pFind->setText(QString::fromStdString(m_state.GotoLine()));
        return;
    }
    const structFindPageValues& v = page == FIND_PAGE_FIND ? m_state.FindPage() : m_state.ReplacePage();
    // A longer stored text (from the find-in-project dialogs) is shown whole.
    const QValidator* saved = c.pFind->validator();
    // Detaching does not delete the validator, because the edit is its QObject parent. The saved
    // pointer therefore stays good and can be set again after the text.
    c.pFind->setValidator(nullptr);
    c.pFind->setText(QString::fromStdString(v.strFind));
    c.pFind->setValidator(saved);
    if (c.pReplace) {
        saved = c.pReplace->validator();
        c.pReplace->setValidator(nullptr);
        c.pReplace->setText(QString::fromStdString(v.strReplace));
        c.pReplace->setValidator(saved);
    }
    c.pMatchCase->setChecked(v.bMatchCase != 0);
    c.pWholeWord->setChecked(v.bWholeWord != 0);
    (v.bDown ? c.pDown : c.pUp)->setChecked(true);
    if (c.pReplaceBtn) {
        c.pReplaceBtn->setEnabled(m_state.ReplaceAllowed() != 0);
        c.pReplaceAllBtn->setEnabled(m_state.ReplaceAllowed() != 0);
    }
}

// The order carries the find text across: "abc" typed on the find page goes into its record,
// OnPageLeft copies it to the sheet, OnPageActivated copies it to the replace page's record, and
// showControls displays it. m_nCurrentPage must still name the old page for the first two steps.
// Match case, whole word and direction are not carried over.
void CFRDlg::onPageChanged(int index)
{
    if (index < 0 || index > 2 || index == m_nCurrentPage) return;
    takeControls(m_nCurrentPage);
    m_state.OnPageLeft(m_nCurrentPage);
    m_nCurrentPage = index;
    m_state.OnPageActivated(index);
    showControls(index);
}

// Press works from the state alone, so the controls are taken first. The focus is set last, after
// Press has shown its message or the owner has answered, so that it ends up where the outcome
// says.
void CFRDlg::onButton(int page, int button)
{
    takeControls(page);
    const structFindButtonOutcome out = m_state.Press(page, button);
    if (out.bClose) {
        DestroyWindow();
        return;
    }
    const structPageControls& c = m_controls[page];
    switch (out.nFocus) {
    case FIND_FOCUS_FIND_EDIT:
    case FIND_FOCUS_LINE_EDIT: c.pFind->setFocus(); break;
    case FIND_FOCUS_REPLACE_EDIT: if (c.pReplace) c.pReplace->setFocus(); break;
    case FIND_FOCUS_BUTTON:
        if (QWidget* b = Control(page, button)) b->setFocus();
        break;
    default: break;
    }
}

// Reads the sheet's shared values, not the widgets, so text typed since the last request or page
// change is not in it yet. A flag counts as set when it is exactly 1.
structFindParams CFRDlg::Request() const
{
    structFindParams request;
    request.strFind = GetFindString();
    request.strReplace = GetReplaceString();
    request.bDown = SearchDown() == 1;
    request.bMatchCase = MatchCase() == 1;
    request.bWholeWord = MatchWholeWord() == 1;
    request.bNeedFindFirst = NeedFindFirst() == 1;
    return request;
}

// Skips the checks made in Press, so an empty text is sent as it is. The answer is 0 when no owner
// is set.
long CFRDlg::SendRequest(int kind)
{
    takeControls(m_nCurrentPage);
    return m_state.SendRequest(m_nCurrentPage, kind);
}

void CFRDlg::EnableReplace(int allowed)
{
    // Kept in the state as well as on the buttons, because showControls sets the buttons from it
    // again and the Enter shortcut asks it.
    m_state.SetReplaceAllowed(allowed);
    const structPageControls& c = m_controls[FIND_PAGE_REPLACE];
    c.pReplaceBtn->setEnabled(allowed != 0);
    c.pReplaceAllBtn->setEnabled(allowed != 0);
}

int CFRDlg::Page() const { return m_pPages->currentIndex(); }

void CFRDlg::SelectPage(int page)
{
    // A real change emits currentChanged, and onPageChanged then swaps the values; choosing the
    // page already on show does nothing.
    if (page >= 0 && page < 3) m_pPages->setCurrentIndex(page);
}

void CFRDlg::FocusField()
{
    const int page = Page();
    if (page < 0 || page >= 3 || !m_controls[page].pFind) return;
    m_controls[page].pFind->setFocus(Qt::OtherFocusReason);
    m_controls[page].pFind->selectAll();
}

QWidget* CFRDlg::PageWidget(int page) const { return page >= 0 && page < 3 ? m_controls[page].pPage : nullptr; }

// Searches below one page because ids such as 1121 occur on several. The search is recursive, so
// the check boxes inside the group boxes are found too; an unknown page or id gives null.
QWidget* CFRDlg::Control(int page, int id) const
{
    QWidget* w = PageWidget(page);
    return w ? w->findChild<QWidget*>(QString::number(id)) : nullptr;
}

void CFRDlg::CreateSheetWindow(CSimpleDatas* store)
{
    // Taken over even when the window is already open, so DestroyWindow writes the position to the
    // store passed last.
    m_pStore = store;
    if (m_bHasWindow) return;
    m_bHasWindow = true;
    // The pages show what they last held.
    showControls(m_nCurrentPage);
    adjustSize();
    // Both start at the value for "none", so without a store PlaceWindow returns false and the
    // window is not moved.
    long x = CFindSheetState::k_nNoPosition, y = CFindSheetState::k_nNoPosition;
    if (store) {
        store->Get("FindDlgPos_X", x);
        store->Get("FindDlgPos_Y", y);
    }
    const QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    int px = 0, py = 0;
    const QSize frame = frameGeometry().size();
    if (CFindSheetState::PlaceWindow(x, y, frame.width(), frame.height(), area.width(), area.height(), px, py))
        move(px, py);
    m_state.OnWindowInitialised();
    show();
}

void CFRDlg::DestroyWindow()
{
    // Makes a second call harmless, so the frame, the cancel button and reject can each call this
    // without storing the position twice.
    if (!m_bHasWindow) return;
    if (m_pStore) {
        const QPoint at = frameGeometry().topLeft();
        m_pStore->Set("FindDlgPos_X", static_cast<long>(at.x()));
        m_pStore->Set("FindDlgPos_Y", static_cast<long>(at.y()));
    }
    m_bHasWindow = false;
    hide();
}

void CFRDlg::hideEvent(QHideEvent* event)
{
    // Hiding by any route comes through here, not just DestroyWindow.
    QDialog::hideEvent(event);
    m_state.OnWindowHidden();
}

void CFRDlg::reject()
{
    // Esc and the close box close the sheet window, storing its place.
    DestroyWindow();
    // The window is already hidden by now; the base call still sets the dialog result and emits
    // its finished and rejected signals.
    QDialog::reject();
}

bool CFRDlg::event(QEvent* event)
{
    // Returning true consumes the event, so Qt's own "What's This" handling does not follow. F1
    // with a modifier, such as Shift+F1, goes on to QDialog.
    if (event->type() == QEvent::WhatsThis || event->type() == QEvent::EnterWhatsThisMode) {
        emit helpRequested();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier) {
            emit helpRequested();
            return true;
        }
    }
    return QDialog::event(event);
}
