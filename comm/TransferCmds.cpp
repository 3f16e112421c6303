#include "TransferCmds.h"

#include "CmdHelpers.h"
#include "ProCPP.h"
#include "platform/AtomicFile.h"

using namespace cmdutil;

// --- download ---

CCmdDownload::CCmdDownload(std::string path, EnumCmd code, platform::TargetId window, EnumExecuteMode mode,
                           EnumCommandLevel level)
    : CVirtualCmd(mode, level), m_strPath(std::move(path)), m_nCode(code), m_window(window)
{
}

int CCmdDownload::Execute()
{
    int result = RunBoundProtocol();
    PostResult(m_window, comm_msg::kTransferResult, static_cast<platform::WPARAM>(result), m_nCode);
    CommitResult(result);
    return result;
}

int CCmdDownload::ExecCPP()
{
    if (!GetProCPP()) return comm_result::kFailed;
    std::string content;
    if (!platform::g_fReadWholeFile(m_strPath, content)) return comm_result::kFailed;
    // A larger image cannot be counted by the long data: refused before anything is sent.
    if (content.size() > kMaxFileSize) return comm_result::kFailed;
    std::vector<uint8_t> data(content.begin(), content.end());
    return MapCPPResult(Exchange(*this, m_nCode, &data, 3));
}

int CCmdDownload::ExecModbus()
{
    return comm_result::kFailed; // no Modbus master is bound in this library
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
    PostResult(m_window, comm_msg::kTransferResult, static_cast<platform::WPARAM>(result), m_nCode);
    CommitResult(result);
    return result;
}

int CCmdUpload::ExecCPP()
{
    int exchanged = Exchange(*this, m_nCode, nullptr, 3);
    if (exchanged != procpp::kSuccess) {
        TakeReplies(*this);
        return MapCPPResult(exchanged); // the target file stays untouched
    }
    auto frames = TakeReplies(*this);
    std::string content;
    for (const auto& f : frames) content.append(f.begin(), f.end());
    if (!platform::g_fWriteFileAtomic(m_strPath, content)) return comm_result::kFailed;
    return frames.empty() ? comm_result::kFailed : comm_result::kSuccess;
}

int CCmdUpload::ExecModbus()
{
    return comm_result::kFailed;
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
    CommitResult(result, [&] {
        if (result == comm_result::kSuccess && m_pRecord) m_pRecord->wCheckSum = m_wCheckSum;
    });
    return result;
}

int CCmdProgramCheck::ExecCPP()
{
    if (!m_pRecord) return comm_result::kFailed;
    int exchanged = Exchange(*this, m_nCode, nullptr, 2);
    auto frames = TakeReplies(*this);
    if (exchanged == procpp::kErrorStatus) return comm_result::kCheckRefused;
    if (exchanged != procpp::kSuccess) return MapCPPResult(exchanged);
    for (const auto& f : frames) {
        if (f.size() > 2) {
            m_wCheckSum = Big16(f, f.size() - 2);
            return comm_result::kSuccess;
        }
    }
    return comm_result::kFailed;
}

int CCmdProgramCheck::ExecModbus()
{
    return comm_result::kFailed;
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
    if (GetProtocolKind() != PROTOCAL_CPP) return comm_result::kFailed;
    std::vector<uint8_t> data{m_nArgument};
    int exchanged = Exchange(*this, m_nCode, &data, 2);
    TakeReplies(*this);
    return MapCPPResult(exchanged);
}

int CCmdStorageCard::ExecModbus()
{
    return comm_result::kFailed;
}
