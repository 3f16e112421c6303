#pragma once
// CLadderBlockCommDlg: the modal dialog that takes the text of a block
// comment (at most 128 characters); an empty text is refused with 62263 and
// the dialog stays open.

#include <QDialog>

#include <string>

class QLineEdit;

class CLadderBlockCommDlg : public QDialog {
    Q_OBJECT
public:
    explicit CLadderBlockCommDlg(const std::string& text = {}, QWidget* parent = nullptr);

    std::string GetText() const;
    QLineEdit* Edit() const { return m_pEdit; }

    void accept() override;

private:
    QLineEdit* m_pEdit;
};
