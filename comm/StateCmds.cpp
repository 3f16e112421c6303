/*
 * Carries out the short PLC queries and commands over either of two protocols. Execute gets its
 * result from RunBoundProtocol, with ExecCPP and ExecModbus holding the two variants of the
 * exchange. Queries decode the reply into a member first, and the copy to the caller's record is
 * made in the function handed to CommitResult. Both variants translate their protocol's result
 * into the shared comm_result codes, and replies are taken or cleared on failed exchanges too.
 */
#include "StateCmds.h"

#include "CmdHelpers.h"
#include "CommAlert.h"
#include "Comm.h"
#include "ModbusProtocol.h"
#include "ProCPP.h"

using namespace cmdutil;

namespace {
// The first reply frame's data; false without one.
bool firstFrame(const std::vector<std::vector<uint8_t>>& frames, std::vector<uint8_t>& data)
{
    // Frames after the first are ignored, and data keeps its old content when there is none.
    if (frames.empty()) return false;
    data = frames.front();
    return true;
}
// One private request whose reply is kept for the decoder; 0 when no
// master is bound, else the master's result.
int privateExchange(CVirtualCmd& command, uint8_t subCommand)
{
    CModbusProtocol* master = command.GetModbus();
    // A return of -1 means nothing was sent. Callers must leave at once on a negative value,
    // because the buffer they would otherwise clear may be null.
    if (!master || !command.GetModbusBuffer()) return -1;
    master->AddPrivateRequest(subCommand);
    return master->Transact(CModbusProtocol::CHECK_SUBCOMMAND, 1);
}
} // namespace

// --- run state ---

CCmdGetPLCState::CCmdGetPLCState(EnumPLCState* state, platform::TargetId window, EnumExecuteMode mode,
                                 EnumCommandLevel level)
    : CVirtualCmd(mode, level), m_pState(state), m_window(window)
{
}

int CCmdGetPLCState::Execute()
{
    int result = RunBoundProtocol();
    // Post mode delivers the state in a message, with -1 for a failed query, and does not touch
    // m_pState. Otherwise the caller's variable is written only on success.
    if (GetMode() == EXECUTE_POST) {
        PostResult(m_window, comm_msg::kRunState, 0, result == comm_result::kSuccess ? m_nState : -1);
        CommitResult(result);
    } else {
        CommitResult(result, [&] {
            if (result == comm_result::kSuccess && m_pState) *m_pState = static_cast<EnumPLCState>(m_nState);
        });
    }
    return result;
}

int CCmdGetPLCState::ExecCPP()
{
    if (GetMode() != EXECUTE_POST && !m_pState) return comm_result::kFailed; // nowhere to put the state
    int exchanged = Exchange(*this, PickCode(120, 109), nullptr, 2);
    // Taken before the result is checked, so that a failed exchange has its replies removed as
    // well.
    auto frames = TakeReplies(*this);
    if (exchanged != procpp::kSuccess) return MapCPPResult(exchanged);
    std::vector<uint8_t> data;
    // Only 0 and 1 count as a state: a first byte of 1 is stored, while 2 or an empty frame is a
    // failure. The emptiness test must come before data[0].
    if (!firstFrame(frames, data) || data.empty() || data[0] > 1) return comm_result::kFailed;
    m_nState = data[0];
    return comm_result::kSuccess;
}

int CCmdGetPLCState::ExecModbus()
{
    if (GetMode() != EXECUTE_POST && !m_pState) return comm_result::kFailed;
    int exchanged = privateExchange(*this, PickModbus(17, 49, 153));
    if (exchanged < 0) return comm_result::kFailed;
    int result = MapModbusResult(exchanged);
    int32_t state = -1;
    // Decoding reads the kept reply, so it has to come before ClearReplies.
    if (result == comm_result::kSuccess && !GetModbusBuffer()->GetPLCState(&state)) result = comm_result::kFailed;
    if (result == comm_result::kSuccess) m_nState = state;
    GetModbusBuffer()->ClearReplies();
    return result;
}

