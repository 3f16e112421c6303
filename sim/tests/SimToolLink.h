#pragma once
// The communication library as a tool's link to a simulated PLC over
// loopback TCP, for tests: connecting to the simulator's port, a window
// that frees the element maps of element command results, and one watch
// read of a list of elements.

#include "comm/Comm.h"
#include "comm/CommTypes.h"
#include "comm/ElemCmdResult.h"
#include "comm/ProCPP.h"
#include "comm/XThread.h"
#include "model/MonitElemBuffer.h"
#include "model/SoftAddr.h"
#include "platform/MessagePort.h"
#include "platform/Registry.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace simtest {

class CSimToolLink {
protected:
    // Opens the TCP client link to the simulator on port; the port setting
    // is kept in a registry file at registryPath.
    void Connect(uint16_t port, const std::string& registryPath)
    {
        registry = std::make_unique<platform::CRegistry>(registryPath);
        registry->SetDWORD("Software\\Halvex", "SocketPort", port);
        EnumInterfaceType tcp = INTERFACE_TCP_CLIENT;
        CComm::SetInterface(&tcp);
        CComm::GetCommThread()->GetProCPP()->GetClient()->SetRegistry(registry.get());
        structSerialInfo s;
        ASSERT_EQ(CComm::OpenCPPSerialPort(&s), 1);
    }
    static structSoftAddr Elem(const std::string& name, int type, const std::string& value = "")
    {
        structSoftAddr r;
        r.strName = name;
        r.nType = type;
        r.strValue = value;
        return r;
    }
    // Watch registration and one read; the value text of each name.
    std::map<std::string, std::string> Watch(const std::vector<structSoftAddr>& list)
    {
        auto buffer = std::make_shared<CMonitElemBuffer>();
        CSoftAddrMap map;
        for (const auto& r : list)
            map.AddElem(r);
        buffer->WriteMonitBuf(&map, 0);
        EXPECT_EQ(CComm::WriteWatchElem(0, EnumProgType{}, buffer, window.Id(), EXECUTE_WAIT, LEVEL_URGENT), 1);
        EXPECT_EQ(CComm::ReadWatchElemValue(buffer, window.Id(), EXECUTE_WAIT, LEVEL_URGENT), 1);
        CSoftAddrMap values;
        buffer->ReadMonitBuf(&values);
        std::map<std::string, std::string> out;
        for (const auto& [key, r] : values)
            if (r && r->nValid)
                out[r->strName] = r->strValue;
        return out;
    }

    std::unique_ptr<platform::CRegistry> registry;
    // Element command results come with their maps, which the receiver frees.
    platform::CRecordingTarget window{platform::CMessagePort::Instance(), [](const platform::CRecordingTarget::Record& r) {
        if (r.message == comm_msg::kElemCmdResult)
            g_fFreeElemCmdResult(reinterpret_cast<structElemCmdResult*>(r.lParam),
                                 reinterpret_cast<CSoftAddrMap*>(r.wParam));
        return platform::LRESULT{0};
    }};
};

} // namespace simtest
