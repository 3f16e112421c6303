/*
 * Carries out the element and register commands, with ExecCPP holding the frame-protocol exchange
 * and ExecModbus the Modbus one. Execute takes the result from RunBoundProtocol, posts a message
 * where the command has one, and then hands the result to CommitResult. Reads for a caller's map
 * or array first gather the answer in m_read and touch the caller's object only in the callback
 * given to CommitResult. Watch commands share a CMonitElemBuffer instead, and registration has to
 * come before the watch read, which names no elements itself. Writes, forces and releases share
 * one base class and give their maps away with the posted record.
 */
#include "ElemCmds.h"

#include <algorithm>

#include "CmdHelpers.h"
#include "CommAlert.h"
#include "ElemCmdResult.h"
#include "Frame.h"
#include "ModbusProtocol.h"
#include "ProCPP.h"
#include "ProtocolBase.h"
#include "model/StringTable.h"

using namespace cmdutil;

namespace {

// Sends the map as one element list, or as several of at most 255 elements.
int runElemWrite(CVirtualCmd& command, const CSoftAddrMap* map, const structElemWriteKind& kind, int32_t& codeSent)
{
    // A null map is an error, but an empty one succeeds with nothing sent, and codeSent then stays
    // as the caller set it.
    if (!map) return comm_result::kFailed;
    if (map->IsEmpty()) return comm_result::kSuccess;
    std::vector<const structSoftAddr*> records;
    // The whole map is checked before the first exchange, so a null record fails the command while
    // the PLC is still unchanged.
    for (const auto& [key, record] : *map) {
        if (!record) return comm_result::kFailed;
        records.push_back(record.get());
    }
    std::vector<uint8_t> data;
    // One element has its own pair of codes: a write sends 128 or 89 here, but 124 or 85 for
    // several.
    if (records.size() == 1) {
        codeSent = PickCode(kind.nOneV1, kind.nOneV2);
        CProtocolBase::BuildElemList(records, kind.bWithValues, data);
        int exchanged = Exchange(command, codeSent, &data, 2);
        // The reply frames are taken but not looked at; the result of a write rests on the
        // exchange alone.
        TakeReplies(command);
        return CVirtualCmd::MapCPPResult(exchanged);
    }
    codeSent = PickCode(kind.nManyV1, kind.nManyV2);
    // 600 elements go as lists of 255, 255 and 90. With 256 the last list holds one element and
    // still uses the code for several, since the code is chosen once for the whole map.
    for (size_t from = 0; from < records.size(); from += CProtocolBase::kMaxListCount) {
        size_t to = std::min(records.size(), from + CProtocolBase::kMaxListCount);
        std::vector<const structSoftAddr*> chunk(records.begin() + static_cast<std::ptrdiff_t>(from),
                                                 records.begin() + static_cast<std::ptrdiff_t>(to));
        CProtocolBase::BuildElemList(chunk, kind.bWithValues, data);
        int exchanged = Exchange(command, codeSent, &data, 3);
        TakeReplies(command);
        int result = CVirtualCmd::MapCPPResult(exchanged);
        // The first failure ends the command. Lists sent before it are not taken back, so a failed
        // result can mean that part of the map was written.
        if (result != comm_result::kSuccess) return result;
    }
    return comm_result::kSuccess;
}

// The Modbus form of a write, force or release: the bit elements and the
// word elements go as entry lists. An element without a Modbus address
// fails the whole command before anything is sent, so that no part of the
// map is changed while the caller is told of success.
struct structModbusElemWrite {
    uint8_t nBitFunction, nWordFunction;
    uint8_t nBitSub, nWordSub; // 0: no sub-command byte
    bool bWithValues;
    // Handed to Transact to say how the replies are checked.
    int nCheck;
};

int runModbusElemWrite(CVirtualCmd& command, const CSoftAddrMap* map, const structModbusElemWrite& how)
{
    CModbusProtocol* master = command.GetModbus();
    if (!master) return comm_result::kFailed;
    CWordElemList words;
    CBitElemList bits;
    size_t skipped = 0;
    // Passing the skipped count is what makes this strict: a single element without an address
    // ends the command here, before a request is added.
    if (!master->SplitElemMap(map, words, bits, &skipped) || skipped > 0) return comm_result::kFailed;
    // Bit and word requests are both added first, and one Transact then runs them and gives a
    // single result for the two lists.
    master->AddBitRequests(&bits, how.nBitFunction, how.nBitSub, how.bWithValues);
    master->AddWordRequests(&words, how.nWordFunction, how.nWordSub, how.bWithValues);
    return CVirtualCmd::MapModbusResult(master->Transact(how.nCheck, 0));
}

// Posts the result record with both maps; the receiver owns them from then on.
void deliverElemWrite(CVirtualCmd& command, int result, const structElemWriteKind& kind, int32_t codeSent,
                      std::unique_ptr<CSoftAddrMap>& elements, std::unique_ptr<CSoftAddrMap>& second,
                      platform::TargetId window)
{
    // The release calls leave the command without maps, so nothing may use Elements() after this
    // and the command cannot be run again with the same data. The record is built for failed
    // results too, which lets the receiver free the maps in either case.
    auto* record = new structElemCmdResult{g_fLoadString(kind.nTextId), result, codeSent, elements.release()};
    CSoftAddrMap* secondMap = second.release();
    CVirtualCmd::PostOwned(window, comm_msg::kElemCmdResult, reinterpret_cast<platform::WPARAM>(secondMap),
                           reinterpret_cast<platform::LPARAM>(record), [record, secondMap] {
                               // The same clean-up that the receiver would do; it must free all
                               // three objects, because no unique_ptr holds them any more.
                               g_fFreeElemCmdResult(record, secondMap);
                           });
    command.CommitResult(result);
}

} // namespace

