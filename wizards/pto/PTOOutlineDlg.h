/*
 * Ties number fields, buttons and a chart to a CPTOOutline held by value, so edited steps stay
 * inside the dialog until it is accepted. The configuration comes in by reference and receives the
 * steps at that point, so it must outlive the dialog. The accessors hand out the widgets so that a
 * caller can drive the editor without a user.
 */
#pragma once
// CPTOOutlineDlg: the motion outline editor, a thin dialog over CPTOOutline.

#include "wizards/pto/PTOOutline.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QSpinBox;

class CPTOOutlineChart;

class CPTOOutlineDlg : public QDialog {
    Q_OBJECT
public:
    CPTOOutlineDlg(structPTOGuideData& config, QWidget* parent = nullptr);

    CPTOOutline& Outline() { return m_outline; }
    QSpinBox* SpeedEdit() const { return m_pSpeed; }
    QSpinBox* PulsesEdit() const { return m_pPulses; }
    QLabel* TotalText() const { return m_pTotal; }
    QLabel* CurrentText() const { return m_pCurrent; }
    // Defined out of line because CPTOOutlineChart is only declared here, and its pointer converts
    // to QWidget* only where the class is complete.
    QWidget* Chart() const;
    QPushButton* Button(int id) const; // 9009 New, 9010 Update, 9007 Delete, 9008 Last, 9015 Next

    void OnNewStep();
    void OnUpdateStep();
    void OnDeleteStep();
    void OnLastStep();
    void OnNextStep();
    void accept() override;
    void reject() override;

private:
    void ShowStep();
    bool Refused(const std::optional<structPTORefusal>& refusal);

    CPTOOutline m_outline;
    QSpinBox* m_pSpeed = nullptr;
    QSpinBox* m_pPulses = nullptr;
    QLabel* m_pTotal = nullptr;
    QLabel* m_pCurrent = nullptr;
    CPTOOutlineChart* m_pChart = nullptr;
    QPushButton* m_pNew = nullptr;
    QPushButton* m_pUpdate = nullptr;
    QPushButton* m_pDelete = nullptr;
    QPushButton* m_pLast = nullptr;
    QPushButton* m_pNext = nullptr;
};
