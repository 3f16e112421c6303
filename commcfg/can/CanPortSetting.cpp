/*
 * Turns the settings of the CAN ports into a byte record and back. The record is a layout number,
 * the protocol words, one fixed-size block per port and then the masters' configurations. Writer
 * and reader go through the fields in the same order, so a change to one needs the same change in
 * the other and in the size constants.
 */
#include "commcfg/can/CanPortSetting.h"

#include "commcfg/CommCanOpenBytes.h"
#include "platform/ByteStream.h"

using platform::CByteReader;
using platform::CByteWriter;

namespace {

// Layout 1 had no masters' configurations; layout 2 appends them.
constexpr uint16_t k_wLayoutWithoutMasters = 1;
constexpr uint16_t k_wLayout = 2;
// Bytes per port: free port 1 + 1 + 4 + 2 = 8, J1939 four single bytes + 2 + 4 + 4 = 14, master 2,
// slave 2 + 3 * 2 = 8, together 32.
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
    // The masters' configurations follow all the port blocks, so the fixed part has the same
    // offsets in both layouts.
    for (const structCanPortBlock& port : setting.Ports)
        g_fWriteCanOpen(w, port.Master.Master);
    return w.Take();
}

bool g_fReadCanPorts(std::string_view bytes, structCanPortSetting& setting)
{
    // The layout number, four 32-bit protocol words and the port blocks: 2 + 16 + 4 * 32 = 146
    // bytes.
    constexpr size_t k_nFixed = 2 + 16 + structCanPortSetting::k_nPorts * k_nPortBytes;
    CByteReader r(bytes);
    uint16_t layout = r.GetU16();
    // Layout 1 must have exactly the fixed size. Layout 2 needs at least that, since the length of
    // the masters' part is known only by reading it. Other layout numbers are refused.
    if (layout == k_wLayoutWithoutMasters ? bytes.size() != k_nFixed
                                          : layout != k_wLayout || bytes.size() < k_nFixed)
        return false;
    // Reading goes into a copy, so a failure leaves the caller's setting unchanged. Starting from
    // that setting also means a layout 1 record keeps the masters' configurations the caller
    // already had.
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
    if (layout == k_wLayout) {
        for (structCanPortBlock& port : read.Ports)
            if (!g_fReadCanOpen(r, port.Master.Master))
                return false;
        // Bytes left over after the last master make the whole record invalid.
        if (!r.AtEnd())
            return false;
    }
    // The single reads above are not checked one by one; the reader's state is tested once, before
    // anything reaches the caller.
    if (!r.ok())
        return false;
    setting = read;
    return true;
}
