#pragma once
// CModuleControlsWidget: the controls of a module dialog's logic as Qt
// widgets, one group per area. It is thin: Push hands the user's texts and
// choices to the logic, Pull shows the logic's controls again; a combo
// choice, a channel button or a field left goes to the logic between the two.
// The module dialog and the built-in analog page both show one.

#include "sysblock/modules/ModuleDlg.h"

#include <QWidget>

#include <map>

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

class CModuleControlsWidget : public QWidget {
    Q_OBJECT
public:
    CModuleControlsWidget(CModuleDlg& dlg, QWidget* parent = nullptr);

    void Push();
    void Pull();
    // The field a test refused gets the focus, its text selected.
    void FocusField(int id);
    // A refusal's message through the host's prompter, then the focus.
    static void ShowError(const structPageError& error, CModuleControlsWidget* controls);

    QLineEdit* Edit(int id) const;
    QComboBox* Combo(int id) const;
    QToolButton* Button(int id) const;
    QLabel* Label(int id) const; // statics, and the caption of a field

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnButton(int id);

    CModuleDlg& m_dlg;
    std::map<int, QWidget*> m_widgets;
    std::map<int, QLabel*> m_labels;
};
