/*
 * Turns window events into calls on CLCDDesigner, converting view pixels to LCD pixels on the way,
 * and paints the panel from the designer's and the document's state. Screen, editor and history
 * belong to the document; the view hooks its repaint into the editor and unhooks it when it goes.
 * Box dialogs never change a placed box directly: a new box goes into placement mode and an edit
 * goes through the editor as a command. The LCD configuration and the project are looked up
 * through the editor host at each use, and either may be absent.
 */
#include "editors/lcd/LCDView.h"

#include "docview/CommandIds.h"
#include "docview/EditorHost.h"
#include "editors/lcd/LCDBoxDialogs.h"
#include "editors/lcd/LCDConfigDialogs.h"
#include "editors/lcd/LCDDoc.h"
#include "editors/lcd/LCDRender.h"
#include "model/DCenter.h"
#include "model/FileProp.h"
#include "platform/Prompter.h"
#include "project/ProjCenter.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

namespace {

// Command ids of the edit menu.
constexpr int k_nEditClear = 57632, k_nEditCopy = 57634, k_nEditCut = 57635, k_nEditPaste = 57637,
              k_nEditUndo = 57643, k_nEditRedo = 57644;

// The panel as the form lays it out, dialog units times 1.5.
const QRect k_rcLCD(150, 82, 288, 96);
// Indexed by the designer's key number, so the rows must keep the order of its key constants.
// Painting, KeyArea and double-clicks all read this table.
const QRect k_arcKeys[CLCDDesigner::KEY_COUNT] = {
    {477, 61, 52, 25},  // UP
    {478, 118, 52, 25}, // SHIFT
    {478, 177, 52, 25}, // DOWN
    {168, 277, 61, 37}, // ESC
    {264, 277, 61, 37}, // SET
    {358, 277, 61, 37}, // ENT
    {60, 61, 52, 25},   // F1
    {60, 118, 52, 25},  // F2
    {60, 178, 52, 25},  // F3
};
// The create buttons stand to the right of this area, at x = 598, so the view's minimum width is
// 592 + 110 = 702.
const QSize k_szPanel(592, 406);

// One row gives a create button its caption, the kind of box it makes and its height on the view.
struct structCreateButton {
    const char* text;
    int kind;
    int y;
};
constexpr structCreateButton k_aButtons[] = {{"文本框", LCD_CTRL_TEXT, 114},
                                             {"数据框", LCD_CTRL_DATA, 166},
                                             {"信息框", LCD_CTRL_INFO, 219},
                                             {"图片框", LCD_CTRL_PIC, 271}};

// Takes the name from the button captions, so that questions to the user use the same words. An
// unknown kind gives an empty string.
const char* kindName(int kind)
{
    for (const structCreateButton& b : k_aButtons)
        if (b.kind == kind)
            return b.text;
    return "";
}

} // namespace

QRect CLCDView::LCDArea() { return k_rcLCD; }
QRect CLCDView::KeyArea(int key) { return key >= 0 && key < CLCDDesigner::KEY_COUNT ? k_arcKeys[key] : QRect(); }

QPoint CLCDView::ToView(structLCDPoint point)
{
    // Multiplying before dividing keeps the factor 1.5 in whole numbers: LCD x = 10 gives 150 + 10
    // * 288 / 192 = 165.
    return k_rcLCD.topLeft() + QPoint(point.x * k_rcLCD.width() / k_nLCDWidth, point.y * k_rcLCD.height() / k_nLCDHeight);
}

structLCDPoint CLCDView::ToLCD(QPoint viewPoint)
{
    const QPoint p = viewPoint - k_rcLCD.topLeft();
    // The reverse in whole numbers: view x = 165 is 15 from the left edge and gives 15 * 192 / 288
    // = 10. Nothing is limited here, so callers must keep the point on the display themselves.
    return {p.x() * k_nLCDWidth / k_rcLCD.width(), p.y() * k_nLCDHeight / k_rcLCD.height()};
}

