#pragma once
// CLadderManualInputDlg: the small modeless pop-up with one edit field in
// which an instruction line is typed at the ladder view's caret. In insert
// mode the line becomes a new element at the caret; in modify mode it
// replaces the caret's element. Enter hands the line to the document
// (CLadderDoc::EnterLine) and closes the pop-up when the diagram took it; on
// every refusal it stays open with the focus in its field. Escape closes it
// without a change. The view keeps one dialog object for its whole life.

#include <QDialog>

#include <string>

class CLadderView;
class QLineEdit;

class CLadderManualInputDlg : public QDialog {
    Q_OBJECT
public:
    enum EnumMode { MODE_INSERT = 0, MODE_MODIFY = 1 };

    explicit CLadderManualInputDlg(CLadderView* view);

    // Shows the pop-up at the view's caret cell with the text (the caret
    // after it, nothing selected); kind is the modified element's (-1 insert).
    void Open(int mode, const std::string& text, int kind);
    int GetMode() const { return m_nMode; }
    int GetElemKind() const { return m_nElemKind; }
    std::string GetText() const;
    QLineEdit* Edit() const { return m_pEdit; }

    void accept() override;
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PlaceAtCaret();

    CLadderView* m_pView;
    QLineEdit* m_pEdit;
    int m_nMode = MODE_INSERT;
    int m_nElemKind = -1;
};
