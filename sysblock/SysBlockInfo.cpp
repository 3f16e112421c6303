#include "sysblock/SysBlockInfo.h"

#include "platform/ByteStream.h"

using platform::CByteReader;
using platform::CByteWriter;

namespace {

constexpr size_t k_nPortRecordSize = 20;
constexpr uint16_t k_wCommPortsLayout = 1;

} // namespace

void g_fPutSerialPortSetting(CByteWriter& w, const structSerialPortSetting& s)
{
    w.PutU16(s.wTag);
    w.PutU16(s.wFormat);
    w.PutU16(s.wStation);
    w.PutU32(s.dwTimeout);
    w.PutU16(s.wRetries);
    w.PutU16(s.wStart);
    w.PutU16(s.wEnd);
    w.PutU16(s.wCharTimeout);
    w.PutU16(s.wFrameTimeout);
}

structSerialPortSetting g_fGetSerialPortSetting(CByteReader& r)
{
    structSerialPortSetting s;
    s.wTag = r.GetU16();
    s.wFormat = r.GetU16();
    s.wStation = r.GetU16();
    s.dwTimeout = r.GetU32();
    s.wRetries = r.GetU16();
    s.wStart = r.GetU16();
    s.wEnd = r.GetU16();
    s.wCharTimeout = r.GetU16();
    s.wFrameTimeout = r.GetU16();
    return s;
}

bool structSysBlockInfo::operator==(const structSysBlockInfo& other) const
{
    return g_fSerialiseSysBlockInfo(*this) == g_fSerialiseSysBlockInfo(other) && Ports == other.Ports &&
           SpecModals == other.SpecModals && TerminalIn == other.TerminalIn && TerminalOut == other.TerminalOut;
}

std::vector<uint16_t> g_fDefaultTerminalBlock(bool input)
{
    std::vector<uint16_t> words(g_fTerminalBlockWords(input), 0);
    const size_t count = input ? k_nTerminalInputs : k_nTerminalOutputs;
    for (size_t i = 0; i < count; ++i)
        words[1 + i] = 0x01;
    if (input)
        for (size_t i = 0; i < count; ++i)
            words[1 + count + i] = words[1 + 2 * count + i] = 8;
    return words;
}

std::string g_fTerminalBlockBytes(const std::vector<uint16_t>& words)
{
    std::string out;
    for (uint16_t word : words) {
        out += static_cast<char>(word >> 8);
        out += static_cast<char>(word & 0xFF);
    }
    return out;
}

bool g_fReadTerminalBlock(std::string_view bytes, bool input, std::vector<uint16_t>& words, std::string* error)
{
    const size_t expected = 2 * g_fTerminalBlockWords(input);
    if (bytes.size() != expected) {
        if (error)
            *error = std::string(input ? "输入" : "输出") + "端子配置记录已损坏（" + std::to_string(bytes.size()) +
                     "字节，应为" + std::to_string(expected) + "字节）";
        return false;
    }
    std::vector<uint16_t> read(expected / 2);
    for (size_t i = 0; i < read.size(); ++i)
        read[i] = static_cast<uint16_t>((static_cast<uint8_t>(bytes[2 * i]) << 8) | static_cast<uint8_t>(bytes[2 * i + 1]));
    words = std::move(read);
    return true;
}

int g_fPortOfPart(EnumSysBlockPart part)
{
    return part == SBPART_PORT0 ? 0 : part == SBPART_PORT1 ? 1 : part == SBPART_PORT2 ? 2 : -1;
}

std::string g_fCommPortsBytes(const structCommPorts& ports)
{
    CByteWriter w;
    w.PutU16(k_wCommPortsLayout);
    w.PutI32(ports.nProtocol[0]);
    w.PutI32(ports.nProtocol[1]);
    for (int p = 0; p < 2; ++p)
        for (const structSerialPortSetting& s : ports.Records[p])
            g_fPutSerialPortSetting(w, s);
    w.PutI32(ports.nProtocol[2]);
    for (const structSerialPortSetting& s : ports.Records[2])
        g_fPutSerialPortSetting(w, s);
    return w.Take();
}

