#pragma once
// CPTOGuideDlg: the envelope wizard's frame and its four pages (port and
// speeds, parameter block address, subprogram names, summary). Leaving the
// first page opens the motion outline editor. The pages are thin: what they
// accept is decided by the checks of PTOPages.h.

#include "wizards/guide/GuideRecords.h"
#include "wizards/pto/PTOGuideData.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QStackedWidget;

class CPTOGuideDlg : public QDialog {
    Q_OBJECT
public:
    CPTOGuideDlg(structPTOGuideData& config, const structGuideContext& context, QWidget* parent = nullptr);

    // Runs the outline editor when the first page is left; true when it was confirmed.
    // Default: the modal CPTOOutlineDlg. Tests replace it.
    void SetOutlineRunner(std::function<bool(structPTOGuideData&)> run) { m_fnOutline = std::move(run); }

    int CurrentPage() const;
    void OnNext();
    void OnPrevious();
    void reject() override;

    // The fields (tests drive them).
    QComboBox* PortList() const { return m_pPort; }
    QSpinBox* MaxSpeed() const { return m_pMaxSpeed; }
    QSpinBox* MinSpeed() const { return m_pMinSpeed; }
    QSpinBox* AccTime() const { return m_pAccTime; }
    QSpinBox* DecTime() const { return m_pDecTime; }
    QLineEdit* AddressEdit() const { return m_pAddress; }
    QLabel* AddressNeed() const { return m_pNeed; }
    QLabel* AddressEnd() const { return m_pEnd; }
    QPushButton* DefaultButton() const { return m_pDefault; }
    QLineEdit* ParamName() const { return m_pParamName; }
    QLineEdit* ExecName() const { return m_pExecName; }
    QListWidget* Summary() const { return m_pSummary; }
    QPushButton* NextButton() const { return m_pNextButton; }
    QPushButton* PreviousButton() const { return m_pPrevButton; }

private:
    QWidget* BuildPortPage();
    QWidget* BuildAddressPage();
    QWidget* BuildNamePage();
    QWidget* BuildSummaryPage();
    void ShowPage(int index);
    bool NextCheck(int index);
    // Asks whether to write the parameter block where the project's programs
    // use some of its D words; true when they are free or the user agrees.
    bool BlockMayBeWritten();
    void RefreshAddressEnd();

    structPTOGuideData& m_config;
    const structGuideContext& m_context;
    std::function<bool(structPTOGuideData&)> m_fnOutline;
    QStackedWidget* m_pPages = nullptr;
    QComboBox* m_pPort = nullptr;
    QSpinBox* m_pMaxSpeed = nullptr;
    QSpinBox* m_pMinSpeed = nullptr;
    QSpinBox* m_pAccTime = nullptr;
    QSpinBox* m_pDecTime = nullptr;
    QLineEdit* m_pAddress = nullptr;
    QLabel* m_pNeed = nullptr;
    QLabel* m_pEnd = nullptr;
    QPushButton* m_pDefault = nullptr;
    QLineEdit* m_pParamName = nullptr;
    QLineEdit* m_pExecName = nullptr;
    QListWidget* m_pSummary = nullptr;
    QPushButton* m_pNextButton = nullptr;
    QPushButton* m_pPrevButton = nullptr;
};