// --- watch registration ---

CCmdWriteWatchElem::CCmdWriteWatchElem(std::shared_ptr<CMonitElemBuffer> buffer, uint8_t unit, EnumProgType kind,
                                       platform::TargetId window, EnumExecuteMode mode, EnumCommandLevel level)
    : CVirtualCmd(mode, level), m_pBuffer(std::move(buffer)), m_nUnit(unit), m_nKind(kind), m_window(window)
{
}

int CCmdWriteWatchElem::Execute()
{
    int result = RunBoundProtocol();
    // 72 tells the window which command the result belongs to. It stays 72 even when PickCode
    // chose 48 as the code for the frame. The message is posted before the result is committed.
    PostResult(m_window, comm_msg::kWatchResult, static_cast<platform::WPARAM>(result), 72);
    CommitResult(result);
    return result;
}

int CCmdWriteWatchElem::ExecCPP()
{
    if (!m_pBuffer) return comm_result::kFailed;
    CSoftAddrMap list;
    m_pBuffer->ReadMonitBuf(&list);
    // With nothing to watch no frame is sent, so an empty buffer does not clear a list registered
    // earlier.
    if (list.IsEmpty()) return comm_result::kSuccess;
    std::vector<uint8_t> names;
    // A registration replaces the PLC's list, so it cannot be cut into parts.
    if (!CProtocolBase::BuildElemList(list, false, names)) return comm_result::kFailed;
    // Program kind (a data file counts as a main program), unit number, then the list.
    std::vector<uint8_t> data(2 + names.size());
    data[0] = static_cast<uint8_t>(m_nKind == k_nProgNone ? 0 : m_nKind);
    data[1] = m_nUnit;
    std::copy(names.begin(), names.end(), data.begin() + 2);
    // The list goes in one exchange with the two leading bytes in front of it: names of 20 bytes
    // make 22 bytes of data.
    int exchanged = Exchange(*this, PickCode(72, 48), &data, 3);
    TakeReplies(*this);
    return MapCPPResult(exchanged);
}

