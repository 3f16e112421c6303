#pragma once
// The frame's drawing resources and link settings, taken from the settings
// store once at frame creation: each colour and font setting goes to its
// slot of CGDIItems, and the link settings go to the communication library
// through a small table of its operations (the frame binds it to CComm; tests
// record what arrives).

#include "GDIItems.h"
#include "online/PCLinkState.h"
#include "model/SettingsTypes.h"
#include "platform/MessagePort.h"

#include <functional>

class CSimpleDatas;

// The communication library's setting operations as the frame calls them.
struct structCommLinkSink {
    std::function<void(const structSerialInfo*, platform::TargetId)> fnSetCPPConfig;
    std::function<void(const structMSerialInfo*, platform::TargetId)> fnSetModbusConfig;
    std::function<void(int protocol)> fnSetProtocol;   // 0 frame protocol, 1 Modbus RTU
    std::function<void(int interfaceType)> fnSetInterface; // 0 serial port
};

// Bitmap resources of the ladder and SFC views, in slots 21 to 24.
constexpr int k_nGDIBitmaps[4] = {222, 306, 307, 308};

void g_fApplyCommSettings(const CSimpleDatas& settings, CGDIItems& items, structPCLinkState& link,
                          const structCommLinkSink& sink, platform::TargetId window);
