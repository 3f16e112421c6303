#pragma once
// CSFCEditCtrl: the field in which the element dialog takes the address of a
// step, jump or reset, or the name of a ladder block. Typed characters are
// filtered by the kind of element: without symbol display only digits reach
// an address, with it every character but the ones no name may hold (the
// same that a ladder block's name refuses). An address always keeps its
// "S": an emptied field shows "S", and a plain number (typed, pasted or set
// by the up-down control) gets the "S" in front, the caret staying behind
// the same digit. Pasted text is not filtered.

#include <QLineEdit>

class CSFCEditCtrl : public QLineEdit {
    Q_OBJECT
public:
    // The element type (0 initial step, 1 step, 2 ladder block, 4 jump, 5 reset;
    // others get no filtering); the "bShowSymbol" setting is read once here.
    explicit CSFCEditCtrl(int elemType, QWidget* parent = nullptr);

    int GetElemType() const { return m_nElemType; }
    bool IsShowSymbol() const { return m_bShowSymbol; }
    // Whether a typed character reaches the field.
    static bool PassesAddressRule(unsigned code);
    static bool PassesNameRule(unsigned code);
    bool Accepts(unsigned code) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnChange();

    int m_nElemType;
    bool m_bShowSymbol = false;
};