CLCDView::CLCDView(CLCDDoc* document, QWidget* parent)
    : QWidget(parent), m_pDoc(document), m_designer(document->Screen(), document->Editor())
{
    setObjectName("CLCDView");
    // Without tracking, Qt reports moves only while a button is held.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(k_szPanel.width() + 110, k_szPanel.height());
    for (const structCreateButton& b : k_aButtons) {
        auto* button = new QPushButton(QString::fromUtf8(b.text), this);
        button->setObjectName(QString("Create%1").arg(b.kind));
        button->setGeometry(598, b.y, 88, 22);
        // Captured by value, because the click comes long after this loop has ended.
        const int kind = b.kind;
        connect(button, &QPushButton::clicked, this, [this, kind] { NewBox(kind); });
    }
    m_designer.m_fnRedraw = [this] { update(); };
    // Changes to the screen mark the document; changes to the project's data mark the data centre
    // below instead.
    m_designer.m_fnModified = [this] {
        m_pDoc->SetModifiedFlag(true);
        m_pDoc->UpdateTitle();
    };
    m_designer.m_fnProjectModified = [] {
        if (IEditorHost* host = g_fEditorHost())
            if (CDCenter* centre = host->DataCenter())
                centre->SetModifyFlag(true);
    };
    // Changes made by the editor itself, such as undo, repaint through this second hook.
    m_pDoc->Editor().m_fnRedraw = [this] { update(); };
}

// The callback captured this view, so it must be gone before the view is. The document therefore
// has to outlive the view.
CLCDView::~CLCDView() { m_pDoc->Editor().m_fnRedraw = nullptr; }

// Null when there is no host or no data centre; callers have to allow for that.
CLCDCfgData* CLCDView::config() const
{
    IEditorHost* host = g_fEditorHost();
    CDCenter* centre = host ? host->DataCenter() : nullptr;
    return centre ? centre->GetLcdCfg() : nullptr;
}

// Without an open project the key dialog gets an empty list of screens.
std::vector<structLCDScreenChoice> CLCDView::screens() const
{
    IEditorHost* host = g_fEditorHost();
    CProjCenter* project = host ? host->ProjectCenter() : nullptr;
    return project ? g_fLCDScreenChoices(project->GetFileList()) : std::vector<structLCDScreenChoice>{};
}

int CLCDView::runDialog(QDialog& dialog) { return m_fnRunDialog ? m_fnRunDialog(dialog) : dialog.exec(); }

QImage CLCDView::ScreenImage() const { return g_fRenderLCDScreen(m_pDoc->Screen(), m_pDoc->Editor().Selection()); }

void CLCDView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The front panel: its body, the display's bezel and the keys.
    p.fillRect(QRect(QPoint(0, 0), k_szPanel), QColor(70, 74, 82));
    p.fillRect(k_rcLCD.adjusted(-12, -12, 12, 12), QColor(40, 42, 46));
    p.setPen(QColor(200, 200, 200));
    for (int key = 0; key < CLCDDesigner::KEY_COUNT; ++key) {
        const QRect r = k_arcKeys[key];
        p.setBrush(QColor(120, 124, 132));
        p.drawRoundedRect(r, 4, 4);
        p.drawText(r, Qt::AlignCenter, QString::fromUtf8(CLCDDesigner::KeyName(key)));
    }
    p.setPen(QColor(128, 128, 128));
    p.setBrush(Qt::NoBrush);
    // drawRect covers one pixel more than the rectangle's size, so this frame runs just outside
    // the display on all four sides and the image does not cover it.
    p.drawRect(k_rcLCD.adjusted(-1, -1, 0, 0));
    // Drawing into the larger rectangle does the scaling from 192 x 64 to 288 x 96.
    p.drawImage(k_rcLCD, ScreenImage());
    structLCDPoint from, to;
    if (m_designer.RubberBand(from, to)) {
        QPen pen(Qt::white, 0, Qt::DotLine);
        p.setPen(pen);
        // A rubber band may be pulled up or to the left, which would give a negative size without
        // normalizing.
        p.drawRect(QRect(ToView(from), ToView(to)).normalized());
    }
    // Key marks: a key with a function on this screen; F1-F3 blue when they
    // hold for all screens.
    const CLCDCfgData* cfg = config();
    for (int key = 0; key < CLCDDesigner::KEY_COUNT; ++key) {
        if (m_designer.KeyCode(key, cfg) == 0)
            continue;
        // Testing for F1 first keeps the index from going negative: keys 6 to 8 read scopes 0 to
        // 2. Without a configuration the mark stays yellow.
        const bool all = key >= CLCDDesigner::KEY_F1 && cfg && cfg->m_nFScope[static_cast<size_t>(key - 6)] == 1;
        p.fillRect(QRect(k_arcKeys[key].topLeft(), QSize(6, 6)), all ? QColor(0, 0, 255) : QColor(255, 255, 0));
    }
}

void CLCDView::updateCursor() { setCursor(m_designer.IsPlacing() ? Qt::CrossCursor : Qt::ArrowCursor); }

void CLCDView::mousePressEvent(QMouseEvent* event)
{
    // Presses with other buttons or beside the display go to the base class and never reach the
    // designer.
    if (event->button() != Qt::LeftButton || !k_rcLCD.contains(event->position().toPoint())) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_designer.ButtonDown(ToLCD(event->position().toPoint()));
    updateCursor();
    update();
}

