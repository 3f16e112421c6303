#pragma once
// CMultiSpinCtr: a pair of arrow buttons bound to a number field (its
// buddy). Each click, and each Up or Down key in the field, reads the field's
// number in the spin's base (8 or 10), steps it and writes it back in that
// base, without thousands separators; past either end of the range it wraps
// to the other end. The field keeps whatever the user types: the range is
// only the spin's.

#include <QWidget>

#include <string>

class QLineEdit;
class QToolButton;

class CMultiSpinCtr : public QWidget {
    Q_OBJECT
public:
    explicit CMultiSpinCtr(QWidget* parent = nullptr);

    // The field the spin writes; the spin stands at its right edge.
    void SetBuddy(QLineEdit* buddy);
    void SetRange(long low, long high);
    void SetBase(int base);
    long Low() const { return m_nLow; }
    long High() const { return m_nHigh; }
    int Base() const { return m_nBase; }
    // One step up (positive) or down, as a click does.
    void StepBy(int steps);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_pBuddy = nullptr;
    QToolButton* m_pUp;
    QToolButton* m_pDown;
    long m_nLow = 0;
    long m_nHigh = 100;
    int m_nBase = 10;
};
