#pragma once
// CPLCTextView: the text view of a program editor. It sets the text
// component up, styles the text line by line, checks and rewrites each line
// when the caret leaves it, keeps pasted, undone and redone lines checked,
// groups typing into word-sized undo steps, manages bookmarks, the
// line-number margin, the status texts and the error call tips, and finds,
// replaces, goes to lines and prints. The virtual hooks are filled by the
// instruction-list view: line classification, parsing, formatting, styles.

#include "ILSyntax.h"

#include "docview/FindRequest.h"
#include "docview/ViewCommandTarget.h"
#include "model/CheckResult.h"

#include <QWidget>

#include <map>
#include <memory>
#include <string>
#include <vector>

class CPLCTextCtrl;
class QMenu;
class QPrinter;
class QPrintPreviewDialog;

class CPLCTextView : public QWidget, public IViewCommandTarget, public IFindRequestTarget {
    Q_OBJECT
public:
    explicit CPLCTextView(QWidget* parent = nullptr);
    ~CPLCTextView() override;

    CPLCTextCtrl* GetCtrl() const { return m_pCtrl; }

    // ---- hooks ----
    virtual bool ReplaceAll(const std::string& find, const std::string& replace, bool bDown, bool bCase, bool bWord);
    virtual void ColouriseLine(const std::string& text, int state);
    virtual void RecolourLine(int line, int state);
    virtual void PrepareHeaderLines() { m_arrHeaderLines.clear(); }
    virtual int ClassifyWord(const std::string& word, int kind) { return 0; }
    virtual std::string GetLineText(int line) const;
    virtual void SetStyle(int style, const QColor& fore, const QColor& back, int size = 0, const char* font = nullptr);
    virtual void DefineMarkers();
    virtual void GotoLine(int line);
    virtual bool FormatLine(std::string& out, const structCheckResult& result) { return false; }
    virtual void SetCaret(int line, int column);
    virtual bool CheckLine(int line, bool bCheckOnly);
    virtual bool ParseLine(const std::string& text, std::string& errText, structCheckResult& result) { return true; }
    virtual void SetupStyles() {}
    virtual void SelectLine(int line);
    virtual void OnBeforeUserInsert(unsigned char byte);
    virtual void OnCaretLineChanged(int newLine, int oldLine);

    void CheckAllLines();
    // The tip of a line the verifier refused: each error's message, one a line.
    static std::string VerifierErrorText(const structCheckResult& result);
    // The reason of a line in error as a call tip at position, kept inside the
    // window: wrapped to its width and started further left where it would run off.
    void ShowErrorTip(int position, const std::string& text);
    void UpdateLineNumberMargin();
    // Commands.
    // The two bookmark changes update the document's title.
    void ToggleBookmark();
    void NextBookmark();
    void PreviousBookmark();
    void ClearAllBookmarks();
    virtual void Paste();
    void Undo();
    void Redo();
    void ToggleLineNumbers();
    virtual void ToggleOvertype();
    // The view's commands and their states (menus, toolbars, status panes).
    bool OnViewCommand(int id) override;
    bool OnUpdateViewCommand(int id, structCommandUI& ui) override;
    // Status panes: "行: %4d, 列: %4d" and "插入"/"改写".
    std::string StatusPositionText() const;
    std::string StatusModeText() const;
    // The digits the line-number margin of this view has room for (two at least).
    int MarginDigits() const { return m_nMarginDigits; }

    // ---- context menu (PLCTextViewMenu.cpp) ----
    // A click without a selection puts the caret at the point (the control's viewport coordinates).
    void PlaceCaretForMenu(const QPoint& point);
    // A menu item: the view's own command, else the frame's.
    void RunMenuCommand(int id);
    // An item running the command, enabled as the view or else the frame says.
    void AddMenuCommand(QMenu* menu, int id, const QString& text);
    // The editing entries: undo, redo, clipboard, find, replace, go to, bookmarks, overwrite.
    void AddEditMenuEntries(QMenu* menu);