void CLCDView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    // The limit is left + width, one past the last pixel: 288 * 192 / 288 gives LCD x = 192, the
    // exclusive right edge, so a drag can reach the full width.
    const QPoint clamped(std::clamp(point.x(), k_rcLCD.left(), k_rcLCD.left() + k_rcLCD.width()),
                         std::clamp(point.y(), k_rcLCD.top(), k_rcLCD.top() + k_rcLCD.height()));
    const structLCDPoint lcd = ToLCD(clamped);
    // Taken from the unclamped point, since the clamped one no longer tells whether the mouse has
    // left the display.
    const bool inside = k_rcLCD.contains(point);
    m_designer.MouseMove(lcd, (event->buttons() & Qt::LeftButton) != 0, inside);
    QWidget::mouseMoveEvent(event);
}

void CLCDView::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    // The right button leaves placement wherever it is released, on the display or off it.
    if (event->button() == Qt::RightButton) {
        m_designer.LeavePlacement();
        updateCursor();
        return;
    }
    if (event->button() == Qt::LeftButton) {
        // Qt sends the release to the widget that got the press, even from outside it. Clamping
        // lets a drag that ends off the display finish at its edge.
        const QPoint clamped(std::clamp(point.x(), k_rcLCD.left(), k_rcLCD.left() + k_rcLCD.width()),
                             std::clamp(point.y(), k_rcLCD.top(), k_rcLCD.top() + k_rcLCD.height()));
        m_designer.ButtonUp(ToLCD(clamped));
        update();
    }
}

void CLCDView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (k_rcLCD.contains(point)) {
        // Qt delivers the first click as an ordinary press and release, so this edits the
        // selection as that click left it.
        EditSelected();
        return;
    }
    for (int key = 0; key < CLCDDesigner::KEY_COUNT; ++key)
        if (k_arcKeys[key].contains(point)) {
            EditKey(key);
            return;
        }
}

void CLCDView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        m_designer.LeavePlacement();
        updateCursor();
        return;
    }
    // Other keys go to the base class, which lets parent widgets have them.
    QWidget::keyPressEvent(event);
}

// Accepting the event keeps it from going on to the parent, so a right click here opens no menu of
// the parent's.
void CLCDView::contextMenuEvent(QContextMenuEvent* event) { event->accept(); }

namespace {
// Only the picture dialog is told whether the box is new. An unknown kind gives null, which both
// callers check.
std::unique_ptr<CLCDBoxDialog> dialogFor(int kind, bool isNew, QWidget* parent)
{
    switch (kind) {
    case LCD_CTRL_TEXT: return std::make_unique<CLCDInputTxtDlg>(parent);
    case LCD_CTRL_DATA: return std::make_unique<CLCDInputDataDlg>(parent);
    case LCD_CTRL_INFO: return std::make_unique<CLCDInputInfoDlg>(parent);
    case LCD_CTRL_PIC: return std::make_unique<CLCDInputPicDlg>(isNew, parent);
    default: return nullptr;
    }
}
} // namespace

void CLCDView::NewBox(int kind)
{
    // A box created before still waits for its click: it is never dropped
    // unasked. No keeps placing it; Yes drops it and goes on with the new one.
    if (const CCtrlBase* waiting = m_designer.IsPlacing() ? m_designer.WaitingBox() : nullptr) {
        const std::string question = std::string("刚创建的") + kindName(waiting->m_nType) +
                                     "还没有放到画面上（在画面上单击即可放置）。放弃它并新建" + kindName(kind) + "吗？";
        if (!platform::g_fPrompter().AskYesNo(question, platform::EnumPromptAnswer::No))
            return;
        // The old box is dropped before the new dialog opens, so cancelling that dialog does not
        // bring it back.
        m_designer.CancelPlacement();
        updateCursor();
    }
    std::unique_ptr<CCtrlBase> box = CCtrlBase::Create(kind);
    std::unique_ptr<CLCDBoxDialog> dialog = dialogFor(kind, true, this);
    if (!box || !dialog)
        return;
    dialog->SetBox(*box);
    if (runDialog(*dialog) != QDialog::Accepted)
        return;
    // The box takes the dialog's contents only after it was accepted; then ownership passes to the
    // designer until the box is placed.
    box->Copy(dialog->Box());
    m_designer.StartPlacement(std::move(box));
    updateCursor();
}