bool g_fReadCommPorts(std::string_view bytes, structCommPorts& ports)
{
    if (bytes.size() != 2 + 8 + 8 * k_nPortRecordSize + 4 + 4 * k_nPortRecordSize)
        return false;
    CByteReader r(bytes);
    if (r.GetU16() != k_wCommPortsLayout)
        return false;
    structCommPorts read;
    read.nProtocol[0] = r.GetI32();
    read.nProtocol[1] = r.GetI32();
    for (int p = 0; p < 2; ++p)
        for (structSerialPortSetting& s : read.Records[p])
            s = g_fGetSerialPortSetting(r);
    read.nProtocol[2] = r.GetI32();
    for (structSerialPortSetting& s : read.Records[2])
        s = g_fGetSerialPortSetting(r);
    if (!r.ok())
        return false;
    ports = read;
    return true;
}

size_t g_fSysBlockPartSize(EnumSysBlockPart part, std::string_view bytes)
{
    return g_fSysBlockRecordSize(part, bytes, EnumSysBlockWordOrder::LSB_FIRST);
}

std::string g_fSysBlockPartBytes(const structSysBlockInfo& info, EnumSysBlockPart part)
{
    CByteWriter w;
    switch (part) {
    case SBPART_SAVEAREA:
        w.PutU16(info.SaveArea.wHead);
        for (int16_t v : info.SaveArea.nValues)
            w.PutI16(v);
        break;
    case SBPART_OUTSTATE:
        w.PutU16(info.OutState.wHead);
        w.PutI16(info.OutState.nMode);
        for (uint16_t v : info.OutState.wOutputs)
            w.PutU16(v);
        break;
    case SBPART_WATCHDOG:
    case SBPART_CONSTSCAN:
    case SBPART_POWERLOSS: {
        const structTimeItem& item =
            part == SBPART_WATCHDOG ? info.Watchdog : part == SBPART_CONSTSCAN ? info.ConstScan : info.PowerLoss;
        w.PutU16(item.wHead);
        w.PutU16(item.wValue);
        break;
    }
    case SBPART_INPUTFILTER:
        w.PutU16(info.InputFilter.wHead);
        w.PutU8(info.InputFilter.byReserved1);
        w.PutU8(info.InputFilter.byGroup1);
        w.PutU8(info.InputFilter.byReserved2);
        w.PutU8(info.InputFilter.byGroup2);
        break;
    case SBPART_RUNINPUT:
        w.PutU16(info.RunInput.wHead);
        w.PutU16(info.RunInput.wMask);
        break;
    case SBPART_ADVANCED:
        w.PutU16(info.Advanced.wHead);
        w.PutU8(info.Advanced.bySwitch);
        w.PutU8(info.Advanced.bySecond);
        break;
    case SBPART_INTPRIORITY: {
        // Word k holds element 2k in its high byte, as the PLC reads them in order.
        const std::vector<uint8_t>& list = info.IntPriority.byList;
        w.PutU16(info.IntPriority.wHead);
        w.PutU16(static_cast<uint16_t>(list.size()));
        for (size_t i = 0; i < list.size(); i += 2) {
            w.PutU8(i + 1 < list.size() ? list[i + 1] : 0);
            w.PutU8(list[i]);
        }
        break;
    }
    case SBPART_PORT0:
    case SBPART_PORT1:
    case SBPART_PORT2: {
        // The PLC's record keeps the time-out in one word.
        const structSerialPortSetting& s = info.Ports.Active(g_fPortOfPart(part));
        w.PutU16(part);
        w.PutU16(s.wFormat);
        w.PutU16(s.wStation);
        w.PutU16(static_cast<uint16_t>(s.dwTimeout > 0xFFFF ? 0xFFFF : s.dwTimeout));
        w.PutU16(s.wRetries);
        w.PutU16(s.wStart);
        w.PutU16(s.wEnd);
        w.PutU16(s.wCharTimeout);
        w.PutU16(s.wFrameTimeout);
        break;
    }
    case SBPART_SPECMODULES:
    case SBPART_TERMINALIN:
    case SBPART_TERMINALOUT: break;
    }
    return w.Take();
}

