#pragma once
// CModemPane: the status bar's modem pane. While the dial-up line is up (the
// pane's "modemConnected" property is true) a modem picture stands in front
// of the text "MODEM已连接"; otherwise the pane is empty.

#include "PicturePane.h"

class CModemPane : public CPicturePane {
    Q_OBJECT
public:
    explicit CModemPane(QWidget* parent = nullptr);
    // The modem with its line lamp lit: 14 x 10 pixels.
    static QPixmap ModemPicture();
};
