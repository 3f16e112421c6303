/*
 * Turns the instruction map into one flat byte string and back. Writer and reader must visit the
 * fields in the same order, because nothing in the bytes marks a field; a change to one needs the
 * same change to the other and a new layout number. An instruction takes 11 bytes plus its name,
 * 14 per MODLINK line and 12 per MVLINK line, after a header of 4.
 */
#include "commcfg/modbuslink/ModbusInstMap.h"

#include "platform/ByteStream.h"

using platform::CByteReader;
using platform::CByteWriter;

namespace {

constexpr uint16_t k_wLayout = 1;

} // namespace

std::string g_fModbusInstBytes(const CMODBUSInstMap& map)
{
    CByteWriter w;
    w.PutU16(k_wLayout);
    w.PutU16(static_cast<uint16_t>(map.size()));
    for (const auto& [key, item] : map) {
        w.PutU16(key);
        w.PutU8(item.byIndex);
        w.PutU8(item.byKind);
        w.PutU16(item.wStart);
        // Cut to 255 bytes so that the length fits the single byte written before the name.
        const std::string name = item.strName.substr(0, 255);
        w.PutU8(static_cast<uint8_t>(name.size()));
        w.PutBytes(name);
        w.PutU16(static_cast<uint16_t>(item.ModLines.size()));
        for (const auto& [lineKey, line] : item.ModLines) {
            w.PutU16(lineKey);
            w.PutU16(line.wIndex);
            w.PutU16(line.wStopM);
            w.PutU8(line.byStation);
            w.PutU8(line.byFunction);
            w.PutU16(line.wStart);
            w.PutU16(line.wCount);
            w.PutU16(line.wLocalD);
        }
        w.PutU16(static_cast<uint16_t>(item.MvLines.size()));
        for (const auto& [lineKey, line] : item.MvLines) {
            w.PutU16(lineKey);
            w.PutU16(line.wLead);
            w.PutU16(line.wEnableM);
            w.PutU8(line.byStation);
            w.PutU8(line.byOperation);
            w.PutU16(line.wFrequencyD);
            w.PutU16(line.wReadWriteD);
        }
    }
    return w.Take();
}

bool g_fReadModbusInst(std::string_view bytes, CMODBUSInstMap& map)
{
    CByteReader r(bytes);
    // Another layout number is refused before anything else is interpreted.
    if (r.GetU16() != k_wLayout)
        return false;
    // Collected apart and moved into the caller's map at the very end, so each early return leaves
    // that map as it was.
    CMODBUSInstMap read;
    const uint16_t count = r.GetU16();
    // The ok() test ends the loop once the bytes run out, whatever count a damaged record claims.
    for (uint16_t i = 0; i < count && r.ok(); ++i) {
        const uint16_t key = r.GetU16();
        CMODBUSInstItem item;
        item.byIndex = r.GetU8();
        item.byKind = r.GetU8();
        item.wStart = r.GetU16();
        item.strName = std::string(r.GetBytes(r.GetU8()));
        const uint16_t mod = r.GetU16();
        for (uint16_t k = 0; k < mod && r.ok(); ++k) {
            const uint16_t lineKey = r.GetU16();
            structMODLINKLine line;
            line.wIndex = r.GetU16();
            line.wStopM = r.GetU16();
            line.byStation = r.GetU8();
            line.byFunction = r.GetU8();
            line.wStart = r.GetU16();
            line.wCount = r.GetU16();
            line.wLocalD = r.GetU16();
            // Only keys are checked against the 32 rows. Kinds, stations and codes are taken as
            // they stand, so an unknown kind such as 7 survives a round trip.
            if (lineKey >= k_nModbusInstRows)
                return false;
            item.ModLines[lineKey] = line;
        }
        const uint16_t mv = r.GetU16();
        for (uint16_t k = 0; k < mv && r.ok(); ++k) {
            const uint16_t lineKey = r.GetU16();
            structMVLINKLine line;
            line.wLead = r.GetU16();
            line.wEnableM = r.GetU16();
            line.byStation = r.GetU8();
            line.byOperation = r.GetU8();
            line.wFrequencyD = r.GetU16();
            line.wReadWriteD = r.GetU16();
            if (lineKey >= k_nModbusInstRows)
                return false;
            item.MvLines[lineKey] = line;
        }
        if (key >= k_nModbusInstRows)
            return false;
        read[key] = std::move(item);
    }
    // Both conditions are needed: the first catches a record cut short, the second one with bytes
    // after the last instruction.
    if (!r.ok() || r.Remaining() != 0)
        return false;
    map = std::move(read);
    return true;
}
