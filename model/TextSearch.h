#pragma once
// Finding and replacing a text in a program's texts, as the project-wide
// find does it: with or without case, and as a whole word (bounded by
// anything but letters, digits, "_" and characters outside ASCII, or the
// text's ends). Occurrences never overlap and are taken left to right.

#include <string>

int g_fCountInText(const std::string& text, const std::string& find, bool bCase, bool bWord);
// Replaces them; the count.
int g_fReplaceInText(std::string& text, const std::string& find, const std::string& replace, bool bCase, bool bWord);