    // ---- find, replace, go to (the sheet's requests) ----
    // The request of the find sheet; nothing without one.
    long OnFindReplaceRequest(int kind, const structFindParams* sheet) override;
    bool FindText(const std::string& find, bool bDown, bool bCase, bool bWord);
    bool ReplaceSelection(const std::string& find, bool bDown, bool bCase, bool bWord, const std::string& replace);
    void OnTextNotFound() { s_cycle.bFirstSearch = true; }
    int ReplaceCount() const { return m_nReplaceCount; }
    // A new search cycle starts with the next search (the find and replace commands).
    static void StartNewSearch() { s_cycle.bFirstSearch = true; }

    // ---- printing ----
    // Paginates and prints the program to the printer; false when it cannot.
    bool PrintTo(QPrinter& printer);
    // The print preview of the view (its pages are printed by PrintTo); PrintPreview shows it.
    std::unique_ptr<QPrintPreviewDialog> CreatePrintPreview();
    void PrintPreview();
    // The printer dialog, then the printout on the chosen printer.
    void Print();
    const std::vector<long>& PageStarts() const { return m_vecPageStart; }
    const std::vector<std::string>& PrintedFooters() const { return m_vecFooters; }
    int HeaderPages() const { return m_nHeaderPages; }
    int TextTop() const { return m_nTextTop; }
    int LineHeight() const { return m_nLineHeight; }
    int PrintMargin() const { return m_nMargin; }
    const std::vector<std::string>& HeaderLines() const { return m_arrHeaderLines; }

    // The document's title follows the save point and the bookmarks.
    std::function<void()> m_fnUpdateTitle;
    std::function<void()> m_fnResetTitle;

protected:
    void onStyleNeeded(int position);
    void onUpdateUI();
    void onModified(int position, int type, const char* text, int length, int linesAdded);
    void onSavePointReached();
    void onSavePointLeft();
    // The mouse rests at position (or, beyond a line's end, at x, y).
    void onDwellStart(int position, int x = -1, int y = -1);
    void onDwellEnd();
    void undoRedo(bool bUndo);
    // Pastes the text (the clipboard's when null) and checks the lines it made.
    void pasteText(const std::string* text);
    virtual bool handleKey(QKeyEvent* event);
    void boundary();
    void applyStyles(const std::vector<uint8_t>& styles);
    bool isMatch(const std::string& find, bool bCase) const;
    bool findAndSelect(const std::string& find, int flags, long from, long to);
    void rederiveSearchStart(bool bDown);
    void printPage(class QPainter& painter, int page, long start, long& next, bool draw);

    CPLCTextCtrl* m_pCtrl = nullptr;

    std::vector<std::string> m_arrHeaderLines;
    long m_nPrintLength = 0;
    long m_nPrintStart = 0;
    int m_nTextTop = 0;
    int m_nHeaderPages = 0;
    int m_nLineHeight = 0;
    std::vector<int> m_arrHeaderPageStart;
    int m_bPrinting = 0;
    int m_nReplaceCount = 0;
    int m_nTypingState = 0;
    int m_nPendingByte = -1; // first byte of the key being typed
    int m_bLineNumber = 0;
    int m_bUserChange = 1;
    // The line the last undo or redo changed (-1 none): the user-change flag
    // comes back once that line has been left, so undo never fights the rewrite.
    int m_nUndoRedoLine = -1;
    int m_bAutoCheck = 1;
    int m_nCaretLine = -1;
    int m_nChangedEnd = -1;
    int m_nChangedFirst = -1;
    long m_nSearchStart = 0;
    std::map<int, int> m_mapUndoLines;

    // Printing state.
    std::vector<long> m_vecPageStart;
    std::vector<std::string> m_vecFooters;
    int m_nMargin = 0;
    QRect* m_pPageRect = nullptr;

    int m_nMarginDigits = 2;
    // One search cycle for every view.
    struct structSearchCycle {
        int nPhase = 4;
        bool bWrapped = false;
        int nStartLine = -1;
        structWordPos pos{-1, -1, -1};
        int nPosLine = -1;
        bool bFirstSearch = true;
    };
    static structSearchCycle s_cycle;
};
