#pragma once
// CChildFrame: the one MDI child window of the IDE. A program editor (ladder,
// instruction list, SFC) gets its local variable table, 80 pixels high,
// above the editor view; every other document has its single view. The
// child owns its document, except a kept one (an SFC element's inner ladder,
// which its SFC document owns): that one it only shows, and tells its keeper
// when it closed. Its caption follows the document's title, and it always
// shows maximised.

#include "DocTemplateTable.h"

#include <QMdiSubWindow>
#include <functional>
#include <memory>

class CMDIDocBase;
class QSplitter;

class CChildFrame : public QMdiSubWindow {
    Q_OBJECT
public:
    CChildFrame(std::unique_ptr<CMDIDocBase> document, const structDocTemplate& docTemplate, QWidget* parent = nullptr);
    // A frame over a document it does not own; onClosed runs when the frame
    // goes, after its views (unless the keeper closed it, ForgetKeptDocument).
    CChildFrame(CMDIDocBase& kept, const structDocTemplate& docTemplate, std::function<void()> onClosed,
                QWidget* parent = nullptr);
    ~CChildFrame() override;

    CMDIDocBase* GetActiveDocument() const { return m_pDocument; }
    bool IsKeptDocument() const { return !m_pOwned; }
    // The keeper closes the frame itself: the frame lets go of the document and tells nothing.
    void ForgetKeptDocument();
    int GetActiveFileID() const;
    // 0 IL, 1 LD, 2 SFC, 3 GVT, 4 data block, 6 monitor, 7 cross reference, 10 usage; 9 none.
    int GetActiveViewType() const;
    // The editor view (never the local variable pane) becomes the active view;
    // it takes the focus only while this window is the one in front.
    void ActivateEditorView();
    QWidget* EditorView() const { return m_pEditorView; }
    // The view the frame's commands go to: the editor, or the local variable pane while it has the focus.
    QWidget* ActiveView() const { return m_pActiveView; }
    // The local variable pane (a placeholder when no pane maker is installed); null for other documents.
    QWidget* TableView() const { return m_pTableView; }
    QSplitter* Splitter() const { return m_pSplitter; }
    // The template's menu resource id and the editor's menus on the menu bar
    // while this window is active; while the local variable pane has the
    // focus, the pane's menus stand in place of those joining the frame's popups.
    int MenuResourceId() const { return m_nMenuResource; }
    std::vector<structEditorMenu> EditorMenus() const;
    bool IsTableViewActive() const { return m_pTableView && m_pActiveView == m_pTableView; }
    // No modified document, or it was saved.
    bool SaveModifiedDocument();
    // The next close asks nothing.
    void CloseWithoutQuestion();
    // Shows the document's state again (title, view text).
    void RefreshViews();
    // Draws the editor and the table pane anew (their contents changed behind them).
    void RedrawViews();
    // Activation: the data centre's local variables, the symbol setting.
    void OnMDIActivate();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void activateEditorView(bool takeFocus);
    void build(const structDocTemplate& docTemplate);
    void detachDocument();

    std::unique_ptr<CMDIDocBase> m_pOwned;
    CMDIDocBase* m_pDocument = nullptr;
    std::function<void()> m_fnKeptClosed;
    std::string m_strViewClass;
    int m_nMenuResource = 0;
    std::vector<structEditorMenu> m_menus;
    QSplitter* m_pSplitter = nullptr;
    QWidget* m_pTableView = nullptr;
    QWidget* m_pEditorView = nullptr;
    QWidget* m_pActiveView = nullptr;
    bool m_bForceClose = false;
};