// --- PLC information ---

CCmdGetPLCInfo::CCmdGetPLCInfo(structPLCInfo* info, EnumExecuteMode mode, EnumCommandLevel level)
    : CVirtualCmd(mode, level), m_pInfo(info)
{
}

bool CCmdGetPLCInfo::DecodeInfo(const std::vector<uint8_t>& data, structPLCInfo& info)
{
    // Word w starts at byte 2 * w, so word 21 occupies bytes 42 and 43 and the smallest usable
    // reply has 44 bytes.
    if (data.size() < kMinReply) return false;
    // Filled as a fresh record and assigned whole, so no words of an earlier reply survive in
    // info. A reply that is too short leaves info unchanged.
    structPLCInfo read;
    for (size_t w = 0; w < 22; ++w) read.wData[w] = Big16(data, 2 * w);
    if (data.size() >= 45)
        for (size_t w = 22; w < 28; ++w) read.wData[w] = Big16(data, 2 * w);
    if (data.size() > 56) read.wData[28] = Big16(data, 56);
    info = read;
    return true;
}

int CCmdGetPLCInfo::Execute()
{
    int result = RunBoundProtocol();
    CommitResult(result, [&] {
        // A null m_pInfo is allowed: the exchange still runs and still updates the PLC version.
        if (result == comm_result::kSuccess && m_pInfo) *m_pInfo = m_info;
    });
    return result;
}

int CCmdGetPLCInfo::ExecCPP()
{
    int exchanged = Exchange(*this, 116, nullptr, 2);
    auto frames = TakeReplies(*this);
    if (exchanged != procpp::kSuccess) return MapCPPResult(exchanged);
    std::vector<uint8_t> data;
    // A reply without the information is a failure, not an empty success.
    if (!firstFrame(frames, data) || !DecodeInfo(data, m_info)) return comm_result::kFailed;
    // Reached only with a decoded reply, so a failed query leaves the known version as it was.
    CComm::UpdatePLCVersion(m_info.ProductCode(), m_info.FirmwareVersion());
    return comm_result::kSuccess;
}

int CCmdGetPLCInfo::ExecModbus()
{
    int exchanged = privateExchange(*this, 16);
    if (exchanged < 0) return comm_result::kFailed;
    int result = MapModbusResult(exchanged);
    if (result == comm_result::kSuccess && !GetModbusBuffer()->GetPLCInfo(&m_info)) result = comm_result::kFailed;
    GetModbusBuffer()->ClearReplies();
    // m_info holds its own copy by now, so clearing the replies first does no harm.
    if (result == comm_result::kSuccess) CComm::UpdatePLCVersion(m_info.ProductCode(), m_info.FirmwareVersion());
    return result;
}

// --- inverter information ---

CCmdGetMDIInfo::CCmdGetMDIInfo(structMDIInfo* info, EnumExecuteMode mode, EnumCommandLevel level)
    : CVirtualCmd(mode, level), m_pInfo(info)
{
}

int CCmdGetMDIInfo::Execute()
{
    int result = RunBoundProtocol();
    CommitResult(result, [&] {
        if (result == comm_result::kSuccess && m_pInfo) *m_pInfo = m_info;
    });
    return result;
}

int CCmdGetMDIInfo::ExecCPP()
{
    int exchanged = Exchange(*this, 138, nullptr, 2);
    auto frames = TakeReplies(*this);
    if (exchanged != procpp::kSuccess) return MapCPPResult(exchanged);
    std::vector<uint8_t> data;
    // The needed length follows from the size of wData, two bytes for each word. Longer replies
    // are accepted and the excess ignored.
    if (!firstFrame(frames, data) || data.size() < 2 * m_info.wData.size()) return comm_result::kFailed;
    for (size_t w = 0; w < m_info.wData.size(); ++w) m_info.wData[w] = Big16(data, 2 * w);
    return comm_result::kSuccess;
}

