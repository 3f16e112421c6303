#pragma once
// One line on the output pane's communication page for the result of a
// communication call: the code W2001-W2012 chosen by the result, the text of
// the code's variant from the error-text catalogue, filled with the operation
// text and the element lists.

#include <string>
#include <vector>

// Results that are no command's: the simulator link and the monitored PLC.
namespace comm_report {
constexpr int kSimConnected = 8;   // "W2007"
constexpr int kSimFailed = 9;      // "W2008"
constexpr int kSimLost = 10;       // "W2009"
constexpr int kSimLeft = 13;       // "W2013": the user left the simulation
constexpr int kNoAnswer = 14;      // "W2014": the PLC stopped answering; the values shown are stale
constexpr int kAnswersAgain = 15;  // "W2015"
constexpr int kSimPortTaken = 16;  // "W2016": the configured port was taken; the simulator took another
} // namespace comm_report

// The message code of a result: 1 "W2001", 3 "W2003", 4 "W2004", 6 "W2006",
// 8-10 "W2007"-"W2009" (simulator link), 11 and 12 "W2011"/"W2012" (GPRS module
// link), 13-16 "W2013"-"W2016" (see comm_report), a wait the user gave up
// (comm_result::kCancelled) "W2017", any other "W2002".
std::string g_fCommResultCode(int result);

// The format arguments of a variant: 0 the operation twice; 1 the operation
// twice and the first list; 2 the operation twice, the first list, the
// operation and the second list. False for any other variant.
bool g_fCommResultArguments(int variant, const std::string& operation, const std::string& firstList,
                            const std::string& secondList, std::vector<std::string>& arguments);

// The text of a result for an operation ("下载程序块通讯命令执行错误"): the
// first wording of its code, or the code and the operation without a
// catalogue.
std::string g_fCommResultText(int result, const std::string& operation);

// Adds the line through the error centre (which owns it from then on). Any
// variant other than 0, 1 and 2 adds nothing.
void g_fReportCommResult(int result, const std::string& operation, const std::string& firstList,
                         const std::string& secondList, int variant);
