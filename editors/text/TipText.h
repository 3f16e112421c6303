#pragma once
// The text of a tip broken into lines no wider than the room there is, so
// that a long message stays readable on the screen instead of running off it.

#include <functional>
#include <string>
#include <string_view>

// Each line of text broken, at a blank where one falls in the line's last
// third, else between two characters, so that no piece is wider than width as
// measure counts it; a single character wider than width stands alone.
std::string g_fWrapTipText(const std::string& text, int width, const std::function<int(std::string_view)>& measure);

// A text a message repeats (the whole line in error) kept to at most
// maxChars characters: its start and its end around "…", so that the message
// around it is read first instead of after a line's worth of instruction.
std::string g_fShortenTipArgument(const std::string& text, size_t maxChars);
