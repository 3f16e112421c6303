#pragma once
// The number check of the port and module dialogs: a field's trimmed text
// must be an integer within its range, else message 62745 "请输入一个取值范围
// 在【%d～%d】之间的数" with the range, and the focus goes to the field. A
// text that is no number (an empty one too) gets the same message.

#include "sysblock/SysBlockPage.h"

#include <optional>
#include <string>

// The number, or the refusal naming the range and the field. messageId: a
// range message of another wording with the same two numbers (62884 "请输入
// 一个%d~%d之间的整数").
std::optional<structPageError> g_fCheckRange(const std::string& text, long low, long high, int field, long& value,
                                             unsigned messageId = 62745);
