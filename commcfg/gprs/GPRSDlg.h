#pragma once
// CGPRSDlg (dialog 30855): the GPRS module's settings as widgets over
// CGPRSConfig, with the command buttons (communication settings, open, save,
// read, write, SMS settings) and the progress window of a transfer
// (CGPRSProgressDlg, dialog 460). Edits, radios and lists carry their
// control ids as object names.

#include "commcfg/gprs/GPRSConfig.h"

#include <QDialog>

#include <functional>
#include <map>
#include <vector>

class ILinkControl;
class IOnlineFrame;
class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QWidget;

class CGPRSProgressDlg : public QDialog {
    Q_OBJECT
public:
    CGPRSProgressDlg(const CGPRSProgress& progress, QWidget* parent = nullptr);
    void Refresh();
    QProgressBar* Bar() const { return m_pBar; }
    QLabel* Text() const { return m_pText; }

private:
    const CGPRSProgress& m_progress;
    QProgressBar* m_pBar = nullptr;
    QLabel* m_pText = nullptr;
    QLabel* m_pTitle = nullptr;
};

class CGPRSDlg : public QDialog {
    Q_OBJECT
public:
    // host: the registers and the runners of the serial link step and the SMS dialog;
    // the progress callbacks are the dialog's own.
    CGPRSDlg(CGPRSConfigData* data, CGPRSConfig::structHost host, QWidget* parent = nullptr);
    ~CGPRSDlg() override;

    // The GPRS configuration command's dialog: the module's registers through the
    // library, the serial link step and the SMS dialog as modal dialogs.
    static std::function<void(CGPRSConfigData&)> Runner(QWidget* parent, IOnlineFrame& frame, ILinkControl& link);

    CGPRSConfig& Logic() { return *m_pLogic; }
    QWidget* Control(int controlId) const;
    QPushButton* Button(int controlId) const;
    CGPRSProgressDlg* Progress() const { return m_pProgress; }

    // Widgets to fields, and back with the enabled states and the title.
    void FromControls();
    void ToControls();

private:
    QLineEdit* edit(int id, std::string* field, int maxLength = 0);
    QLineEdit* ipEdit(int id, uint32_t* field);
    QWidget* radios(const std::vector<std::pair<int, const char*>>& ids, int* field);
    QComboBox* list(int id, const std::vector<const char*>& entries, int* field);
    QPushButton* button(int id, const char* text, std::function<void()> action);
    void chooseFile(bool save);

    std::unique_ptr<CGPRSConfig> m_pLogic;
    CGPRSProgressDlg* m_pProgress = nullptr;
    std::map<int, QWidget*> m_controls;
    std::map<int, QPushButton*> m_buttons;
    std::vector<std::function<void()>> m_toControls;
    std::vector<std::function<void()>> m_fromControls;
};
