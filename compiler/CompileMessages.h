#pragma once
// The two ways every compiler message reaches the output pane: a coded
// message located at a file and, where known, a program position; and a
// plain line (banners, summaries). Both hand one record to the error centre.
// Neither counts anything: each caller keeps its own error count.

#include <initializer_list>
#include <string>

// Position kinds: 0 ladder element, 1 ladder element inside an SFC element,
// 2 SFC element, 3 IL line (ladderRow is then the 1-based line), 5 none.
// A message without position passes -1, -1, -1, -1 and 5. number -1: none.
void g_fReportCompileError(const std::string& file, int sfcRow, int sfcCol, int ladderRow, int ladderCol,
                           int posKind, const std::string& code, const std::string& argument, int page,
                           int number = -1);

void g_fReportCompileInfo(const std::string& line, int page);

// A string-table text with its "%d" and "%s" fields replaced in order by the
// given values (a summary line, a prompt); fields without a value stay.
std::string g_fFormatCompileText(std::string text, std::initializer_list<std::string> values);