int CCmdGetMDIInfo::ExecModbus()
{
    int exchanged = privateExchange(*this, 64);
    if (exchanged < 0) return comm_result::kFailed;
    int result = MapModbusResult(exchanged);
    if (result == comm_result::kSuccess && !GetModbusBuffer()->GetMDIInfo(&m_info)) result = comm_result::kFailed;
    GetModbusBuffer()->ClearReplies();
    return result;
}

// --- clock ---

CCmdGetPLCClock::CCmdGetPLCClock(structPLCTime* time, EnumExecuteMode mode, EnumCommandLevel level)
    : CVirtualCmd(mode, level), m_pTime(time)
{
}

// Expects seven words, 14 bytes; ExecCPP checks the length before calling.
bool CCmdGetPLCClock::DecodeClock(const std::vector<uint8_t>& data, structPLCTime& time)
{
    structPLCTime t;
    t.wYear = Big16(data, 0);
    t.wMonth = Big16(data, 2);
    t.wDay = Big16(data, 4);
    t.wHour = Big16(data, 6);
    t.wMinute = Big16(data, 8);
    t.wSecond = Big16(data, 10);
    t.wDayOfWeek = Big16(data, 12);
    // Each field is checked alone, not against the others: day 31 in month 2 passes, while day 32
    // or year 1899 turns the whole record into zeros.
    bool valid = t.wYear >= 1900 && t.wYear <= 3000 && t.wMonth <= 12 && t.wDay < 32 && t.wHour <= 24
                 && t.wMinute <= 60 && t.wSecond <= 60 && t.wDayOfWeek <= 7;
    time = valid ? t : structPLCTime{};
    return valid;
}

int CCmdGetPLCClock::Execute()
{
    int result = RunBoundProtocol();
    CommitResult(result, [&] {
        // Depends on m_bFill, not on the result. A failed exchange leaves the caller's record
        // untouched, but a successful exchange with an unusable reply sets it to zeros.
        if (m_bFill && m_pTime) *m_pTime = m_time;
    });
    return result;
}

int CCmdGetPLCClock::ExecCPP()
{
    if (!m_pTime) return comm_result::kFailed;
    int exchanged = Exchange(*this, PickCode(106, 96), nullptr, 2);
    auto frames = TakeReplies(*this);
    if (exchanged != procpp::kSuccess) return MapCPPResult(exchanged);
    // From here on the caller's record is always set: the clock, or zeros.
    m_bFill = true;
    m_time = structPLCTime{};
    std::vector<uint8_t> data;
    if (!firstFrame(frames, data)) return comm_result::kFailed;
    // The seven words end at byte 13, so 14 bytes are the minimum. A shorter reply also raises the
    // alert.
    if (data.size() <= 13) {
        g_fCommAlert(comm_alert::kSeriousError);
        return comm_result::kFailed;
    }
    // The result of DecodeClock is ignored: an out-of-range clock still counts as success, and the
    // caller can recognise it by the zero year.
    DecodeClock(data, m_time); // an out-of-range clock reads as zeros
    return comm_result::kSuccess;
}

int CCmdGetPLCClock::ExecModbus()
{
    if (!m_pTime) return comm_result::kFailed;
    int exchanged = privateExchange(*this, PickModbus(1, 33, 153));
    if (exchanged < 0) return comm_result::kFailed;
    int result = MapModbusResult(exchanged);
    if (result == comm_result::kSuccess) {
        // As over the frame protocol: the record is set, to the clock or to zeros;
        // a reply too short to hold a clock is a failure.
        m_bFill = true;
        m_time = structPLCTime{};
        // Three outcomes: 1 is a valid clock, a negative value fails the command, and anything
        // else succeeds with a zero record.
        int decoded = GetModbusBuffer()->GetPLCTime(&m_time);
        if (decoded < 0) result = comm_result::kFailed;
        if (decoded != 1) m_time = structPLCTime{};
    }
    GetModbusBuffer()->ClearReplies();
    return result;
}

