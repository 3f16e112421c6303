#pragma once
// CLexerSet: a modal question with three answers, Yes, No and Yes to all,
// under a caption and a message the caller gives. The paste of a ladder
// block asks it when one element cannot be placed.

#include <QDialog>

#include <string>

class QLabel;
class QPushButton;

class CLexerSet : public QDialog {
    Q_OBJECT
public:
    enum EnumAnswer { ANSWER_YES = 0, ANSWER_NO = 1, ANSWER_YES_TO_ALL = 2 };

    CLexerSet(const std::string& caption, const std::string& message, QWidget* parent = nullptr);

    // -1 until the dialog closed; then 0 Yes, 1 No (also Escape and the close box), 2 Yes to all.
    int GetAnswer() const { return m_nAnswer; }
    QPushButton* YesButton() const { return m_pYes; }
    QPushButton* NoButton() const { return m_pNo; }
    QPushButton* AllButton() const { return m_pAll; }
    QLabel* MessageLabel() const { return m_pMessage; }

    // Runs the dialog modally and gives its answer.
    static int Ask(const std::string& caption, const std::string& message, QWidget* parent);

protected:
    void done(int result) override;

private:
    int m_nAnswer = -1;
    QLabel* m_pMessage;
    QPushButton* m_pYes;
    QPushButton* m_pNo;
    QPushButton* m_pAll;
};