bool g_fReadSysBlockPart(std::string_view bytes, EnumSysBlockPart part, structSysBlockInfo& info)
{
    const size_t size = g_fSysBlockPartSize(part, bytes);
    if (size == 0 || bytes.size() != size)
        return false;
    CByteReader r(bytes);
    if (r.GetU16() != part)
        return false;
    switch (part) {
    case SBPART_SAVEAREA:
        for (int16_t& v : info.SaveArea.nValues)
            v = r.GetI16();
        break;
    case SBPART_OUTSTATE:
        info.OutState.nMode = r.GetI16();
        for (uint16_t& v : info.OutState.wOutputs)
            v = r.GetU16();
        break;
    case SBPART_WATCHDOG: info.Watchdog.wValue = r.GetU16(); break;
    case SBPART_CONSTSCAN: info.ConstScan.wValue = r.GetU16(); break;
    case SBPART_POWERLOSS: info.PowerLoss.wValue = r.GetU16(); break;
    case SBPART_INPUTFILTER:
        info.InputFilter.byReserved1 = r.GetU8();
        info.InputFilter.byGroup1 = r.GetU8();
        info.InputFilter.byReserved2 = r.GetU8();
        info.InputFilter.byGroup2 = r.GetU8();
        break;
    case SBPART_RUNINPUT: info.RunInput.wMask = r.GetU16(); break;
    case SBPART_ADVANCED:
        info.Advanced.bySwitch = r.GetU8();
        info.Advanced.bySecond = r.GetU8();
        break;
    case SBPART_INTPRIORITY: {
        std::vector<uint8_t> list(r.GetU16(), 0);
        for (size_t i = 0; i < list.size(); i += 2) {
            const uint8_t low = r.GetU8();
            list[i] = r.GetU8();
            if (i + 1 < list.size())
                list[i + 1] = low;
        }
        if (!r.ok())
            return false;
        info.IntPriority.byList = std::move(list);
        break;
    }
    case SBPART_PORT0:
    case SBPART_PORT1:
    case SBPART_PORT2: {
        // The record of the protocol in its format word's bits 13-15 becomes
        // the port's protocol; a record of no protocol of ours is refused.
        structSerialPortSetting s;
        s.wTag = part;
        s.wFormat = r.GetU16();
        s.wStation = r.GetU16();
        s.dwTimeout = r.GetU16();
        s.wRetries = r.GetU16();
        s.wStart = r.GetU16();
        s.wEnd = r.GetU16();
        s.wCharTimeout = r.GetU16();
        s.wFrameTimeout = r.GetU16();
        const int protocol = s.wFormat >> 13;
        if (!r.ok() || protocol > PORTTYPE_QXBUS)
            return false;
        const int port = g_fPortOfPart(part);
        info.Ports.nProtocol[port] = protocol;
        info.Ports.Record(port, static_cast<EnumPortType>(protocol)) = s;
        break;
    }
    case SBPART_SPECMODULES:
    case SBPART_TERMINALIN:
    case SBPART_TERMINALOUT: return false;
    }
    return r.ok();
}

std::string g_fSerialiseSysBlockInfo(const structSysBlockInfo& info)
{
    std::string out;
    for (EnumSysBlockPart part : k_sysBlockParts)
        out += g_fSysBlockPartBytes(info, part);
    return out;
}

bool g_fParseSysBlockInfo(std::string_view bytes, structSysBlockInfo& info, std::string* error)
{
    structSysBlockInfo read = info;
    size_t at = 0;
    for (EnumSysBlockPart part : k_sysBlockParts) {
        const size_t size = g_fSysBlockPartSize(part, bytes.substr(at));
        if (at + size > bytes.size() || !g_fReadSysBlockPart(bytes.substr(at, size), part, read)) {
            if (error)
                *error = "the system block is damaged at byte " + std::to_string(at) + " (record " +
                         std::to_string(static_cast<int>(part)) + ")";
            return false;
        }
        at += size;
    }
    if (at != bytes.size()) {
        if (error)
            *error = "the system block has " + std::to_string(bytes.size() - at) + " bytes too many";
        return false;
    }
    info = read;
    return true;
}
