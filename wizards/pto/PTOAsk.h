#pragma once
// How the envelope wizard's dialogs tell and ask the user: message boxes by
// default; tests install a recording answerer.

#include <functional>
#include <string>

class QWidget;

namespace pto {

// question: a Yes/No question (true for Yes); otherwise a message (the answer is ignored).
using AskFn = std::function<bool(QWidget* parent, const std::string& text, bool question)>;
void SetAsker(AskFn ask); // an empty function restores the message boxes
bool Ask(QWidget* parent, const std::string& text, bool question);

} // namespace pto
