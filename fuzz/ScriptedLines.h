// Lines to a PLC that answers from a script, in the process and without
// waiting, for the harness of the commands' replies. The script is a list of
// answers, each [kind byte][length byte][length bytes], taken in order
// whenever the PC awaits an answer:
//   frame line:  kind % 4 = 0 a data frame of the request's command,
//                1 a data frame to be dropped (command 255), 2 a status
//                (end, other end, error or cancel by kind / 4 % 4), 3 raw bytes;
//                the sequence numbers are the ones the PC expects; once the
//                script is out the PLC ends the reply.
//   Modbus line: kind % 4 = 0 station, function, kind / 4 % 4 bytes of the
//                request's data echoed, the bytes, the CRC; 1 an exception
//                (the first byte its code); 2 station and the bytes with the
//                CRC; 3 raw bytes; once the script is out the slave is silent.
#pragma once

#include "comm/Frame.h"
#include "comm/MSerial.h"
#include "comm/ModbusCrc.h"
#include "comm/ProCPP.h"
#include "comm/Serial.h"

#include <cstring>
#include <deque>
#include <string_view>
#include <vector>

struct structScriptedAnswer {
    uint8_t nKind = 0;
    std::vector<uint8_t> bytes;
};

// The answers of an input, in order.
class CAnswerScript {
public:
    explicit CAnswerScript(std::string_view input)
    {
        size_t at = 0;
        while (at + 2 <= input.size()) {
            structScriptedAnswer answer;
            answer.nKind = static_cast<uint8_t>(input[at]);
            const size_t length = std::min<size_t>(static_cast<uint8_t>(input[at + 1]), input.size() - at - 2);
            answer.bytes.assign(input.begin() + static_cast<long>(at + 2),
                                input.begin() + static_cast<long>(at + 2 + length));
            m_answers.push_back(std::move(answer));
            at += 2 + length;
        }
    }
    bool Next(structScriptedAnswer& answer)
    {
        if (m_answers.empty())
            return false;
        answer = std::move(m_answers.front());
        m_answers.pop_front();
        return true;
    }

private:
    std::deque<structScriptedAnswer> m_answers;
};

// Bytes the PC has not read yet.
class CPendingBytes {
public:
    size_t Count() const { return m_bytes.size(); }
    size_t Take(uint8_t* out, size_t count)
    {
        const size_t n = std::min(count, m_bytes.size());
        std::copy(m_bytes.begin(), m_bytes.begin() + static_cast<long>(n), out);
        m_bytes.erase(m_bytes.begin(), m_bytes.begin() + static_cast<long>(n));
        return n;
    }
    void Add(const std::vector<uint8_t>& bytes) { m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end()); }
    void Clear() { m_bytes.clear(); }

private:
    std::deque<uint8_t> m_bytes;
};

