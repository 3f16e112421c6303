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
    // The narrowest the pane may be; it widens to show a state's picture and
    // its whole text in the pane's font (and follows a change of the font).
    void SetLeastWidth(int width);
    int RequiredWidth() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void fitWidth();
    int m_nLeastWidth = 0;
};
