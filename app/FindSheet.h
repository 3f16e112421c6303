#pragma once
// CFRDlg: the modeless find, replace and go-to sheet the main frame owns.
// The object lives as long as the frame; its window is "created" on the
// first find, replace or go-to command and "destroyed" (hidden, its place
// stored) by "取消", Esc, the close box or the frame. The pages only collect
// texts and options: CFindSheetState checks them, stores them and sends the
// request, which the frame passes to the active view.

#include "FindSheetState.h"

#include <QDialog>

#include <functional>
#include <string>

class QTabWidget;
class QLineEdit;
class QCheckBox;
class QRadioButton;
class QPushButton;
class CFRDlg;
class CSimpleDatas;

class CFRDlg : public QDialog {
    Q_OBJECT
public:
    CFRDlg(unsigned int captionId, QWidget* parent, int page);

    // Loads the stored texts and options (once, when the frame sets the sheet up).
    void InitFromSettings(CSimpleDatas* store) { m_state.InitFromSettings(store); }

    // The texts and options the views read back.
    std::string GetFindString() const { return m_state.FindString(); }
    std::string GetReplaceString() const { return m_state.ReplaceString(); }
    int MatchCase() const { return m_state.MatchCase(); }
    int MatchWholeWord() const { return m_state.MatchWholeWord(); }
    int SearchDown() const { return m_state.SearchDown(); }
    int NeedFindFirst() const { return m_state.NeedFindFirst(); }
    void SetNeedFindFirst(int flag) { m_state.SetNeedFindFirst(flag); }
    void SetFindString(const std::string& text) { m_state.SetFindString(text); }

    // The request the views receive: the sheet's texts and options.
    structFindParams Request() const;
    // Sends a request of the active page to the owner; its answer.
    long SendRequest(int kind);
    void SetOwner(std::function<long(int kind)> owner) { m_state.SetOwner(std::move(owner)); }

    // Replacing allowed (1) or not (0): the replace page's two buttons follow at once.
    void EnableReplace(int allowed);
    int Page() const;
    void SelectPage(int page);
    // The field of the page on show takes the keyboard, its text chosen for typing over.
    void FocusField();

    // The window: set up at the stored place and shown, or stored and closed.
    bool HasWindow() const { return m_bHasWindow; }
    void CreateSheetWindow(CSimpleDatas* store);
    void DestroyWindow();

    CFindSheetState& State() { return m_state; }
    // The page widgets and their controls, by page and control id
    // (1121 find/line edit, 1057 replace edit, 1128, 1129, 1126, 1127, 1130, 1059, 1058, 1304).
    QWidget* PageWidget(int page) const;
    QWidget* Control(int page, int id) const;

signals:
    // F1 or the caption's help button.
    void helpRequested();

protected:
    void hideEvent(QHideEvent* event) override;
    void reject() override;
    bool event(QEvent* event) override;

private:
    struct structPageControls {
        QWidget* pPage = nullptr;
        QLineEdit* pFind = nullptr;
        QLineEdit* pReplace = nullptr;
        QCheckBox* pMatchCase = nullptr;
        QCheckBox* pWholeWord = nullptr;
        QRadioButton* pUp = nullptr;
        QRadioButton* pDown = nullptr;
        QPushButton* pReplaceBtn = nullptr;
        QPushButton* pReplaceAllBtn = nullptr;
        QPushButton* pDefault = nullptr;
    };
    QWidget* buildTextPage(int page);
    QWidget* buildGotoPage();
    void takeControls(int page);
    void showControls(int page);
    void onPageChanged(int index);
    void onButton(int page, int button);

    CFindSheetState m_state;
    QTabWidget* m_pPages = nullptr;
    structPageControls m_controls[3];
    int m_nCurrentPage = 0;
    bool m_bHasWindow = false;
    CSimpleDatas* m_pStore = nullptr;
};
