/*
 * Moves files, a program checksum and storage-card orders between PC and PLC as queued commands.
 * Execute picks the exchange for the protocol the worker has bound and gets back one comm_result
 * code, whatever the protocol reported. A download or upload posts that code to its window and
 * then commits it. The program check keeps the checksum in the command and lets it reach the
 * caller's record only inside CommitResult. Card orders go over the frame protocol alone.
 */
#include "TransferCmds.h"

#include "CmdHelpers.h"
#include "ModbusProtocol.h"
#include "ProCPP.h"
#include "platform/AtomicFile.h"

using namespace cmdutil;

// --- download ---

CCmdDownload::CCmdDownload(std::string path, EnumCmd code, platform::TargetId window, EnumExecuteMode mode,
                           EnumCommandLevel level)
    : CVirtualCmd(mode, level), m_strPath(std::move(path)), m_nCode(code), m_window(window)
{
}

// The message is posted before the commit because CommitResult releases a waiting caller: by the
// time WaitDone returns 1, the window's message has already been handed to the port. The return
// value is the exchange's result even when the caller has given up.
int CCmdDownload::Execute()
{
    int result = RunBoundProtocol();
    // A transfer given up answers no more.
    PostUnlessAbandoned(m_window, comm_msg::kTransferResult, static_cast<platform::WPARAM>(result), m_nCode);
    CommitResult(result);
    return result;
}

int CCmdDownload::ExecCPP()
{
    if (!GetProCPP()) return comm_result::kFailed;
    std::string content;
    // The whole file is read before the exchange begins, so an unreadable file fails without a
    // byte sent.
    if (!platform::g_fReadWholeFile(m_strPath, content)) return comm_result::kFailed;
    // A larger image cannot be counted by the long data: refused before anything is sent.
    if (content.size() > kMaxFileSize) return comm_result::kFailed;
    // The size check above lets 65535 bytes through and stops 65536.
    std::vector<uint8_t> data(content.begin(), content.end());
    return MapCPPResult(Exchange(*this, m_nCode, &data, 3));
}

int CCmdDownload::ExecModbus()
{
    CModbusProtocol* master = GetModbus();
    if (!master) return comm_result::kFailed;
    std::string content;
    if (!platform::g_fReadWholeFile(m_strPath, content)) return comm_result::kFailed;
    // An empty file would go as no piece at all: nothing reaches the PLC, which is no success.
    if (content.empty() || !CModbusProtocol::MapTransferCode(m_nCode)) return comm_result::kFailed;
    // The whole file is handed to the master as requests first; a nonzero return ends the command
    // before Transact. Only the low byte of the code goes along: a code of 300 would be passed as
    // 44.
    if (master->AddDataRequests(3, reinterpret_cast<const uint8_t*>(content.data()), content.size(),
                                LongWriteFunction(), static_cast<uint8_t>(m_nCode & 0xFF))
        != 0)
        return comm_result::kFailed;
    return MapModbusResult(master->Transact(CModbusProtocol::CHECK_SEQUENCE, 0));
}

// --- upload ---

CCmdUpload::CCmdUpload(std::string path, EnumCmd code, platform::TargetId window, EnumExecuteMode mode,
                       EnumCommandLevel level)
    : CVirtualCmd(mode, level), m_strPath(std::move(path)), m_nCode(code), m_window(window)
{
}

int CCmdUpload::Execute()
{
    int result = RunBoundProtocol();
    // A transfer given up answers no more.
    PostUnlessAbandoned(m_window, comm_msg::kTransferResult, static_cast<platform::WPARAM>(result), m_nCode);
    CommitResult(result);
    return result;
}

int CCmdUpload::ExecCPP()
{
    // No data goes out with an upload request, hence the null pointer.
    int exchanged = Exchange(*this, m_nCode, nullptr, 3);
    if (exchanged != procpp::kSuccess) {
        // Replies that came in before the failure are taken and dropped, so a partial upload
        // neither reaches the file nor stays behind for a later command.
        TakeReplies(*this);
        return MapCPPResult(exchanged); // the target file stays untouched
    }
    auto frames = TakeReplies(*this);
    std::string content;
    // Frames are joined in the order received with nothing between them: 200, 200 and 50 bytes
    // make a file of 450.
    for (const auto& f : frames) content.append(f.begin(), f.end());
    if (!platform::g_fWriteFileAtomic(m_strPath, content)) return comm_result::kFailed;
    return frames.empty() ? comm_result::kFailed : comm_result::kSuccess;
}