int CCmdWriteWatchElem::ExecModbus()
{
    CModbusProtocol* master = GetModbus();
    if (!master || !m_pBuffer) return comm_result::kFailed;
    CSoftAddrMap list;
    m_pBuffer->ReadMonitBuf(&list);
    if (list.IsEmpty()) return comm_result::kSuccess;
    // Elements without a Modbus address are not registered; they show no value.
    CWordElemList words;
    CBitElemList bits;
    if (!master->SplitElemMap(&list, words, bits)) return comm_result::kFailed;
    uint8_t function = LongWriteFunction();
    // Bits are registered with 6 and words with 7. CCmdReadWatchElemValue reads with the same two
    // numbers, so the two commands must be changed together.
    master->AddWatchBitRequests(&bits, function, 6, m_nUnit);
    master->AddWatchWordRequests(&words, function, 7, m_nUnit);
    return MapModbusResult(master->Transact(CModbusProtocol::CHECK_SEQUENCE, 0));
}

// --- watch read ---

CCmdReadWatchElemValue::CCmdReadWatchElemValue(std::shared_ptr<CMonitElemBuffer> buffer, platform::TargetId window,
                                               EnumExecuteMode mode, EnumCommandLevel level)
    : CVirtualCmd(mode, level), m_pBuffer(std::move(buffer)), m_window(window)
{
}

int CCmdReadWatchElemValue::Execute()
{
    int result = RunBoundProtocol();
    // Success is not posted, because the new values are already in the shared buffer; 73 marks the
    // failure as coming from the watch read and not from the registration, which uses 72.
    if (result != comm_result::kSuccess)
        PostResult(m_window, comm_msg::kWatchResult, static_cast<platform::WPARAM>(result), 73);
    CommitResult(result);
    return result;
}

int CCmdReadWatchElemValue::ExecCPP()
{
    if (!m_pBuffer) return comm_result::kFailed;
    int exchanged = Exchange(*this, PickCode(73, 49), nullptr, 3);
    auto frames = TakeReplies(*this);
    // A failed exchange returns before the buffer is written, so the values of the last good read
    // stay there.
    if (exchanged != procpp::kSuccess) return MapCPPResult(exchanged);
    CSoftAddrMap values;
    int read = CProtocolBase::ReadElemRecords(frames, values, true);
    // The records read before a damaged one still count.
    if (!m_pBuffer->WriteMonitBuf(&values, 1)) return comm_result::kFailed;
    return read;
}

int CCmdReadWatchElemValue::ExecModbus()
{
    CModbusProtocol* master = GetModbus();
    CModbusBuffer* buffer = GetModbusBuffer();
    if (!master || !buffer || !m_pBuffer) return comm_result::kFailed;
    uint8_t function = LongReadFunction();
    int read = master->TransactData(CModbusProtocol::CHECK_SEQUENCE, function, 6);
    // The second read runs only when the first one succeeded, so the mapped result is that of the
    // first failure. The buffer is filled only after both have answered.
    if (read == modbus::kOk) read = master->TransactData(CModbusProtocol::CHECK_SEQUENCE, function, 7);
    int result = MapModbusResult(read);
    if (result == comm_result::kSuccess && !buffer->ReadWatchValues(m_pBuffer.get(), *master))
        result = comm_result::kFailed;
    // Cleared on success and failure alike, so that replies left from this read are not taken for
    // the answer to a later command.
    buffer->ClearReplies();
    return result;
}

// --- writes, forces, releases ---

const structElemWriteKind CCmdWriteElemValue::kKind{63183, true, 128, 89, 124, 85};
// The values are the text id, the values flag, the codes for one element and the codes for
// several. Forcing one element thus sends 125 or 86, and forcing three sends 121 or 82.
const structElemWriteKind CCmdForce::kKind{62346, true, 125, 86, 121, 82};
// The flag is false because a release names its elements without giving them values.
const structElemWriteKind CCmdUnforce::kKind{63182, false, 126, 87, 122, 83};

// Only a reference to the kind is kept, so it must outlive the command; the static kKind members
// do. Both maps are moved in and belong to the command until Execute posts them.
CElemWriteCmd::CElemWriteCmd(const structElemWriteKind& kind, std::unique_ptr<CSoftAddrMap> elements,
                             platform::TargetId window, std::unique_ptr<CSoftAddrMap> second, EnumExecuteMode mode,
                             EnumCommandLevel level)
    : CVirtualCmd(mode, level), m_kind(kind), m_pElements(std::move(elements)), m_pSecond(std::move(second)),
      m_window(window)
{
}

