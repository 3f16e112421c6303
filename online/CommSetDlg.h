#pragma once
// The programming-port settings dialog ("编程口设置"): the port, the baud
// radio group and the check box that sets the PLC's port too, as a view over
// CCommSet. The port list is read again every time it drops down.

#include "online/CommSet.h"

#include <QComboBox>
#include <QDialog>

#include <functional>

class QCheckBox;
class QRadioButton;

// A port combo box that tells before its list drops down.
class CPortCombo : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    void showPopup() override;
signals:
    void aboutToDropDown();
};

class CCommSetDlg : public QDialog {
    Q_OBJECT
public:
    CCommSetDlg(CCommSet& logic, QWidget* parent = nullptr);

    QComboBox* PortCombo() const { return m_pPorts; }
    QRadioButton* BaudRadio(int index) const { return m_pBauds[index]; }
    QCheckBox* SetPLCBox() const { return m_pSetPLC; }

    // A runner that shows this dialog over parent; true for OK.
    static std::function<bool(CCommSet&)> Runner(QWidget* parent);

    // Fills a port combo with the list's texts and selects index (-1: none).
    static void FillPorts(QComboBox* combo, const CSerialPortList& ports, int index);

public slots:
    void accept() override;

private:
    void show_();
    void read();

    CCommSet& m_logic;
    CPortCombo* m_pPorts;
    QRadioButton* m_pBauds[3];
    QCheckBox* m_pSetPLC;
};
