#pragma once
// The four box dialogs of the LCD designer, thin Qt views over the forms of
// LCDBoxForms.h: the text box (120), data box (117), information box (118)
// and picture box (119). SetCtrl copies a box in, exec() runs the dialog,
// GetCtrl gives the box as accepted. A refused OK shows its message and
// puts the focus on the field it names; the dialog stays open.

#include "editors/lcd/LCDBoxForms.h"

#include <QDialog>
#include <map>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QTableWidget;

class CLCDBoxDialog : public QDialog {
public:
    using QDialog::QDialog;
    // The box the dialog starts from, and the box it holds.
    virtual void SetBox(const CCtrlBase& box) = 0;
    virtual const CCtrlBase& Box() const = 0;

protected:
    // Shows a refused entry and moves the focus to its field.
    void refuse(const structLCDRefusal& refusal);
    std::map<int, QWidget*> m_mapFields;
};

class CLCDInputTxtDlg : public CLCDBoxDialog {
public:
    explicit CLCDInputTxtDlg(QWidget* parent = nullptr);
    void SetCtrl(const CCtrlBase& control);
    const CtrlTxt& GetCtrl() const { return m_form.GetCtrl(); }
    void SetBox(const CCtrlBase& box) override { SetCtrl(box); }
    const CCtrlBase& Box() const override { return GetCtrl(); }
    QLineEdit* TextEdit() const { return m_pText; }
    void accept() override;

private:
    CLCDTextForm m_form;
    QLineEdit* m_pText;
    QCheckBox* m_pBorder;
    QCheckBox* m_pInverse;
};

class CLCDInputDataDlg : public CLCDBoxDialog {
public:
    explicit CLCDInputDataDlg(QWidget* parent = nullptr);
    void SetCtrl(const CCtrlBase& control);
    const CtrlData& GetCtrl() const { return m_form.GetCtrl(); }
    void SetBox(const CCtrlBase& box) override { SetCtrl(box); }
    const CCtrlBase& Box() const override { return GetCtrl(); }
    void accept() override;

    QLineEdit* m_pAddress;
    QCheckBox* m_pInverse;
    QRadioButton* m_pFixed;
    QRadioButton* m_pEditable;
    QCheckBox* m_pPassword;
    QComboBox* m_pLevel;
    QRadioButton* m_pSingle;
    QRadioButton* m_pDouble;
    QCheckBox* m_pSigned;
    QLineEdit* m_pMin;
    QLineEdit* m_pMax;
    QLineEdit* m_pDigits;
    QLineEdit* m_pDecimals;
    QLineEdit* m_pActual;
    QLineEdit* m_pExample;
    QLabel* m_pSignNote;

private:
    void readFields();
    void showForm();
    void updateExample();
    void updateEnabled();
    CLCDDataForm m_form;
};

class CLCDInputInfoDlg : public CLCDBoxDialog {
public:
    explicit CLCDInputInfoDlg(QWidget* parent = nullptr);
    // The controls go first: the count field reaches the form when it loses the focus.
    ~CLCDInputInfoDlg() override;
    void SetCtrl(const CCtrlBase& control);
    const CtrlInfo& GetCtrl() const { return m_form.GetCtrl(); }
    void SetBox(const CCtrlBase& box) override { SetCtrl(box); }
    const CCtrlBase& Box() const override { return GetCtrl(); }
    void accept() override;

    QComboBox* m_pKind;
    QLineEdit* m_pNumber;
    QCheckBox* m_pInverse;
    QRadioButton* m_pFixed;
    QRadioButton* m_pEditable;
    QCheckBox* m_pPassword;
    QComboBox* m_pLevel;
    QLineEdit* m_pCount;
    QTableWidget* m_pMessages;

private:
    void readFields();
    void showRows();
    CLCDInfoForm m_form;
    bool m_bFilling = false;
};

class CLCDInputPicDlg : public CLCDBoxDialog {
public:
    CLCDInputPicDlg(bool isNew, QWidget* parent = nullptr);
    void SetCtrl(const CCtrlBase& control);
    const CtrlPic& GetCtrl() const { return m_form.GetCtrl(); }
    void SetBox(const CCtrlBase& box) override { SetCtrl(box); }
    const CCtrlBase& Box() const override { return GetCtrl(); }
    // Chooses picture 1 or 2 from a BMP file (the browse buttons ask for one).
    bool Browse(int picture, const std::string& path);
    void accept() override;

    QCheckBox* m_pControlled;
    QLineEdit* m_pNumber;
    QLabel* m_arrPreview[2];

private:
    void showPreviews();
    void updateEnabled();
    CLCDPicForm m_form;
};