int CCmdUpload::ExecModbus()
{
    CModbusProtocol* master = GetModbus();
    CModbusBuffer* buffer = GetModbusBuffer();
    if (!master || !buffer) return comm_result::kFailed;
    std::optional<uint8_t> code = CModbusProtocol::MapTransferCode(m_nCode);
    if (!code) return comm_result::kFailed;
    // Unlike the frame protocol, which gets the command code itself, the master needs the mapped
    // transfer code; a code without a mapping has already failed above, before any traffic.
    int read = master->TransactData(CModbusProtocol::CHECK_SEQUENCE, LongReadFunction(), *code);
    if (read != modbus::kOk) {
        buffer->ClearReplies();
        return MapModbusResult(read); // the target file stays untouched
    }
    int written = buffer->WriteRepliesToFile(m_strPath);
    // Cleared only after the write, which takes its data from these replies, and whether or not
    // the write succeeded.
    buffer->ClearReplies();
    return written == 1 ? comm_result::kSuccess : comm_result::kFailed;
}

// --- program check ---

CCmdProgramCheck::CCmdProgramCheck(structProgramCheck* record, EnumCmd code, EnumExecuteMode mode,
                                   EnumCommandLevel level)
    : CVirtualCmd(mode, level), m_pRecord(record), m_nCode(code)
{
}

int CCmdProgramCheck::Execute()
{
    int result = RunBoundProtocol();
    // The copy runs inside CommitResult because an abandoned caller's record may no longer exist.
    // On a failed check the record keeps its old value.
    CommitResult(result, [&] {
        if (result == comm_result::kSuccess && m_pRecord) m_pRecord->wCheckSum = m_wCheckSum;
    });
    return result;
}

int CCmdProgramCheck::ExecCPP()
{
    if (!m_pRecord) return comm_result::kFailed;
    int exchanged = Exchange(*this, m_nCode, nullptr, 2);
    // Taken before the outcome is looked at, so the failing paths below leave no replies behind
    // either.
    auto frames = TakeReplies(*this);
    // Singled out before MapCPPResult, which has no case of its own for a refused check.
    if (exchanged == procpp::kErrorStatus) return comm_result::kCheckRefused;
    if (exchanged != procpp::kSuccess) return MapCPPResult(exchanged);
    for (const auto& f : frames) {
        if (f.size() > 2) {
            // The checksum is the last two bytes of the first frame longer than two bytes. With 5
            // bytes the offset is 3, so bytes 3 and 4 are read; shorter frames are skipped, which
            // also keeps the subtraction from wrapping below zero.
            m_wCheckSum = Big16(f, f.size() - 2);
            return comm_result::kSuccess;
        }
    }
    return comm_result::kFailed;
}

int CCmdProgramCheck::ExecModbus()
{
    CModbusProtocol* master = GetModbus();
    CModbusBuffer* buffer = GetModbusBuffer();
    if (!master || !buffer || !m_pRecord) return comm_result::kFailed;
    std::optional<uint8_t> sub = CModbusProtocol::MapSingleCommand(m_nCode);
    if (!sub) return comm_result::kFailed;
    master->AddPrivateRequest(*sub);
    int result = MapModbusResult(master->Transact(CModbusProtocol::CHECK_SUBCOMMAND, 1));
    structProgramCheck read;
    if (result == comm_result::kSuccess) {
        // A completed exchange is not enough: if the reply yields no checksum, success turns into
        // failure and m_wCheckSum stays as it was.
        if (buffer->GetProgramCheck(&read)) m_wCheckSum = read.wCheckSum;
        else result = comm_result::kFailed;
    }
    buffer->ClearReplies();
    return result;
}

// --- storage card ---

CCmdStorageCard::CCmdStorageCard(EnumCmd code, uint8_t argument, EnumExecuteMode mode, EnumCommandLevel level)
    : CVirtualCmd(mode, level), m_nCode(code), m_nArgument(argument)
{
}

int CCmdStorageCard::Execute()
{
    // Frame protocol only: while Modbus is active no frame protocol is bound (2).
    int result = ExecCPP();
    CommitResult(result);
    return result;
}

int CCmdStorageCard::ExecCPP()
{
    // Tests the kind and not the pointer, since binding to Modbus does not reset a frame protocol
    // pointer set earlier.
    if (GetProtocolKind() != PROTOCAL_CPP) return comm_result::kFailed;
    std::vector<uint8_t> data{m_nArgument};
    int exchanged = Exchange(*this, m_nCode, &data, 2);
    // Only the outcome matters for a card order; its replies are dropped.
    TakeReplies(*this);
    return MapCPPResult(exchanged);
}

// Execute never comes here; the base class demands an override.
int CCmdStorageCard::ExecModbus()
{
    return comm_result::kFailed;
}
