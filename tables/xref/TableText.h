#pragma once
// Fills the "%s" and "%d" places of a string-table text with the values in
// order (numbers already written as text): a value never reads as a format,
// a missing value leaves its place empty and "%%" stays one "%".
//     g_fFillPlaceholders("%d个元件被过滤", {"3"})  ->  "3个元件被过滤"

#include <string>
#include <vector>

std::string g_fFillPlaceholders(const std::string& format, const std::vector<std::string>& values);
