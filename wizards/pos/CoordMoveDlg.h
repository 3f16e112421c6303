#pragma once
// CCoordMoveDlg: asks for a displacement along X and Y (signed whole
// numbers of at most 8 characters, 0 at start).

#include <QDialog>

class QLineEdit;

class CCoordMoveDlg : public QDialog {
    Q_OBJECT
public:
    explicit CCoordMoveDlg(QWidget* parent = nullptr);

    int DisplacementX() const { return m_nX; }
    int DisplacementY() const { return m_nY; }
    QLineEdit* EditX() const { return m_pX; }
    QLineEdit* EditY() const { return m_pY; }
    void accept() override;

private:
    QLineEdit *m_pX = nullptr, *m_pY = nullptr;
    int m_nX = 0, m_nY = 0;
};
