/*
 * Translates one port's Modbus record to list positions and edit texts and back. Load or Defaults
 * fills the members, the On...Changed methods adjust the settings that depend on a changed one,
 * and OnOK checks everything before it writes the first field, so a refusal leaves the record
 * whole.
 */
#include "commcfg/ports/ModbusSet.h"

#include "commcfg/ports/PortFormat.h"
#include "commcfg/ports/RangeCheck.h"

namespace {

// Decoded by g_fDecodePortFormat: baud code 2 (9600), one stop bit, even parity, protocol 2. The
// fixed word below gives baud code 0 (38400), two stop bits, no parity and the same protocol.
constexpr uint16_t k_wDefault = 0x4022;
constexpr uint16_t k_wFixedPort0 = 0x4008;

} // namespace

CModbusSet::CModbusSet(int portKind, const structModel& model)
    : m_nPortKind(portKind), m_model(model), m_bEightBauds(portKind == 2 || model.bHighSpeed)
{
    bRoleEnabled = portKind != 0 || model.bPort0Master;
}

void CModbusSet::Load(const structSerialPortSetting& record)
{
    const structPortFormat f = g_fDecodePortFormat(record.wFormat);
    if (f.nProtocol != PORTTYPE_MODBUS) {
        Defaults();
        return;
    }
    m_wWorking = record.wFormat;
    nBaud = g_fBaudPosition(f.nBaudCode, BaudCount());
    nStopBits = f.bTwoStopBits ? 1 : 0;
    nParity = f.nParity;
    nDataBits = f.bSevenDataBits ? 1 : 0;
    // A record with ASCII framing on a model that lacks it selects nothing, and OnOK refuses until
    // the user picks a framing.
    nFraming = f.bBit11 ? (m_model.bASCII ? 1 : -1) : 0;
    nRole = f.bBit12 ? 1 : 0;
    // List positions start at 0 and stations at 1: station 247 is position 246. A station outside
    // 1-247 selects nothing.
    nStation = record.wStation >= 1 && record.wStation <= 247 ? record.wStation - 1 : -1;
    strTimeout = std::to_string(record.dwTimeout);
    strRetries = std::to_string(record.wRetries);
}

void CModbusSet::Defaults()
{
    m_wWorking = m_nPortKind == 0 && m_model.bFixedPort0 ? k_wFixedPort0 : k_wDefault;
    const structPortFormat f = g_fDecodePortFormat(m_wWorking);
    nBaud = g_fBaudPosition(f.nBaudCode, BaudCount());
    nStopBits = f.bTwoStopBits ? 1 : 0;
    nParity = f.nParity;
    nDataBits = 0;
    nFraming = 0;
    nRole = 0;
    nStation = 0;
    strTimeout = "1000";
    strRetries = "0";
}

void CModbusSet::OnFramingChanged()
{
    if (nFraming == 0)
        nDataBits = 0;
    else if (nFraming == 1)
        nDataBits = 1;
}

void CModbusSet::OnParityChanged()
{
    nStopBits = nParity == PARITY_NONE ? 1 : 0;
}

void CModbusSet::OnRoleChanged()
{
    strTimeout = "1000";
    strRetries = "0";
}

std::optional<structPageError> CModbusSet::OnOK(structSerialPortSetting& record) const
{
    // With one framing on offer only position 0 passes; this also catches the -1 that Load can
    // set.
    if (nFraming < 0 || nFraming >= FramingCount())
        return structPageError{63112, {}, FIELD_FRAMING};
    structPortFormat f;
    f.nBaudCode = g_fBaudCodeOfPosition(nBaud);
    f.bTwoStopBits = nStopBits == 1;
    f.nParity = nParity < 0 ? PARITY_NONE : nParity;
    f.bSevenDataBits = nDataBits == 1;
    f.bBit11 = nFraming == 1;
    f.bBit12 = nRole == 1;
    f.nProtocol = PORTTYPE_MODBUS;
    long timeout = 0, retries = 0;
    if (auto refused = g_fCheckRange(strTimeout, 50, 65535, FIELD_TIMEOUT, timeout))
        return refused;
    // Every port's retries are checked: the record keeps them in one word.
    if (auto refused = g_fCheckRange(strRetries, 0, 100, FIELD_RETRIES, retries))
        return refused;
    // A fixed port 0 gets its constant word whatever the lists show; time-out, retries and station
    // still come from the controls.
    record.wFormat = m_nPortKind == 0 && m_model.bFixedPort0 ? k_wFixedPort0 : g_fEncodePortFormat(f);
    record.dwTimeout = static_cast<uint32_t>(timeout);
    record.wRetries = static_cast<uint16_t>(retries);
    record.wStation = static_cast<uint16_t>(nStation + 1);
    return std::nullopt;
}
