#pragma once
// IModemLink: the communication library's modem commands as the dial-up
// uses them, so that its sequences run against the real library
// (CCommModemLink) or a recording one. The query and the AT lines wait
// (urgent); dialling and hanging up are posted (urgent) and answer with
// WM_USER+207 (133 or 134, result) to the window.
// Results: 0 success, -1 link not open, -2 no success, -3 no dial tone,
// 62352 refused by the library, 62353 a wait the user gave up.

#include "platform/MessagePort.h"

#include <string>

class IModemLink {
public:
    virtual ~IModemLink() = default;
    virtual int ATIsConnected() = 0;
    virtual int ATCmdSend(const std::string& line) = 0;
    virtual void ATDial(const std::string& number, platform::TargetId window) = 0;
    virtual void ATHangUp(platform::TargetId window) = 0;
};

class CCommModemLink : public IModemLink {
public:
    int ATIsConnected() override;
    int ATCmdSend(const std::string& line) override;
    void ATDial(const std::string& number, platform::TargetId window) override;
    void ATHangUp(platform::TargetId window) override;
};
