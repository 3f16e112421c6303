#pragma once
// CSplashWnd: the product picture shown for a moment at start. At most one
// exists; it goes away 1500 ms after it was shown or at the first key press
// or mouse click anywhere in the application, which it consumes.

#include <QBasicTimer>
#include <QPixmap>
#include <QWidget>

#include <functional>

class CSplashWnd : public QWidget {
    Q_OBJECT
public:
    static constexpr int k_nShowMs = 1500;

    static void EnableSplashScreen(bool enable);
    static bool IsEnabled();
    // Shows the splash unless it is disabled or one is shown already.
    static void ShowSplashScreen(QWidget* parent);
    static void HideSplashScreen();
    // The splash on screen, or null.
    static CSplashWnd* Current();
    // The picture; replaceable (a null picture means no splash).
    static void SetPictureSource(std::function<QPixmap()> source);
    static QPixmap DefaultPicture();

    int TimerId() const { return m_timer.timerId(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CSplashWnd(QWidget* parent, QPixmap picture);
    ~CSplashWnd() override;
    QPixmap m_picture;
    QBasicTimer m_timer;
    QWidget* m_pOwner;
};
