#include "commcfg/can/CanPortSetting.h"

#include "platform/ByteStream.h"

using platform::CByteReader;
using platform::CByteWriter;

namespace {

constexpr uint16_t k_wLayout = 1;
constexpr size_t k_nPortBytes = 8 + 14 + 2 + 8;

} // namespace

std::string g_fCanPortsBytes(const structCanPortSetting& setting)
{
    CByteWriter w;
    w.PutU16(k_wLayout);
    for (int32_t protocol : setting.nProtocol)
        w.PutI32(protocol);
    for (const structCanPortBlock& port : setting.Ports) {
        w.PutU8(port.FreePort.byLine);
        w.PutU8(port.FreePort.byFlags);
        w.PutU32(port.FreePort.dwBitTiming);
        w.PutU16(port.FreePort.wFrameTimeout);
        w.PutU8(port.J1939.byLine);
        w.PutU8(port.J1939.byFlags);
        w.PutU8(port.J1939.J1939.m_byNodeID);
        w.PutU8(port.J1939.J1939.m_byPreferredAddress);
        w.PutU16(port.J1939.J1939.m_wAddressStore);
        w.PutU32(port.J1939.J1939.m_dwNameHigh);
        w.PutU32(port.J1939.J1939.m_dwNameLow);
        w.PutU8(port.Master.byLine);
        w.PutU8(port.Master.byFlags);
        w.PutU8(port.Slave.byLine);
        w.PutU8(port.Slave.byFlags);
        for (uint16_t word : port.Slave.wSettings)
            w.PutU16(word);
    }
    return w.Take();
}

bool g_fReadCanPorts(std::string_view bytes, structCanPortSetting& setting)
{
    if (bytes.size() != 2 + 16 + structCanPortSetting::k_nPorts * k_nPortBytes)
        return false;
    CByteReader r(bytes);
    if (r.GetU16() != k_wLayout)
        return false;
    structCanPortSetting read = setting;
    for (int32_t& protocol : read.nProtocol)
        protocol = r.GetI32();
    for (structCanPortBlock& port : read.Ports) {
        port.FreePort.byLine = r.GetU8();
        port.FreePort.byFlags = r.GetU8();
        port.FreePort.dwBitTiming = r.GetU32();
        port.FreePort.wFrameTimeout = r.GetU16();
        port.J1939.byLine = r.GetU8();
        port.J1939.byFlags = r.GetU8();
        port.J1939.J1939.m_byNodeID = r.GetU8();
        port.J1939.J1939.m_byPreferredAddress = r.GetU8();
        port.J1939.J1939.m_wAddressStore = r.GetU16();
        port.J1939.J1939.m_dwNameHigh = r.GetU32();
        port.J1939.J1939.m_dwNameLow = r.GetU32();
        port.Master.byLine = r.GetU8();
        port.Master.byFlags = r.GetU8();
        port.Slave.byLine = r.GetU8();
        port.Slave.byFlags = r.GetU8();
        for (uint16_t& word : port.Slave.wSettings)
            word = r.GetU16();
    }
    if (!r.ok())
        return false;
    setting = read;
    return true;
}