int CElemWriteCmd::Execute()
{
    int result = RunBoundProtocol();
    // The code is set only by the frame-protocol path, so after a Modbus run the record carries 0.
    deliverElemWrite(*this, result, m_kind, m_nCodeSent, m_pElements, m_pSecond, m_window);
    return result;
}

int CElemWriteCmd::ExecCPP()
{
    return runElemWrite(*this, m_pElements.get(), m_kind, m_nCodeSent);
}

int CCmdWriteElemValue::ExecModbus()
{
    // Bits go with function 102 and words with 103. The two zeros leave out the sub-command byte,
    // which is why the check is made on the function.
    return runModbusElemWrite(*this, Elements(), structModbusElemWrite{102, 103, 0, 0, true, CModbusProtocol::CHECK_FUNCTION});
}

int CCmdForce::ExecModbus()
{
    // Bits and words both use the private function, so each gets a sub-command from its own
    // PickModbus call, and the check is made on the sub-command instead of the function.
    return runModbusElemWrite(*this, Elements(), structModbusElemWrite{modbus::kPrivateFunction, modbus::kPrivateFunction, PickModbus(5, 37, 153), PickModbus(6, 38, 153), true, CModbusProtocol::CHECK_SUBCOMMAND});
}

int CCmdUnforce::ExecModbus()
{
    // Same form as the force, with other sub-commands and without values.
    return runModbusElemWrite(*this, Elements(), structModbusElemWrite{modbus::kPrivateFunction, modbus::kPrivateFunction, PickModbus(7, 39, 153), PickModbus(8, 40, 153), false, CModbusProtocol::CHECK_SUBCOMMAND});
}

// --- force table ---

CCmdReadForceTable::CCmdReadForceTable(CSoftAddrMap* map, EnumExecuteMode mode, EnumCommandLevel level)
    : CVirtualCmd(mode, level), m_pMap(map)
{
}

int CCmdReadForceTable::Execute()
{
    int result = RunBoundProtocol();
    // The callback does not test the result, so records read before a damaged one are added as
    // well. Elements already in the caller's map are not removed first.
    CommitResult(result, [&] {
        if (!m_pMap) return;
        for (const auto& [key, record] : m_read)
            if (record) m_pMap->AddElem(*record);
    });
    return result;
}

int CCmdReadForceTable::ExecCPP()
{
    if (!m_pMap) return comm_result::kFailed;
    int exchanged = Exchange(*this, PickCode(76, 37), nullptr, 3);
    auto frames = TakeReplies(*this);
    if (exchanged != procpp::kSuccess) return MapCPPResult(exchanged);
    return CProtocolBase::ReadElemRecords(frames, m_read, true);
}

int CCmdReadForceTable::ExecModbus()
{
    CModbusProtocol* master = GetModbus();
    CModbusBuffer* buffer = GetModbusBuffer();
    if (!master || !buffer || !m_pMap) return comm_result::kFailed;
    uint8_t function = LongReadFunction();
    int read = master->TransactData(CModbusProtocol::CHECK_SEQUENCE, function, 8);
    // As in the watch read, the second part is asked for only after the first succeeded, and
    // m_read is filled from both together.
    if (read == modbus::kOk) read = master->TransactData(CModbusProtocol::CHECK_SEQUENCE, function, 9);
    int result = MapModbusResult(read);
    if (result == comm_result::kSuccess && !buffer->ReadForceTable(&m_read, *master)) result = comm_result::kFailed;
    buffer->ClearReplies();
    return result;
}

// --- element read ---

CCmdReadElemValue::CCmdReadElemValue(CSoftAddrMap* map, platform::TargetId window, EnumExecuteMode mode,
                                     EnumCommandLevel level)
    : CVirtualCmd(mode, level), m_pMap(map), m_window(window)
{
    // ExecCPP builds its list from this copy, so changes the caller makes to the map after the
    // call do not alter the request.
    if (map) m_request = *map;
}

