#pragma once
// CPLCStatePane: the status bar's pane of the PLC's run state. Beside the
// state's text it draws the state's picture: a green lamp while the PLC runs,
// a red one while it is stopped, none while no state is known (the pane's
// "plcRunning" property is then unset).

#include "PicturePane.h"

class CPLCStatePane : public CPicturePane {
    Q_OBJECT
public:
    explicit CPLCStatePane(QWidget* parent = nullptr);
    // The picture of a state: 10 x 10 pixels.
    static QPixmap StatePicture(bool running);
};
