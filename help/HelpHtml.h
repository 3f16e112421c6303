#pragma once
// The small pieces of HTML the help pages are made of. Every text that
// comes from a definition or a message goes through g_fHtmlEscape; the
// written texts may carry the few tags the pages use (<b>, <i>, <a>, <br>).

#include <string>
#include <string_view>
#include <vector>

std::string g_fHtmlEscape(std::string_view text);

// A whole page: title, the pages' style and the body.
std::string g_fHtmlPage(std::string_view title, std::string_view body);

// <h2>caption</h2> followed by the content.
std::string g_fHtmlSection(std::string_view caption, std::string_view content);

// Paragraphs of a written text: each line break starts a new paragraph.
std::string g_fHtmlParagraphs(std::string_view text);

// A table with a heading row; the cells are HTML already.
std::string g_fHtmlTable(const std::vector<std::string>& heading, const std::vector<std::vector<std::string>>& rows);

// A link to a page of the help.
std::string g_fHtmlLink(std::string_view file, std::string_view text);

// Program lines as a block of code.
std::string g_fHtmlCode(const std::vector<std::string>& lines);

// Items joined with the Chinese enumeration comma.
std::string g_fJoinList(const std::vector<std::string>& items, std::string_view separator = "、");