// Copies the time, so the caller's record need not outlive the constructor. A null pointer is
// remembered and makes both variants fail before anything is sent.
CCmdSetPLCClock::CCmdSetPLCClock(const structPLCTime* time, EnumExecuteMode mode, EnumCommandLevel level)
    : CVirtualCmd(mode, level), m_bHasTime(time != nullptr), m_time(time ? *time : structPLCTime{})
{
}

int CCmdSetPLCClock::Execute()
{
    int result = RunBoundProtocol();
    CommitResult(result);
    return result;
}

int CCmdSetPLCClock::ExecCPP()
{
    if (!m_bHasTime) return comm_result::kFailed;
    std::vector<uint8_t> data;
    // The order must match the offsets in DecodeClock: year at byte 0, month at 2, and so on to
    // the day of the week at 12. The values are sent without a range check.
    for (uint16_t v : {m_time.wYear, m_time.wMonth, m_time.wDay, m_time.wHour, m_time.wMinute, m_time.wSecond,
                       m_time.wDayOfWeek})
        PutBig16(data, v);
    int exchanged = Exchange(*this, PickCode(107, 97), &data, 2);
    TakeReplies(*this);
    return MapCPPResult(exchanged);
}

int CCmdSetPLCClock::ExecModbus()
{
    CModbusProtocol* master = GetModbus();
    if (!master || !m_bHasTime) return comm_result::kFailed;
    std::vector<uint8_t> data;
    for (uint16_t v : {m_time.wYear, m_time.wMonth, m_time.wDay, m_time.wHour, m_time.wMinute, m_time.wSecond,
                       m_time.wDayOfWeek})
        PutBig16(data, v);
    // A non-zero result means the requests were not accepted, so Transact is not run.
    if (master->AddDataRequests(2, data.data(), data.size(), modbus::kPrivateFunction, PickModbus(2, 34, 153)) != 0)
        return comm_result::kFailed;
    return MapModbusResult(master->Transact(CModbusProtocol::CHECK_SUBCOMMAND, 0));
}

// --- single commands ---

CCmdSingleDictate::CCmdSingleDictate(EnumCmd code, platform::TargetId window, EnumExecuteMode mode,
                                     EnumCommandLevel level)
    : CVirtualCmd(mode, level), m_nCode(code), m_window(window)
{
}

// The message goes out after the result is committed and carries the command code, so one window
// can tell several commands apart.
int CCmdSingleDictate::Execute()
{
    int result = RunBoundProtocol();
    CommitResult(result);
    if (GetMode() == EXECUTE_POST && m_window)
        PostResult(m_window, comm_msg::kElemCmdResult, static_cast<platform::WPARAM>(m_nCode), result);
    return result;
}

int CCmdSingleDictate::ExecCPP()
{
    int exchanged = Exchange(*this, m_nCode, nullptr, 1);
    TakeReplies(*this);
    // For these two codes an error status gets its own result, so the caller can tell a refusal
    // from other failures. The test has to precede the general mapping.
    if (exchanged == procpp::kErrorStatus && (m_nCode == 84 || m_nCode == 58)) return comm_result::kRunRefused;
    return MapCPPResult(exchanged);
}

int CCmdSingleDictate::ExecModbus()
{
    CModbusProtocol* master = GetModbus();
    if (!master) return comm_result::kFailed;
    std::optional<uint8_t> sub = CModbusProtocol::MapSingleCommand(m_nCode);
    // A code without a Modbus counterpart fails here, before any request is added.
    if (!sub) return comm_result::kFailed;
    master->AddPrivateRequest(*sub);
    return MapModbusResult(master->Transact(CModbusProtocol::CHECK_SUBCOMMAND, 0));
}
