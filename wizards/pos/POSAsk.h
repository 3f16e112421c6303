#pragma once
// How the positioning wizard tells and asks the user: message boxes by
// default; tests install a recording answerer.

#include <functional>
#include <string>

class QWidget;

namespace pos {

enum class EnumAsk { Message, YesNo, YesNoCancel, OkCancel, ArcChoice };
// Yes/OK/"The First" = 1, No/"The Second" = 2, Cancel/"Input Again" = 0 (a message answers 1).
using AskFn = std::function<int(QWidget* parent, const std::string& text, EnumAsk kind)>;
void SetAsker(AskFn ask); // an empty function restores the message boxes
int Ask(QWidget* parent, const std::string& text, EnumAsk kind = EnumAsk::Message);

} // namespace pos
