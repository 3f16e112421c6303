#pragma once
// CSFCInputSet: the element dialog "添加元件" / "修改元件属性". It takes the
// address of a step, jump or reset (or the name of a ladder block) and a
// step's comment, proposes the first free step number, offers an up-down
// control over the permitted step range and checks the entry before it
// closes. The up-down control writes plain numbers into the address field,
// which puts the "S" in front (CSFCEditCtrl).

#include <QDialog>

#include <string>

class CGVTList;
class CSFCData;
class CSFCEditCtrl;
class IHWLexer;
class QPlainTextEdit;
class QToolButton;

class CSFCInputSet : public QDialog {
    Q_OBJECT
public:
    enum EnumMode { MODE_ADD = 0, MODE_MODIFY = 1 };

    CSFCInputSet(CSFCData* data, int elemType, int mode, const std::string& address, const std::string& comment,
                 QWidget* parent = nullptr);

    // Opens the dialog; false when it ended at once (no free step number).
    bool OnInitDialog();
    int exec() override;
    // OK: the checks; a refusal keeps the dialog open with its message.
    void OnOK();

    // After the dialog: the address as the symbol setting shows it, or out untouched when empty.
    void GetAddressText(std::string& out) const;
    // The comment, or out untouched (and an empty text returned) when there is none.
    const std::string& GetComment(std::string& out) const;

    // ---- what tests look at
    CSFCEditCtrl* AddressEdit() const { return m_pAddress; }
    QPlainTextEdit* CommentEdit() const { return m_pComment; }
    bool IsSpinEnabled() const;
    int SpinLow() const { return m_nSpinLow; }
    int SpinHigh() const { return m_nSpinHigh; }
    int SpinPosition() const { return m_nSpinPos; }
    // The up-down control moved by steps (its arrows).
    void StepSpin(int steps);
    // The check of the entry: 0 or the id of the refusal's message.
    unsigned Validate();

    // An address turned to the address of its symbol (toAddress) or to the symbol of its address.
    static void TranStepString(std::string& text, bool toAddress, const CGVTList* globals);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setupSpin();
    bool initAddress();
    void readControls();
    bool isAddressChanged() const;
    static bool showSymbols();

    CSFCData* m_pData;
    int m_nElemType;
    int m_nMode;
    std::string m_strAddress, m_strInitAddress;
    std::string m_strComment, m_strInitComment;
    const CGVTList* m_pGlobals = nullptr;
    IHWLexer* m_pHardware = nullptr;
    CSFCEditCtrl* m_pAddress = nullptr;
    QPlainTextEdit* m_pComment = nullptr;
    QToolButton* m_pUp = nullptr;
    QToolButton* m_pDown = nullptr;
    int m_nSpinLow = 0, m_nSpinHigh = 0, m_nSpinPos = 0;
    bool m_bInitialised = false;
};