int CCmdReadElemValue::Execute()
{
    int result = RunBoundProtocol();
    CommitResult(result, [&] {
        if (!m_pMap) return;
        // Existing records take the values; records the map does not hold are passed over.
        for (const auto& [key, record] : m_read)
            if (structSoftAddr* mine = m_pMap->Lookup(key); mine && record) {
                // Only the value and the valid mark change. An element that the PLC did not answer
                // keeps its old value and its old mark.
                mine->strValue = record->strValue;
                mine->nValid = 1;
            }
    });
    return result;
}

int CCmdReadElemValue::ExecCPP()
{
    if (!m_pMap) return comm_result::kFailed;
    if (m_request.IsEmpty()) return comm_result::kSuccess;
    std::vector<uint8_t> data;
    // Unlike a write, this list is not cut into parts: one that does not fit fails before anything
    // is sent.
    if (!CProtocolBase::BuildElemList(m_request, false, data) || data.size() > frame::kMaxData)
        return comm_result::kFailed; // the list must fit in one frame
    int exchanged = Exchange(*this, PickCode(123, 84), &data, 2);
    auto frames = TakeReplies(*this);
    if (exchanged != procpp::kSuccess) return MapCPPResult(exchanged);
    return CProtocolBase::ReadElemRecords(frames, m_read, true);
}

int CCmdReadElemValue::ExecModbus()
{
    return comm_result::kFailed; // the element read has no Modbus form
}

// --- run of words ---

CCmdReadSeriesWordElem::CCmdReadSeriesWordElem(std::string start, uint16_t* count, std::vector<uint16_t>* words,
                                               EnumExecuteMode mode, EnumCommandLevel level)
    : CVirtualCmd(mode, level),
      m_strStart(std::move(start)),
      m_pCount(count),
      m_wCount(count ? *count : 0),
      m_pWords(words),
      m_nRoom(words ? words->size() : 0)
{
}

int CCmdReadSeriesWordElem::Execute()
{
    int result = RunBoundProtocol();
    CommitResult(result, [&] {
        if (!m_pWords) return;
        for (size_t i = 0; i < m_read.size() && i < m_pWords->size(); ++i) (*m_pWords)[i] = m_read[i];
        // The count is both input and output: the constructor reads the number of words wanted,
        // and this stores the number received. After a failure it keeps the wanted number,
        // although words read before the failure may already have been copied into the array.
        if (result == comm_result::kSuccess && m_pCount) *m_pCount = static_cast<uint16_t>(m_read.size());
    });
    return result;
}

int CCmdReadSeriesWordElem::ExecCPP()
{
    if (!m_pWords) return comm_result::kFailed;
    m_nNameSize = CProtocolBase::NameSize(m_strStart);
    std::vector<uint8_t> data;
    // The request is the word count followed by the encoded name of the start element.
    PutBig16(data, m_wCount);
    CProtocolBase::EncodeName(m_strStart, softaddr::kWord, data);
    int exchanged = Exchange(*this, PickCode(70, 71), &data, 4);
    auto frames = TakeReplies(*this);
    if (exchanged != procpp::kSuccess) return MapCPPResult(exchanged);
    // A good exchange without reply frames counts as a run of no words, and the caller's count
    // becomes 0.
    if (frames.empty()) return comm_result::kSuccess;
    std::vector<uint8_t> joined;
    // The frames are joined before reading, so a word whose two bytes fall into different frames
    // is still read whole.
    for (const auto& f : frames) joined.insert(joined.end(), f.begin(), f.end());
    auto malformed = [] {
        g_fCommAlert(comm_alert::kSeriousError);
        return comm_result::kFailed;
    };
    if (joined.size() < 2 + m_nNameSize) return malformed();
    m_wReplyCount = Big16(joined, 0);
    // The words follow the count and the name. With a name of 4 bytes the first word is at 6, and
    // three words need 12 bytes in all.
    size_t at = 2 + m_nNameSize;
    for (size_t i = 0; i < m_wReplyCount; ++i, at += 2) {
        // The reply's own count drives the loop, so each word is checked against the caller's room
        // and the bytes received. Too many words is an error, not a shortened answer.
        if (i >= m_nRoom || at + 2 > joined.size()) return malformed();
        m_read.push_back(Big16(joined, at));
    }
    return comm_result::kSuccess;
}

