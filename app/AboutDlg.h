#pragma once
// The About box: the program's name and version; a click anywhere on it closes it.

#include <QDialog>

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
};
