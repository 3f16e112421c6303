/*
 * Turns a free-port record into list positions, ticks and texts, and back. Load and Defaults both
 * go through Show, which also keeps the format word in m_wWorking. OnOK decodes that word again,
 * lays the controls over it and writes the record only after all four numbers pass, so one of the
 * two should have run before it.
 */
#include "commcfg/ports/FreePortSet.h"

#include "commcfg/ports/PortFormat.h"
#include "commcfg/ports/RangeCheck.h"

CFreePortSet::CFreePortSet(int portKind, bool highLowByte, bool highSpeed)
    : m_bHighLowByte(highLowByte), m_bEightBauds(portKind == 2 || highSpeed)
{
}

void CFreePortSet::Show(uint16_t format, const uint16_t values[4])
{
    m_wWorking = format;
    const structPortFormat f = g_fDecodePortFormat(format);
    nBaud = g_fBaudPosition(f.nBaudCode, BaudCount());
    nStopBits = f.bTwoStopBits ? 1 : 0;
    nParity = f.nParity;
    nDataBits = f.bSevenDataBits ? 1 : 0;
    nValidBytes = f.bBit12 ? 1 : 0;
    const bool on[4] = {f.bStartChar, f.bEndChar, f.bCharTimeout, f.bFrameTimeout};
    for (int i = 0; i < 4; ++i) {
        bCheck[i] = on[i];
        // An unticked number shows as 0 whatever the record holds, and OnOK then stores what is
        // shown: an end character 13 with its flag off comes back as 0.
        strValue[i] = std::to_string(on[i] ? values[i] : 0);
    }
}

void CFreePortSet::Load(const structSerialPortSetting& record)
{
    const uint16_t values[4] = {record.wStart, record.wEnd, record.wCharTimeout, record.wFrameTimeout};
    Show(record.wFormat, values);
}

void CFreePortSet::Defaults()
{
    const uint16_t values[4] = {0, 0, 0, 200};
    Show(0x2402, values);
}

std::optional<structPageError> CFreePortSet::OnOK(structSerialPortSetting& record) const
{
    // Starting from the working word lets format fields without a control here survive.
    structPortFormat f = g_fDecodePortFormat(m_wWorking);
    f.nBaudCode = g_fBaudCodeOfPosition(nBaud);
    f.bTwoStopBits = nStopBits == 1;
    f.nParity = nParity < 0 ? PARITY_NONE : nParity;
    f.bSevenDataBits = nDataBits == 1;
    f.bStartChar = bCheck[0];
    f.bEndChar = bCheck[1];
    f.bCharTimeout = bCheck[2];
    f.bFrameTimeout = bCheck[3];
    f.bBit11 = false;
    f.bBit12 = nValidBytes == 1;
    long values[4] = {};
    // Each limit applies whether or not its box is ticked: the number is stored either way.
    for (int i = 0; i < 4; ++i)
        if (auto refused = g_fCheckRange(strValue[i], 0, k_limits[i], k_fields[i], values[i]))
            return refused;
    // No limit exceeds 65535, so the casts below cut nothing off.
    record.wFormat = g_fEncodePortFormat(f);
    record.wStart = static_cast<uint16_t>(values[0]);
    record.wEnd = static_cast<uint16_t>(values[1]);
    record.wCharTimeout = static_cast<uint16_t>(values[2]);
    record.wFrameTimeout = static_cast<uint16_t>(values[3]);
    return std::nullopt;
}
