#include "SplashWnd.h"

#include "model/StringTable.h"
#include "ToolbarIcons.h"

#include <QApplication>
#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTimerEvent>

namespace {
bool s_bEnabled = false;
CSplashWnd* s_pCurrent = nullptr;
std::function<QPixmap()>& pictureSource()
{
    static std::function<QPixmap()> source = &CSplashWnd::DefaultPicture;
    return source;
}
} // namespace

void CSplashWnd::EnableSplashScreen(bool enable) { s_bEnabled = enable; }
bool CSplashWnd::IsEnabled() { return s_bEnabled; }
CSplashWnd* CSplashWnd::Current() { return s_pCurrent; }

void CSplashWnd::SetPictureSource(std::function<QPixmap()> source)
{
    pictureSource() = source ? std::move(source) : std::function<QPixmap()>(&CSplashWnd::DefaultPicture);
}

QPixmap CSplashWnd::DefaultPicture()
{
    const QSize size(473, 315);
    QPixmap pixmap(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QLinearGradient g(0, 0, size.width(), size.height());
    g.setColorAt(0, QColor(0x12, 0x3a, 0x6e));
    g.setColorAt(1, QColor(0x0b, 0x1e, 0x3a));
    p.fillRect(pixmap.rect(), g);
    // A faint ladder rung across the picture.
    p.setPen(QPen(QColor(255, 255, 255, 40), 2));
    for (int y : {190, 230, 270}) {
        p.drawLine(30, y, 443, y);
        p.drawLine(120, y - 14, 120, y + 14);
        p.drawLine(134, y - 14, 134, y + 14);
        p.drawEllipse(QPointF(330, y), 10, 14);
    }
    p.drawLine(30, 170, 30, 290);
    p.drawLine(443, 170, 443, 290);
    p.drawPixmap(36, 40, CToolbarIcons::ProgramPixmap(72));
    QFont title = QApplication::font();
    title.setPixelSize(46);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRect(126, 38, 330, 56), Qt::AlignLeft | Qt::AlignVCenter, "Tarvik");
    QFont sub = QApplication::font();
    sub.setPixelSize(17);
    p.setFont(sub);
    p.setPen(QColor(0xc8, 0xda, 0xf0));
    p.drawText(QRect(128, 92, 330, 26), Qt::AlignLeft | Qt::AlignVCenter,
               QString::fromStdString(g_fLoadString(64015)));
    QFont small = QApplication::font();
    small.setPixelSize(12);
    p.setFont(small);
    p.setPen(QColor(0x9f, 0xb6, 0xd3));
    p.drawText(QRect(30, 140, 413, 20), Qt::AlignLeft | Qt::AlignVCenter,
               QString::fromStdString(g_fLoadString(64014)));
    p.setPen(QColor(255, 255, 255, 60));
    p.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    return pixmap;
}

void CSplashWnd::ShowSplashScreen(QWidget* parent)
{
    if (!s_bEnabled || s_pCurrent) return;
    QPixmap picture = pictureSource()();
    if (picture.isNull()) return; // no picture: no splash, the start goes on
    s_pCurrent = new CSplashWnd(parent, std::move(picture));
    s_pCurrent->show();
    s_pCurrent->raise();
    s_pCurrent->repaint();
}

void CSplashWnd::HideSplashScreen()
{
    CSplashWnd* splash = s_pCurrent;
    if (!splash) return;
    s_pCurrent = nullptr;
    qApp->removeEventFilter(splash);
    splash->m_timer.stop();
    QWidget* owner = splash->m_pOwner;
    splash->hide();
    splash->deleteLater();
    if (owner) owner->update();
}

CSplashWnd::CSplashWnd(QWidget* parent, QPixmap picture)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_picture(std::move(picture)), m_pOwner(parent)
{
    setObjectName("SplashWnd");
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::ArrowCursor);
    setFixedSize(m_picture.size());
    // Centred on the owner when it is on screen, else on the screen.
    QRect area = parent && parent->isVisible() ? parent->frameGeometry()
                                              : (screen() ? screen()->availableGeometry() : QRect(0, 0, 1280, 800));
    move(area.center() - rect().center());
    qApp->installEventFilter(this);
    m_timer.start(k_nShowMs, this);
}

CSplashWnd::~CSplashWnd()
{
    if (s_pCurrent == this) {
        s_pCurrent = nullptr;
        qApp->removeEventFilter(this);
    }
}

void CSplashWnd::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawPixmap(0, 0, m_picture);
}

void CSplashWnd::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_timer.timerId()) HideSplashScreen();
    else QWidget::timerEvent(event);
}

bool CSplashWnd::eventFilter(QObject* watched, QEvent* event)
{
    if (s_pCurrent != this) return false;
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
        if (event->type() == QEvent::ShortcutOverride) {
            // Claim the key so that no shortcut fires; the key press that follows closes the splash.
            event->accept();
            return true;
        }
        HideSplashScreen();
        return true;
    default:
        return false;
    }
}
