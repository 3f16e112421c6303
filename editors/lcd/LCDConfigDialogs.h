#pragma once
// The Qt dialogs of the LCD configuration, thin over their forms
// (LCDConfigForms.h): the panel key dialog, the configuration sheet with its
// parameter and password pages, and the screen properties dialog.

#include "editors/lcd/LCDConfigForms.h"
#include "model/FileProp.h"

#include <QDialog>

#include <functional>
#include <map>

class CLCDFilePropDlg;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTableWidget;
class QTabWidget;

// The screens of a project in project order (kind 11 entries).
std::vector<structLCDScreenChoice> g_fLCDScreenChoices(const FilePropList& files);

class CLCDKeyDlg : public QDialog {
public:
    CLCDKeyDlg(const std::string& keyName, std::vector<structLCDScreenChoice> screens, QWidget* parent = nullptr);
    CLCDKeyForm& Form() { return m_form; }
    // Shows the form's key code (after the caller set it).
    void Init();
    void accept() override;

    QButtonGroup* m_pFunctions;
    QButtonGroup* m_pBits;
    QButtonGroup* m_pScope;
    QComboBox* m_pJump;
    QLineEdit* m_pM;
    QLabel* m_pHeading;

private:
    void enableGroups();
    CLCDKeyForm m_form;
};

// "系统设定": the parameter page and the password page over one record.
// OK checks both pages and then stores both and marks the project
// modified; Cancel changes nothing, passwords included.
class CLCDConfigSheet : public QDialog {
public:
    CLCDConfigSheet(CLCDCfgData& config, std::vector<structLCDScreenChoice> screens, bool editable,
                    QWidget* parent = nullptr);
    // The fields go first: the alarm fields reach the forms when they lose the focus.
    ~CLCDConfigSheet() override;
    void accept() override;

    CLCDInfoSetForm& InfoForm() { return m_info; }
    CLCDPwdSetForm& PasswordForm() { return m_passwords; }
    QTabWidget* Pages() const { return m_pPages; }
    QWidget* Field(int page, int id) const;
    // The password page's buttons: set the chosen level, clear level 1..3.
    void SetPassword();
    void ClearPassword(int level);
    void UpdateAlarmRows();
    std::function<void()> m_fnModified;

    QComboBox* m_pStart;
    QComboBox* m_pDefault;
    QComboBox* m_pRunKind;
    QComboBox* m_pAlarmKind;
    QCheckBox* m_pRecord;
    QCheckBox* m_pControl;
    QComboBox* m_pLevel;
    QLineEdit* m_pPassword;
    QLineEdit* m_pRepeat;
    QLabel* m_arrStatus[3];
    QTableWidget* m_pAlarms;

private:
    void readFields();
    void showPasswordStatus();
    void fillAlarmRows();

    CLCDCfgData& m_config;
    CLCDInfoSetForm m_info;
    CLCDPwdSetForm m_passwords;
    QTabWidget* m_pPages;
    std::map<int, QLineEdit*> m_mapInfoEdits;
    std::map<int, QLineEdit*> m_mapPwdEdits;
};

// The screen properties dialog over its logic; true on OK.
bool g_fRunLCDFilePropDlg(QWidget* parent, CLCDFilePropDlg& logic,
                          const std::function<int(QDialog&)>& run = nullptr);
