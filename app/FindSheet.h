#pragma once
// CFRDlg: the modeless find, replace and go-to sheet the main frame owns.
// The frame makes it hidden in its constructor (caption 62757, page 0); the
// text editors fill its pages when they are built.

#include <QDialog>

class QTabWidget;

class CFRDlg : public QDialog {
    Q_OBJECT
public:
    CFRDlg(unsigned int captionId, QWidget* parent, int page);
    int Page() const;

private:
    QTabWidget* m_pPages;
};
