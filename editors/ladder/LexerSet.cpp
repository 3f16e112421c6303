/*
 * Builds a modal question with three buttons and turns the way it closes into one answer. Each
 * button stores its answer and then closes the dialog, which leads through done. There an answer
 * still at -1 is filled in from the dialog result. Ask wraps the whole sequence for callers that
 * need only the number.
 */
#include "LexerSet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CLexerSet::CLexerSet(const std::string& caption, const std::string& message, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QString::fromStdString(caption));
    m_pMessage = new QLabel(QString::fromStdString(message), this);
    m_pMessage->setWordWrap(true);
    m_pYes = new QPushButton(QStringLiteral("是(&Y)"), this);
    m_pNo = new QPushButton(QStringLiteral("否(&N)"), this);
    m_pAll = new QPushButton(QStringLiteral("全是(&A)"), this);
    m_pYes->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_pYes);
    buttons->addWidget(m_pNo);
    buttons->addWidget(m_pAll);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pMessage);
    layout->addLayout(buttons);
    connect(m_pYes, &QPushButton::clicked, this, [this] {
        m_nAnswer = ANSWER_YES;
        accept();
    });
    connect(m_pNo, &QPushButton::clicked, this, [this] {
        m_nAnswer = ANSWER_NO;
        reject();
    });
    connect(m_pAll, &QPushButton::clicked, this, [this] {
        // Must be stored before accept, because done would otherwise find -1 and record a plain
        // Yes.
        m_nAnswer = ANSWER_YES_TO_ALL;
        accept();
    });
}

void CLexerSet::done(int result)
{
    // Escape and the close box end without a button: that is No.
    if (m_nAnswer < 0) m_nAnswer = result == QDialog::Accepted ? ANSWER_YES : ANSWER_NO;
    QDialog::done(result);
}

int CLexerSet::Ask(const std::string& caption, const std::string& message, QWidget* parent)
{
    CLexerSet dialog(caption, message, parent);
    dialog.exec();
    // exec has returned, so done has already replaced the -1.
    return dialog.GetAnswer();
}
