#pragma once
// CPOSWizardDlg: the positioning wizard's frame — settings, the segments step
// by step or as a table, the subprogram's name and the summary — over one
// configuration record, edited in place.

#include "wizards/guide/GuideRecords.h"
#include "wizards/pos/POSStepLogic.h"
#include "wizards/pos/SetTableLogic.h"

#include <QDialog>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTableWidget;
class CGraphicShow;
class CSegmentTable;
class QMenu;

class CPOSWizardDlg : public QDialog {
    Q_OBJECT
public:
    enum EnumPage { k_nSettings = 0, k_nStep, k_nTable, k_nName, k_nSummary };

    CPOSWizardDlg(structPOSGuideData& config, const structGuideContext& context, int mode, QWidget* parent = nullptr);

    int CurrentPage() const { return m_nCurrent; }
    void OnNext();
    void OnPrevious();
    void OnEnd();
    void reject() override;

    // Controls the tests drive.
    QLineEdit* StartDEdit() const { return m_pStartD; }
    QComboBox* XPulseList() const { return m_pPorts[0]; }
    QRadioButton* TableInput() const { return m_pTableInput; }
    QLineEdit* NameEdit() const { return m_pName; }
    QTableWidget* Table() const;
    pos::CSetTableLogic& TableLogic() { return m_table; }
    // The table page's context menu for the current cell, its items enabled as they apply.
    QMenu* BuildTableMenu();
    QPushButton* NextButton() const { return m_pNext; }
    CGraphicShow* Trajectory() const { return m_pGraphic; }
    pos::CSetStepLogic& StepLogic() { return m_step; }
    QLineEdit* StepField(int index) const { return m_pStepFields[index]; }
    QComboBox* StepType() const { return m_pStepType; }
    // Loads segments into the table (after a drawing import, and on entering the table page).
    void LoadTable();
    bool StoreTable(bool quiet);
    // Reads a drawing and lets the user review it, then asks for the speeds its
    // segments run at; on OK to both its segments replace the table's rows.
    bool ImportDrawing(const std::string& path);

private:
    QWidget* buildSettings();
    QWidget* buildStep();
    QWidget* buildTable();
    QWidget* buildName();
    QWidget* buildSummary();
    void show(int page);
    bool leaveSettings();
    bool leaveName();
    // Before the subprogram is made: asks whether to write its D words where
    // the project's programs use some of them; true when they are free or the
    // user agrees.
    bool blockMayBeWritten();
    // When the segment pages are left: refuses, with the numbers, a path whose
    // subprogram the model's program cannot hold.
    bool programFits();
    void stepToWidgets();
    void widgetsToStep();
    void drawSteps();

    structPOSGuideData& m_config;
    const structGuideContext& m_context;
    int m_nMode;
    int m_nCurrent = 0;
    int m_nInputMode = 1;
    pos::CSetStepLogic m_step;
    pos::CSetTableLogic m_table;
    QStackedWidget* m_pPages = nullptr;
    QPushButton *m_pPrevious = nullptr, *m_pNext = nullptr, *m_pEnd = nullptr;
    QLineEdit* m_pStartD = nullptr;
    QComboBox* m_pActionMode = nullptr;
    QComboBox* m_pPulseMode = nullptr;
    QComboBox* m_pPorts[4] = {};
    QRadioButton* m_pTableInput = nullptr;
    QComboBox* m_pStepType = nullptr;
    QComboBox* m_pCenterMode = nullptr;
    QLineEdit* m_pStepFields[7] = {};
    QLabel *m_pCurrentLabel = nullptr, *m_pTotalLabel = nullptr;
    CGraphicShow* m_pGraphic = nullptr;
    CSegmentTable* m_pTable = nullptr;
    QLineEdit* m_pName = nullptr;
    QListWidget* m_pSummary = nullptr;
};
