#pragma once
// The GPRS server link: the IDE opens a TCP server through the communication
// library (frame protocol or Modbus RTU on top) and a PLC with a GPRS module
// dials in. A peer is taken only once it has answered the PLC information
// request. CCreateServer is the start dialog's logic (dialog 114
// "启动GPRS连接服务"); CGPRSServer the frame's service commands and the
// library's link notices.

#include "platform/MessagePort.h"

#include <cstdint>
#include <functional>
#include <string>

class ILinkControl;
class IOnlineFrame;

class CGPRSServer {
public:
    CGPRSServer(IOnlineFrame& frame, ILinkControl& link);

    // What the start dialog offers while it runs: its status text and its end.
    std::function<void(const std::string&)> setStatus;
    std::function<void()> endDialog;

    // True when the library opened the server; otherwise the link is as before.
    bool StartGPRSServer(uint16_t port, uint32_t address, bool modbus);
    // Closes the link and puts the saved protocol and interface back.
    void StopGPRSServer();

    // 33140 and 33142: the enabled state, or nullopt-like -1 for "leave as it is".
    int CanStart() const;
    int CanStop() const;
    // 33142.
    void OnStopGPRSServer();
    // WM_USER+501: 1 a peer connected (verified at once), 0 it left.
    void OnGPRSClientLink(platform::WPARAM connected);

private:
    IOnlineFrame& m_frame;
    ILinkControl& m_link;
};

class CCreateServer {
public:
    static constexpr const char* k_strIdle = "点击启动按钮将启动GPRS连接服务!";
    static constexpr const char* k_strWaiting = "GPRS连接服务已启动,正在等待远程GPRS连接.....";
    static constexpr int k_nMinPort = 2000, k_nMaxPort = 65535;
    static constexpr int k_nSpinMin = 2000, k_nSpinMax = 4500;

    explicit CCreateServer(CGPRSServer& server) : m_server(server) {}

    // The start command: this computer's first address, port 3389, the idle text.
    void Prepare();
    // The first IPv4 address of this computer's host name ("127.0.0.1" when it has none).
    static std::string FirstHostAddress();

    std::string m_strAddress;
    std::string m_strPort;
    int m_nProtocol = 0; // 0 Modbus, 1 frame protocol ("编程口")
    std::string m_strStatus = k_strIdle;
    bool m_bStartEnabled = true;

    // Button 1524: false when the fields were refused or the server did not open.
    bool OnStart();
    // Cancel: a service still waiting for its peer is stopped first.
    void OnCancel();

private:
    CGPRSServer& m_server;
};
