#include "SettingCmds.h"

#include <algorithm>
#include <cstring>

#include "CmdHelpers.h"
#include "Frame.h"
#include "ModbusProtocol.h"
#include "ProCPP.h"

using namespace cmdutil;

namespace {
constexpr size_t kEmptyText = 8; // an empty text goes as this many zero bytes

bool appendText(const std::string& text, std::vector<uint8_t>& data)
{
    std::vector<uint8_t> bytes;
    if (!WireText(text, bytes)) return false;
    if (bytes.empty()) bytes.assign(kEmptyText, 0);
    data.insert(data.end(), bytes.begin(), bytes.end());
    return true;
}

// The result of a status-only exchange of a frame-protocol-only command.
int statusExchange(CVirtualCmd& command, EnumCmd code, const std::vector<uint8_t>& data)
{
    if (command.GetProtocolKind() != PROTOCAL_CPP) return comm_result::kFailed;
    if (data.size() > frame::kMaxData) return comm_result::kFailed;
    int exchanged = Exchange(command, code, &data, 2);
    TakeReplies(command);
    return CVirtualCmd::MapCPPResult(exchanged);
}
} // namespace

// --- password check ---

CCmdCheckPasswd::CCmdCheckPasswd(EnumCmd code, std::string text, EnumExecuteMode mode, EnumCommandLevel level)
    : CVirtualCmd(mode, level), m_nCode(code), m_strText(std::move(text))
{
}

bool CCmdCheckPasswd::BuildData(const std::string& text, std::vector<uint8_t>& data)
{
    data.clear();
    return appendText(text, data) && data.size() <= frame::kMaxData;
}

int CCmdCheckPasswd::Execute()
{
    int result = RunBoundProtocol();
    CommitResult(result);
    return result;
}

int CCmdCheckPasswd::ExecCPP()
{
    std::vector<uint8_t> data;
    if (!BuildData(m_strText, data)) return comm_result::kFailed;
    int exchanged = Exchange(*this, m_nCode, &data, 2);
    TakeReplies(*this);
    if (exchanged == procpp::kErrorStatus) return comm_result::kPasswordRefused;
    return MapCPPResult(exchanged);
}

int CCmdCheckPasswd::ExecModbus()
{
    CModbusProtocol* master = GetModbus();
    if (!master) return comm_result::kFailed;
    switch (m_nCode) {
    case 32: case 62: case 64: case 88: case 90: case 92: break;
    default: return comm_result::kFailed;
    }
    std::vector<uint8_t> data;
    if (!BuildData(m_strText, data)) return comm_result::kFailed;
    if (master->AddDataRequests(2, data.data(), data.size(), modbus::kPrivateFunction, static_cast<uint8_t>(m_nCode))
        != 0)
        return comm_result::kPasswordRefused;
    switch (master->Transact(CModbusProtocol::CHECK_SUBCOMMAND, 0)) {
    case modbus::kOk: return comm_result::kSuccess;
    case modbus::kNotOpen: return comm_result::kNotOpen;
    case modbus::kNoReply: return comm_result::kTimeout;
    default: return comm_result::kPasswordRefused;
    }
}

// --- password change ---

CCmdSettingPasswd::CCmdSettingPasswd(EnumCmd code, std::string oldText, std::string newText, EnumExecuteMode mode,
                                     EnumCommandLevel level)
    : CVirtualCmd(mode, level), m_nCode(code), m_strOld(std::move(oldText)), m_strNew(std::move(newText))
{
}

bool CCmdSettingPasswd::BuildData(const std::string& oldText, const std::string& newText, std::vector<uint8_t>& data)
{
    std::vector<uint8_t> oldBytes;
    if (!WireText(oldText, oldBytes) || oldBytes.size() > 255) return false;
    data.assign(1, static_cast<uint8_t>(oldBytes.empty() ? kEmptyText : oldBytes.size()));
    if (!appendText(oldText, data) || !appendText(newText, data)) return false;
    return data.size() <= frame::kMaxData;
}

int CCmdSettingPasswd::Execute()
{
    int result = RunBoundProtocol();
    CommitResult(result);
    return result;
}

int CCmdSettingPasswd::ExecCPP()
{
    std::vector<uint8_t> data;
    if (!BuildData(m_strOld, m_strNew, data)) return comm_result::kFailed;
    int exchanged = Exchange(*this, m_nCode, &data, 2);
    TakeReplies(*this);
    return MapCPPResult(exchanged);
}