int CCmdReadSeriesWordElem::ExecModbus()
{
    CModbusProtocol* master = GetModbus();
    CModbusBuffer* buffer = GetModbusBuffer();
    if (!master || !buffer || !m_pWords) return comm_result::kFailed;
    int read = master->ReadSeries(CModbusProtocol::CHECK_SEQUENCE, LongReadFunction(), 70, m_strStart, m_wCount);
    int result = MapModbusResult(read);
    if (result == comm_result::kSuccess && buffer->HasReplies()) {
        std::vector<uint16_t> words(m_nRoom);
        uint16_t count = 0;
        // The temporary array has the caller's room, and this copy relies on count staying within
        // it.
        if (buffer->GetSeriesWords(&words, &count)) m_read.assign(words.begin(), words.begin() + count);
        else result = comm_result::kFailed;
    }
    buffer->ClearReplies();
    return result;
}

// --- registers (Modbus only) ---

CCmdMultiWordRd::CCmdMultiWordRd(std::string start, uint16_t count, std::vector<uint16_t>* words, EnumExecuteMode mode,
                                 EnumCommandLevel level)
    : CVirtualCmd(mode, level),
      m_strStart(std::move(start)),
      m_wCount(count),
      m_pWords(words),
      m_nRoom(words ? words->size() : 0)
{
}

int CCmdMultiWordRd::Execute()
{
    int result = RunBoundProtocol();
    CommitResult(result, [&] {
        // Nothing is copied after a failure, so the caller's array keeps its contents, unlike in
        // the series read.
        if (result != comm_result::kSuccess || !m_pWords) return;
        for (size_t i = 0; i < m_read.size() && i < m_pWords->size(); ++i) (*m_pWords)[i] = m_read[i];
    });
    return result;
}

int CCmdMultiWordRd::ExecCPP()
{
    return comm_result::kFailed; // registers belong to Modbus
}

int CCmdMultiWordRd::ExecModbus()
{
    CModbusProtocol* master = GetModbus();
    CModbusBuffer* buffer = GetModbusBuffer();
    if (!master || !buffer || !m_pWords) return comm_result::kFailed;
    int result = MapModbusResult(master->ReadHoldingRegisters(m_strStart, m_wCount));
    if (result == comm_result::kSuccess) {
        // The room limits what is kept, not what is asked for: with 10 registers wanted and room
        // for 4, the reply must carry 10 and the first 4 are stored.
        m_read.assign(std::min<size_t>(m_wCount, m_nRoom), 0);
        // A reply with fewer words than asked for is no answer to the request.
        size_t carried = 0;
        if (!buffer->GetRegisters(&m_read, &carried) || carried < m_wCount) result = comm_result::kFailed;
    }
    buffer->ClearReplies();
    return result;
}

CCmdMultiWordWrt::CCmdMultiWordWrt(std::string start, uint16_t count, std::vector<uint16_t>* words,
                                   EnumExecuteMode mode, EnumCommandLevel level)
    : CVirtualCmd(mode, level), m_strStart(std::move(start)), m_wCount(count)
{
    // The words are copied now, so the caller may change the array afterwards. With a count of 8
    // and an array of 5 only 5 are copied, and ExecModbus then refuses the command before sending;
    // a null array with a count above 0 ends the same way.
    if (words) m_words.assign(words->begin(), words->begin() + std::min<size_t>(count, words->size()));
}

int CCmdMultiWordWrt::Execute()
{
    int result = RunBoundProtocol();
    CommitResult(result);
    return result;
}

int CCmdMultiWordWrt::ExecCPP()
{
    return comm_result::kFailed; // registers belong to Modbus
}

int CCmdMultiWordWrt::ExecModbus()
{
    CModbusProtocol* master = GetModbus();
    if (!master) return comm_result::kFailed;
    // The caller's array must hold the words it counts.
    if (m_words.size() < m_wCount) return comm_result::kFailed;
    return MapModbusResult(master->WriteMultipleRegisters(m_strStart, m_wCount, &m_words));
}
