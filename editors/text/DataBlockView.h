#pragma once
// CDBView: the view of the data block. It fills the text view's hooks with
// the data block's rules: a line is checked by the compiler library's
// data-block verifier when the caret leaves it (arrow keys, Enter, a click;
// not Page Up/Down), a valid line is rewritten in its normal form, an
// invalid one gets "!" in the margin and the error colour. Pasted text comes
// in with line feeds only (a text with a NUL character not at all); a line
// typed or pasted past 1000 GBK bytes is broken between its values, so no
// value changes. The overwrite mode is kept in "bILOvrMode". Nothing is
// checked while read-only. The document's title follows its modified state.

#include "PLCTextView.h"

#include <functional>
#include <memory>

class CDBDoc;
class IExecuter;

class CDBView : public CPLCTextView {
    Q_OBJECT
public:
    // verifier: the line checker; unset, the application's data-block verifier.
    explicit CDBView(CDBDoc* document = nullptr, std::function<IExecuter*()> verifier = {}, QWidget* parent = nullptr);

    CDBDoc* GetDocument() const { return m_pDocument; }

    bool FormatLine(std::string& out, const structCheckResult& result) override;
    bool ParseLine(const std::string& text, std::string& errText, structCheckResult& result) override;
    bool CheckLine(int line, bool bCheckOnly) override;
    void SetupStyles() override;
    void DefineMarkers() override;
    void PrepareHeaderLines() override;
    void OnCaretLineChanged(int newLine, int oldLine) override;
    void Paste() override;
    void ToggleOvertype() override;
    long OnFindReplaceRequest(int kind, const structFindParams* request) override;
    // Every occurrence from the top, in one undo step; each changed line is
    // checked once afterwards and the caret ends at the top. The count is ReplaceCount().
    bool ReplaceAll(const std::string& find, const std::string& replace, bool bDown, bool bCase, bool bWord) override;
    // A caret inside an occurrence in its line moves to its start (down) or end (up),
    // so that a search finds that occurrence.
    void FixCaretForSearch(const std::string& find, bool bDown, bool bCase);

    // Sets or clears the error marker ("!") and the error colour of a line.
    void MarkLineError(int line, bool bError);
    bool HasErrorMarker(int line) const;
    // Breaks a line wider than the limit between its values (one undo step).
    void BreakLongLine(int line);
    // Pastes this text as the clipboard's would be pasted.
    void PasteText(const std::string& text);
    // The context menu: the editing entries.
    std::unique_ptr<QMenu> CreateContextMenu();
    // Sets the overwrite mode of the view and keeps it for every data-block view.
    void SetOverwrite(bool on);

protected:
    bool handleKey(QKeyEvent* event) override;
    // After a typed character: a line grown past the limit is broken between its values.
    void keyPressed(QKeyEvent* event);
    void keyReleased();

private:
    bool isReadOnly() const;

    CDBDoc* m_pDocument;
    std::function<IExecuter*()> m_fnVerifier;
    bool m_bSkipCheck = false; // the caret moves by a key that leaves lines unchecked
};