// With several boxes selected only the first one is edited.
bool CLCDView::EditSelected()
{
    const std::vector<CCtrlBase*>& selection = m_pDoc->Editor().Selection();
    if (selection.empty())
        return false;
    CCtrlBase* box = selection.front();
    std::unique_ptr<CLCDBoxDialog> dialog = dialogFor(box->m_nType, false, this);
    if (!dialog)
        return false;
    dialog->SetBox(*box);
    if (runDialog(*dialog) != QDialog::Accepted)
        return false;
    std::unique_ptr<CCtrlBase> state = dialog->Box().Clone();
    // A text box that grew past the right edge ends there.
    if (state->m_nType == LCD_CTRL_TEXT && state->m_rect.right > k_nLCDWidth) {
        // With left 100 and right 220, back is 28 and the box moves to 72 to 192, its width
        // unchanged.
        const int back = state->m_rect.right - k_nLCDWidth;
        state->m_rect.left -= back;
        state->m_rect.right -= back;
    }
    auto command = std::make_unique<CLCDCommand>(m_pDoc->Editor());
    command->AddOper(LCD_OPER_MODIFY, box, state.get());
    // The result is not looked at: true from this method means the dialog was accepted, not that
    // the history kept the command.
    m_pDoc->Editor().ExecuteCommand(std::move(command));
    update();
    return true;
}

bool CLCDView::EditKey(int key)
{
    CLCDCfgData* cfg = config();
    CLCDKeyDlg dialog(CLCDDesigner::KeyName(key), screens(), this);
    // The form is filled before Init, so the dialog starts from the key's present code and scope.
    dialog.Form().m_wKeyCode = m_designer.KeyCode(key, cfg);
    if (key >= CLCDDesigner::KEY_F1 && cfg)
        dialog.Form().m_nScope = cfg->m_nFScope[static_cast<size_t>(key - CLCDDesigner::KEY_F1)];
    dialog.Init();
    if (runDialog(dialog) != QDialog::Accepted)
        return false;
    // The F keys' scope is kept in the configuration, so without one their entry is refused. The
    // other keys go on with a null cfg.
    if (key >= CLCDDesigner::KEY_F1 && !cfg)
        return false;
    m_designer.SetKey(key, dialog.Form().m_wKeyCode, dialog.Form().m_nScope, cfg);
    return true;
}

// True means the id belongs to this view, even if there was nothing to do; false leaves it to
// others.
bool CLCDView::OnViewCommand(int id)
{
    CLCDScreenEditor& editor = m_pDoc->Editor();
    switch (id) {
    case k_nEditClear: m_designer.Delete(); return true;
    case k_nEditCopy:
    case k_nEditCut: {
        // Leaves the clipboard as it was when nothing is selected.
        if (editor.Selection().empty())
            return true;
        const std::string body = id == k_nEditCut ? m_designer.Cut() : m_designer.Copy();
        auto* data = new QMimeData;
        // The size is passed along, so zero bytes in the body do not cut it short. The clipboard
        // takes ownership of data.
        data->setData(k_szClipFormat, QByteArray(body.data(), static_cast<qsizetype>(body.size())));
        QApplication::clipboard()->setMimeData(data);
        return true;
    }
    case k_nEditPaste: {
        const QMimeData* data = QApplication::clipboard()->mimeData();
        // A clipboard without this format hands Paste an empty body.
        const QByteArray body = data && data->hasFormat(k_szClipFormat) ? data->data(k_szClipFormat) : QByteArray();
        m_designer.Paste(body.toStdString());
        return true;
    }
    case k_nEditUndo: editor.Undo(); update(); return true;
    case k_nEditRedo: editor.Redo(); update(); return true;
    default: return false;
    }
}

bool CLCDView::OnUpdateViewCommand(int id, structCommandUI& ui)
{
    CLCDScreenEditor& editor = m_pDoc->Editor();
    // A read-only document still allows copying; clear, cut, paste, undo and redo are greyed.
    const bool editable = !m_pDoc->IsReadOnly();
    switch (id) {
    case k_nEditClear:
    case k_nEditCut: ui.bEnabled = editable && !editor.Selection().empty(); return true;
    case k_nEditCopy: ui.bEnabled = !editor.Selection().empty(); return true;
    case k_nEditPaste: {
        const QMimeData* data = QApplication::clipboard()->mimeData();
        ui.bEnabled = editable && data && data->hasFormat(k_szClipFormat);
        return true;
    }
    case k_nEditUndo: ui.bEnabled = editable && m_pDoc->History().CanUndo(); return true;
    case k_nEditRedo: ui.bEnabled = editable && m_pDoc->History().CanRedo(); return true;
    case cmd::ID_INDICATOR_POS:
        ui.bEnabled = true;
        ui.bHasText = true;
        ui.strText = m_designer.PositionText();
        return true;
    default: return false;
    }
}
