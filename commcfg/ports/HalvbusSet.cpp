/*
 * Converts a QXbus record to dialog state and back, and checks the station limits. The constructor
 * shows the record or, if its high format byte does not carry the QXbus flags, a default set; the
 * record is written in OnOK after the checks. Shared words get their own use here: wStart carries
 * the mode code, wEnd the delay and wCharTimeout the largest station count.
 */
#include "commcfg/ports/HalvbusSet.h"

#include "commcfg/ports/PortFormat.h"
#include "commcfg/ports/RangeCheck.h"

namespace {

constexpr uint8_t k_byQXbusFlags = 0x60;
constexpr int k_singleCodes[10] = {1, 2, 3, 4, 5, 14, 15, 16, 17, 18};

bool IsQXbusFlagByte(uint8_t flags)
{
    // Only the top three bits count and they must be 011: 0x60 to 0x7F pass, while 0x24 leaves
    // 0x20 and fails.
    return (flags & 0xE0) == k_byQXbusFlags;
}

} // namespace

CHalvbusSet::CHalvbusSet(structSerialPortSetting& record) : m_record(record)
{
    if (!IsQXbusFlagByte(static_cast<uint8_t>(record.wFormat >> 8)))
        Defaults();
    else
        Show(record);
}

// The order must match k_singleCodes and the offsets in ModeCode, since a selection comes back as
// a position.
std::vector<std::string> CHalvbusSet::ModeList(int layer)
{
    std::vector<std::string> list;
    if (layer == LAYER_SINGLE) {
        for (int code : k_singleCodes)
            list.push_back(code == 16 ? "16(温控器)" : std::to_string(code));
    } else {
        for (int code = 0; code < 4; ++code)
            list.push_back(std::to_string(code + (layer == LAYER_0 ? 6 : 10)));
    }
    return list;
}

// The largest station count of a mode. An unknown code gives 0, so at station 0 OnOK refuses every
// count, which must be at least 1.
int CHalvbusSet::ModeLimit(int code)
{
    switch (code) {
    case 1: case 14: return 32;
    case 2: case 15: case 6: case 10: return 16;
    case 3: case 16: case 7: case 11: return 8;
    case 4: case 17: case 8: case 12: return 4;
    case 5: case 18: case 9: case 13: return 2;
    default: return 0;
    }
}

// Each layer remembers its own entry and the current layer's one decides: LAYER_1 with entry 2
// gives 12. A layer or entry out of range gives 0.
int CHalvbusSet::ModeCode() const
{
    if (nLayer < LAYER_SINGLE || nLayer > LAYER_1)
        return 0;
    const int entry = nModeEntry[nLayer];
    if (nLayer == LAYER_SINGLE)
        return entry >= 0 && entry < 10 ? k_singleCodes[entry] : 0;
    if (entry < 0 || entry > 3)
        return 0;
    return entry + (nLayer == LAYER_0 ? 6 : 10);
}

void CHalvbusSet::Show(const structSerialPortSetting& record)
{
    m_byFlags = static_cast<uint8_t>(record.wFormat >> 8);
    const structPortFormat f = g_fDecodePortFormat(record.wFormat);
    nBaud = g_fBaudPosition(f.nBaudCode);
    nParity = f.nParity;
    // Without parity two stop bits are shown whatever the record says. That keeps a character at
    // 11 bits: start, 8 data and 2 stop, as against start, 8 data, parity and 1 stop.
    nStopBits = f.nParity == PARITY_NONE ? 1 : f.bTwoStopBits ? 1 : 0;
    nDataBits = 0;
    nStation = record.wStation <= 31 ? record.wStation : -1;
    strRetries = std::to_string(record.wRetries);
    strDelay = std::to_string(record.wEnd);
    strMaxStations = std::to_string(record.wCharTimeout);
    // Every list starts on its first entry; the stored code chooses its own.
    nModeEntry[0] = nModeEntry[1] = nModeEntry[2] = 0;
    const int code = record.wStart;
    // A code outside 1-18 matches no branch and so shows as the first single-layer entry, code 1.
    nLayer = LAYER_SINGLE;
    if (code >= 1 && code <= 5) {
        nModeEntry[LAYER_SINGLE] = code - 1;
    } else if (code >= 6 && code <= 9) {
        nLayer = LAYER_0;
        nModeEntry[LAYER_0] = code - 6;
    } else if (code >= 10 && code <= 13) {
        nLayer = LAYER_1;
        nModeEntry[LAYER_1] = code - 10;
    } else if (code >= 14 && code <= 18) {
        // Codes 14-18 follow 1-5 in the list, so 14 becomes entry 5 and 18 becomes entry 9.
        nModeEntry[LAYER_SINGLE] = code - 9;
    }
}

void CHalvbusSet::Defaults()
{
    // A temporary record supplies the values; m_record lends only its tag and stays unchanged.
    structSerialPortSetting defaults(m_record.wTag, PORTTYPE_QXBUS);
    Show(defaults);
}

void CHalvbusSet::OnParityChanged()
{
    nStopBits = nParity == PARITY_NONE ? 1 : 0;
}

std::optional<structPageError> CHalvbusSet::OnOK()
{
    const int code = ModeCode();
    // Starting from the stored values means that a text not taken at another station, such as
    // 70000, leaves the stored number in place.
    long maxStations = m_record.wCharTimeout, delay = m_record.wEnd, retries = m_record.wRetries;
    if (nStation == 0) {
        const std::optional<long> count = g_fPageNumber(strMaxStations);
        if (!count || *count < 1)
            return structPageError{63221, {}, FIELD_MAXSTATIONS};
        // Code 3 allows 8 stations, so a count of 9 is refused with the pair 3 and 8 for the
        // message.
        if (*count > ModeLimit(code))
            return structPageError{62872, {code, ModeLimit(code)}, FIELD_MAXSTATIONS};
        maxStations = *count;
        if (auto refused = g_fCheckRange(strDelay, 0, 2500, FIELD_DELAY, delay))
            return refused;
        if (auto refused = g_fCheckRange(strRetries, 0, 100, FIELD_RETRIES, retries))
            return refused;
    } else {
        // The disabled fields keep what they showed; only numbers a word holds are taken.
        auto shown = [](const std::string& text, long& value) {
            const std::optional<long> number = g_fPageNumber(text);
            if (number && *number >= 0 && *number <= 0xFFFF)
                value = *number;
        };
        shown(strMaxStations, maxStations);
        shown(strDelay, delay);
        shown(strRetries, retries);
    }
    structPortFormat f;
    f.nBaudCode = g_fBaudCodeOfPosition(nBaud);
    f.nParity = nParity < 0 ? PARITY_NONE : nParity;
    f.bTwoStopBits = nStopBits == 1;
    f.bSevenDataBits = nDataBits == 1;
    const uint8_t line = static_cast<uint8_t>(g_fEncodePortFormat(f) & 0x7F);
    const uint8_t flags = static_cast<uint8_t>(m_byFlags & 0xE0);
    m_record.wFormat = static_cast<uint16_t>((flags << 8) | line);
    if (nStation >= 0) // a stored station off the list stays
        m_record.wStation = static_cast<uint16_t>(nStation);
    m_record.wRetries = static_cast<uint16_t>(retries);
    m_record.wStart = static_cast<uint16_t>(code);
    m_record.wEnd = static_cast<uint16_t>(delay);
    m_record.wCharTimeout = static_cast<uint16_t>(maxStations);
    return std::nullopt;
}
