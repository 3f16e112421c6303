#pragma once
// The frame's GPRS configuration command (63399 "参数设置"): the library is
// switched to Modbus over the serial port, a default GPRS record is made and
// its serial settings handed to the library, the dialog runs over it, and
// afterwards the Modbus link is closed and the frame's protocol, interface
// and Modbus settings are put back.

#include <functional>

class CGPRSConfigData;
class IOnlineFrame;
class ILinkControl;

struct CGPRSConfigCommand {
    static void Run(IOnlineFrame& frame, ILinkControl& link, const std::function<void(CGPRSConfigData&)>& runDialog);
};
