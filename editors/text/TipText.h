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
