#pragma once
// CSFCTransSet: the dialog "请输入转移说明" that takes the comment of a
// transition, at most 40 characters (a longer text is refused with a prompt
// and the dialog stays open).

#include <QDialog>

#include <string>

class QPlainTextEdit;

class CSFCTransSet : public QDialog {
    Q_OBJECT
public:
    static constexpr int k_nMaxChars = 40;

    explicit CSFCTransSet(QWidget* parent = nullptr);
    // The field shows m_strComment.
    void OnInitDialog();
    int exec() override;
    void OnOK();

    // Set before the dialog, read after OK.
    std::string m_strComment;

    QPlainTextEdit* CommentEdit() const { return m_pEdit; }

private:
    QPlainTextEdit* m_pEdit;
};
