#pragma once
// The requests and replies of one Modbus exchange, and the decoders with
// which the command objects turn replies into their records. The buffer
// owns every frame; it is used on the worker thread only.
//
// The payload of a long-read reply is its data after the sub-code and the
// sequence byte. In the replies of private requests the data after the
// echoed sub-command holds the record.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "CommRecords.h"
#include "ModbusFrame.h"

class CMonitElemBuffer;
class CSoftAddrMap;
class CModbusProtocol;

class CModbusBuffer {
public:
    CModbusBuffer() = default;
    virtual ~CModbusBuffer();
    CModbusBuffer(const CModbusBuffer&) = delete;
    CModbusBuffer& operator=(const CModbusBuffer&) = delete;

    void AddRequest(structModbusFrame frame);
    void AddRequest(std::unique_ptr<structModbusFrame> frame); // a null entry stays in the queue
    void ClearRequests();
    size_t GetRequestCount() const { return m_requests.size(); }
    const std::deque<std::unique_ptr<structModbusFrame>>& Requests() const { return m_requests; }

    void AddReply(std::unique_ptr<structModbusFrame> frame); // null is ignored
    void AddReply(structModbusFrame frame);
    bool HasReplies() const { return !m_replies.empty(); }
    void ClearReplies();
    const std::deque<std::unique_ptr<structModbusFrame>>& Replies() const { return m_replies; }

    // The payloads of every reply in order, written to the file (created or
    // emptied). 1 written with replies, 0 no reply (an empty file is
    // written), -1 the file could not be written.
    int WriteRepliesToFile(const std::string& path) const;

    // Decoders: 1 on success, 0 without a usable reply.
    int GetPLCTime(structPLCTime* time) const;
    int GetPLCState(int32_t* state) const;
    int GetPLCInfo(structPLCInfo* info) const;
    int GetMDIInfo(structMDIInfo* info) const;
    // carried: the words the reply holds (its byte count ÷ 2).
    int GetRegisters(std::vector<uint16_t>* words, size_t* carried = nullptr) const;
    int GetProgramCheck(structProgramCheck* record) const;
    int GetSeriesWords(std::vector<uint16_t>* words, uint16_t* count = nullptr) const;
    int ReadWatchValues(CMonitElemBuffer* buffer, const CModbusProtocol& master) const;
    int ReadForceTable(CSoftAddrMap* map, const CModbusProtocol& master) const;

    // The entries of the watch and force-table replies: the payloads of the
    // replies with the bit sub-codes (6, 8) or the word sub-codes (7, 9),
    // joined. False (after the alert) for a payload of the wrong length.
    bool ParseBitEntries(CBitElemList& out) const;
    bool ParseWordEntries(CWordElemList& out) const;

    // The payload of a long-read reply.
    static std::vector<uint8_t> Payload(const structModbusFrame& reply);

private:
    const structModbusFrame* first() const { return m_replies.empty() ? nullptr : m_replies.front().get(); }
    std::vector<uint8_t> joinedPayload(bool bits) const;

    std::deque<std::unique_ptr<structModbusFrame>> m_requests;
    std::deque<std::unique_ptr<structModbusFrame>> m_replies;
};