int CCmdSettingPasswd::ExecModbus()
{
    CModbusProtocol* master = GetModbus();
    if (!master) return comm_result::kFailed;
    switch (m_nCode) {
    case 61: case 63: case 69: case 87: case 89: case 91: break;
    default: return comm_result::kFailed;
    }
    std::vector<uint8_t> data;
    if (!BuildData(m_strOld, m_strNew, data)) return comm_result::kFailed;
    if (master->AddDataRequests(2, data.data(), data.size(), modbus::kPrivateFunction, static_cast<uint8_t>(m_nCode))
        != 0)
        return comm_result::kFailed;
    return MapModbusResult(master->Transact(CModbusProtocol::CHECK_SUBCOMMAND, 0));
}

// --- storage-card password ---

CCmdSettingCardPsw::CCmdSettingCardPsw(EnumCmd code, std::string text, EnumExecuteMode mode, EnumCommandLevel level)
    : CVirtualCmd(mode, level), m_nCode(code), m_strText(std::move(text))
{
}

int CCmdSettingCardPsw::Execute()
{
    int result = ExecCPP();
    CommitResult(result);
    return result;
}

int CCmdSettingCardPsw::ExecCPP()
{
    std::vector<uint8_t> bytes;
    if (!WireText(m_strText, bytes) || bytes.size() > 255) return comm_result::kFailed;
    std::vector<uint8_t> data(1, static_cast<uint8_t>(bytes.empty() ? kEmptyText : bytes.size()));
    appendText(m_strText, data);
    return statusExchange(*this, m_nCode, data);
}

int CCmdSettingCardPsw::ExecModbus()
{
    return comm_result::kFailed;
}

// --- baud rate ---

CCmdSettingSerial::CCmdSettingSerial(uint16_t baud, EnumExecuteMode mode, EnumCommandLevel level)
    : CVirtualCmd(mode, level), m_wBaud(baud)
{
}

int CCmdSettingSerial::Execute()
{
    int result = ExecCPP();
    CommitResult(result);
    return result;
}

int CCmdSettingSerial::ExecCPP()
{
    std::vector<uint8_t> data;
    PutBig16(data, m_wBaud);
    return statusExchange(*this, 130, data);
}

int CCmdSettingSerial::ExecModbus()
{
    return comm_result::kFailed;
}

// --- extension exchanges ---

CCmdExtendComm::CCmdExtendComm(uint8_t* buffer, uint16_t length, EnumExecuteMode mode, EnumCommandLevel level)
    : CVirtualCmd(mode, level), m_pBuffer(buffer)
{
    if (buffer) m_send.assign(buffer, buffer + length);
}

int CCmdExtendComm::Execute()
{
    int result = GetProtocolKind() == PROTOCAL_CPP ? ExecCPP() : comm_result::kFailed;
    CommitResult(result, [&] {
        if (result == comm_result::kSuccess && m_pBuffer && !m_reply.empty())
            std::memcpy(m_pBuffer, m_reply.data(), std::min(m_reply.size(), frame::kMaxData));
    });
    return result;
}

int CCmdExtendComm::ExecCPP()
{
    if (!m_pBuffer || m_send.size() > frame::kMaxData) return comm_result::kFailed;
    int exchanged = Exchange(*this, 139, &m_send, 2);
    auto frames = TakeReplies(*this);
    if (exchanged != procpp::kSuccess) return MapCPPResult(exchanged);
    if (!frames.empty()) m_reply = frames.front();
    return comm_result::kSuccess;
}

int CCmdExtendComm::ExecModbus()
{
    return comm_result::kFailed;
}

CCmdExtendCommRev::CCmdExtendCommRev(uint8_t* buffer, EnumExecuteMode mode, EnumCommandLevel level)
    : CVirtualCmd(mode, level), m_pBuffer(buffer)
{
}

int CCmdExtendCommRev::Execute()
{
    int result = GetProtocolKind() == PROTOCAL_CPP ? ExecCPP() : comm_result::kFailed;
    CommitResult(result, [&] {
        if (result == comm_result::kSuccess && m_pBuffer)
            std::memcpy(m_pBuffer, m_reply.data(), std::min(m_reply.size(), frame::kMaxData));
    });
    return result;
}

int CCmdExtendCommRev::ExecCPP()
{
    if (!m_pBuffer) return comm_result::kFailed;
    int exchanged = Exchange(*this, 140, nullptr, 2);
    auto frames = TakeReplies(*this);
    if (exchanged != procpp::kSuccess) return MapCPPResult(exchanged);
    if (frames.empty() || frames.front().empty()) return comm_result::kFailed;
    m_reply = frames.front();
    return comm_result::kSuccess;
}

int CCmdExtendCommRev::ExecModbus()
{
    return comm_result::kFailed;
}