// The PLC of the frame protocol.
class CScriptedFrameLine : public CSerial {
public:
    explicit CScriptedFrameLine(CAnswerScript& script) : m_script(script) {}
    int Open() override { return 1; }
    int Close() override { return 1; }
    int IsOpen() override { return 1; }
    int Init(const structSerialInfo*) override { return 1; }
    void WaitForInput(int) override {}
    void Purge() override { m_out.Clear(); }
    size_t Read(uint8_t* buffer, size_t count) override { return m_out.Take(buffer, count); }
    size_t BytesWaiting() override
    {
        if (m_out.Count() == 0 && m_bReplying && m_bWantNext)
            Answer();
        return m_out.Count();
    }
    size_t Write(const uint8_t* bytes, size_t count) override
    {
        structFrame frame;
        if (!CProCPP::ParseFrame(bytes, count, frame))
            return count;
        const bool control = frame.nLen == 0 && (frame.nCmd == frame::kACK || frame.nCmd == frame::kNAK ||
                                                 frame.nCmd == frame::kCAN);
        if (control) {
            if (frame.nCmd == frame::kCAN)
                m_bReplying = false;
            if (frame.nCmd == frame::kNAK && !m_last.empty())
                m_out.Add(m_last);
            m_bWantNext = frame.nCmd == frame::kACK;
            return count;
        }
        // A request, or a frame of the PC's long data: acknowledged, and the
        // reply follows once the PC waits for it.
        Send(Control(frame::kACK, frame.nSeq));
        if (frame.nSeq == frame::kSeqSingle || frame.nSeq == frame::kSeqLong) {
            m_nCommand = frame.nCmd;
            m_bNumbered = frame.nSeq == frame::kSeqLong;
            m_nSeq = 1;
            m_bReplying = true;
        }
        m_bWantNext = true;
        return count;
    }

private:
    static std::vector<uint8_t> Build(uint8_t command, uint8_t seq, const std::vector<uint8_t>& data)
    {
        structFrame frame;
        g_fBuildFrame(std::min(data.size(), frame::kMaxData), command, seq, data.data(), frame);
        return CProCPP::SerializeFrame(frame);
    }
    static std::vector<uint8_t> Control(uint8_t code, uint8_t seq) { return Build(code, seq, {}); }
    void Send(std::vector<uint8_t> bytes)
    {
        m_out.Add(bytes);
        m_last = std::move(bytes);
    }
    void Answer()
    {
        m_bWantNext = false;
        const uint8_t seq = m_bNumbered ? m_nSeq : frame::kSeqSingle;
        structScriptedAnswer answer;
        if (!m_script.Next(answer)) {
            m_bReplying = false;
            Send(Control(frame::kEnd, seq));
            return;
        }
        switch (answer.nKind % 4) {
        case 0:
        case 1:
            Send(Build(answer.nKind % 4 ? frame::kDiscard : m_nCommand, seq, answer.bytes));
            m_nSeq = frame::NextSeq(m_nSeq);
            break;
        case 2: {
            static constexpr uint8_t k_arrStatus[] = {frame::kEnd, frame::kEndAlt, frame::kError, frame::kCAN};
            m_bReplying = false;
            Send(Control(k_arrStatus[answer.nKind / 4 % 4], seq));
            break;
        }
        default: Send(answer.bytes); break;
        }
    }

    CAnswerScript& m_script;
    CPendingBytes m_out;
    std::vector<uint8_t> m_last;
    uint8_t m_nCommand = 0;
    uint8_t m_nSeq = 1;
    bool m_bNumbered = false;
    bool m_bReplying = false;
    bool m_bWantNext = false;
};

// The slave of Modbus RTU.
class CScriptedModbusLine : public CMSerial {
public:
    explicit CScriptedModbusLine(CAnswerScript& script) : m_script(script) {}
    int Open() override { return 1; }
    int Close() override { return 1; }
    int IsOpen() override { return 1; }
    int Init(const structMSerialInfo*) override { return 1; }
    int GetTimeout() override { return 2; }
    int GetPollInterval() override { return 1; }
    int GetStation() override { return 1; }
    int GetSilenceMs() override { return 1; }
    void WaitForInput(int) override {}
    void Purge() override { m_out.Clear(); }
    size_t BytesWaiting() override { return m_out.Count(); }
    size_t Read(uint8_t* buffer, size_t count) override { return m_out.Take(buffer, count); }
    size_t ReadAll(uint8_t* buffer, size_t size) override { return m_out.Take(buffer, size); }
    size_t Write(const uint8_t* bytes, size_t count) override
    {
        structScriptedAnswer answer;
        if (count < 4 || !m_script.Next(answer))
            return count;
        std::vector<uint8_t> reply{bytes[0]};
        switch (answer.nKind % 4) {
        case 0: {
            reply.push_back(bytes[1]);
            const size_t echoed = std::min<size_t>(answer.nKind / 4 % 4, count - 4);
            reply.insert(reply.end(), bytes + 2, bytes + 2 + echoed);
            reply.insert(reply.end(), answer.bytes.begin(), answer.bytes.end());
            break;
        }
        case 1:
            reply.push_back(static_cast<uint8_t>(bytes[1] | 0x80));
            reply.push_back(answer.bytes.empty() ? 0 : answer.bytes[0]);
            break;
        case 2: reply.insert(reply.end(), answer.bytes.begin(), answer.bytes.end()); break;
        default: m_out.Add(answer.bytes); return count;
        }
        const uint16_t crc = g_fCalcModbusCRC(reply.data(), reply.size());
        reply.push_back(static_cast<uint8_t>(crc & 0xFF));
        reply.push_back(static_cast<uint8_t>(crc >> 8));
        m_out.Add(reply);
        return count;
    }

private:
    CAnswerScript& m_script;
    CPendingBytes m_out;
};
