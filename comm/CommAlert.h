#pragma once
// Alerts of the communication library: a malformed reply is reported to the
// user ("与PLC通讯时发生严重错误") while the worker goes on. The program installs
// a sink that shows a non-modal notice; the sink runs on the worker thread
// and must not block. Without a sink the alert is dropped.

#include <functional>
#include <string>

using CommAlertSink = std::function<void(unsigned int textId, const std::string& text)>;

void g_fSetCommAlertSink(CommAlertSink sink);
// Reports the string-table text textId through the sink.
void g_fCommAlert(unsigned int textId);

namespace comm_alert {
constexpr unsigned int kSeriousError = 62825; // 与PLC通讯时发生严重错误
}
