#pragma once
// The customisation (command 32770, "自定义"): which toolbars are on show,
// and whether their buttons carry the command's text beside the icon. The
// choices take effect at once and are kept with the window layout.

#include <QDialog>

class QCheckBox;
class QListWidget;
class CMainFrame;

class CCustomizeDlg : public QDialog {
    Q_OBJECT
public:
    explicit CCustomizeDlg(CMainFrame& frame);

    QListWidget* ToolbarList() const { return m_pBars; }
    QCheckBox* TextLabels() const { return m_pTextLabels; }

private:
    CMainFrame& m_frame;
    QListWidget* m_pBars = nullptr;
    QCheckBox* m_pTextLabels = nullptr;
};
