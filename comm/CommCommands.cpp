// The facade's PLC commands: each creates its command object and queues it.
#include "Comm.h"
#include "ElemCmds.h"
#include "ModemCmds.h"
#include "SettingCmds.h"
#include "StateCmds.h"
#include "TransferCmds.h"

int32_t CComm::Download(const std::string& path, EnumCmd code, platform::TargetId window, EnumExecuteMode mode,
                        EnumCommandLevel level)
{
    // Checked before anything is queued, because the result is reported to this window; post mode
    // gets kRefused here as well, not 0.
    if (!window) return comm_result::kRefused;
    // The path is queued, not the file's content, so a change made to the file before the
    // command's turn is sent too.
    return RunCommThread(std::make_shared<CCmdDownload>(path, code, window, mode, level));
}

int32_t CComm::Upload(const std::string& path, EnumCmd code, platform::TargetId window, EnumExecuteMode mode,
                      EnumCommandLevel level)
{
    // Unlike Download, this also refuses an empty path at once, before the transfer takes a place
    // in the queue.
    if (path.empty() || !window) return comm_result::kRefused;
    return RunCommThread(std::make_shared<CCmdUpload>(path, code, window, mode, level));
}

int32_t CComm::ProgramValidate(structProgramCheck* record, EnumCmd code, EnumExecuteMode mode, EnumCommandLevel level)
{
    // Only the pointer is passed on, and in post mode this can return before the command runs, so
    // keep the record alive until then.
    return RunCommThread(std::make_shared<CCmdProgramCheck>(record, code, mode, level));
}

int32_t CComm::SendCardDataToPlc(uint8_t argument, EnumExecuteMode mode, EnumCommandLevel level)
{
    // CCmdStorageCard serves three card operations, which differ here only in its first argument:
    // 145 in this one, 146 in SendPlcDataToCard and 147 in ClearStorageCard.
    return RunCommThread(std::make_shared<CCmdStorageCard>(145, argument, mode, level));
}

int32_t CComm::SendPlcDataToCard(uint8_t argument, EnumExecuteMode mode, EnumCommandLevel level)
{
    return RunCommThread(std::make_shared<CCmdStorageCard>(146, argument, mode, level));
}

int32_t CComm::ClearStorageCard(uint8_t argument, EnumExecuteMode mode, EnumCommandLevel level)
{
    return RunCommThread(std::make_shared<CCmdStorageCard>(147, argument, mode, level));
}

int32_t CComm::ReadWatchElemValue(std::shared_ptr<CMonitElemBuffer> buffer, platform::TargetId window,
                                  EnumExecuteMode mode, EnumCommandLevel level)
{
    // The move hands over this function's share of the buffer; a shared_ptr that the caller kept
    // still refers to the same object.
    return RunCommThread(std::make_shared<CCmdReadWatchElemValue>(std::move(buffer), window, mode, level));
}

int32_t CComm::WriteWatchElem(uint8_t unit, EnumProgType kind, std::shared_ptr<CMonitElemBuffer> buffer,
                              platform::TargetId window, EnumExecuteMode mode, EnumCommandLevel level)
{
    // The constructor takes the buffer first, then unit and kind, which is not the order of this
    // function's parameters.
    return RunCommThread(std::make_shared<CCmdWriteWatchElem>(std::move(buffer), unit, kind, window, mode, level));
}

int32_t CComm::ReadElemValue(CSoftAddrMap* map, platform::TargetId window, EnumExecuteMode mode, EnumCommandLevel level)
{
    // A plain pointer: no ownership is passed here, in contrast to the maps that WriteElemValue
    // takes.
    return RunCommThread(std::make_shared<CCmdReadElemValue>(map, window, mode, level));
}

int32_t CComm::WriteElemValue(std::unique_ptr<CSoftAddrMap> elements, platform::TargetId window,
                              std::unique_ptr<CSoftAddrMap> second, EnumExecuteMode mode, EnumCommandLevel level)
{
    // Both maps leave the caller whatever the outcome. After a refusal its pointers are empty too,
    // so it must keep a copy of whatever it needs for another try.
    return RunCommThread(
        std::make_shared<CCmdWriteElemValue>(std::move(elements), window, std::move(second), mode, level));
}

int32_t CComm::Force(std::unique_ptr<CSoftAddrMap> elements, platform::TargetId window,
                     std::unique_ptr<CSoftAddrMap> second, EnumExecuteMode mode, EnumCommandLevel level)
{
    // The window stands between the two maps. Both have the same type, so swapping them would
    // still compile.
    return RunCommThread(std::make_shared<CCmdForce>(std::move(elements), window, std::move(second), mode, level));
}

int32_t CComm::Unforce(std::unique_ptr<CSoftAddrMap> elements, platform::TargetId window,
                       std::unique_ptr<CSoftAddrMap> second, EnumExecuteMode mode, EnumCommandLevel level)
{
    // The arguments are those of Force; the command class alone makes this a release.
    return RunCommThread(std::make_shared<CCmdUnforce>(std::move(elements), window, std::move(second), mode, level));
}

int32_t CComm::ReadFouceElemTable(CSoftAddrMap* map, EnumExecuteMode mode, EnumCommandLevel level)
{
    return RunCommThread(std::make_shared<CCmdReadForceTable>(map, mode, level));
}

int32_t CComm::ReadSeriesWordElem(const std::string& start, uint16_t& count, std::vector<uint16_t>* words,
                                  EnumExecuteMode mode, EnumCommandLevel level)
{
    // The address of the caller's count is passed because the variable is both request and answer:
    // with 10 asked for and 8 words stored, it holds 8 after success. In post mode it must
    // therefore outlive this call.
    return RunCommThread(std::make_shared<CCmdReadSeriesWordElem>(start, &count, words, mode, level));
}

int32_t CComm::RdMultiWord(const std::string& start, uint16_t count, std::vector<uint16_t>* words,
                           EnumExecuteMode mode, EnumCommandLevel level)
{
    // Here count goes by value, so the caller's variable keeps the number asked for.
    return RunCommThread(std::make_shared<CCmdMultiWordRd>(start, count, words, mode, level));
}

int32_t CComm::WrtMultiWord(const std::string& start, uint16_t count, std::vector<uint16_t>* words,
                            EnumExecuteMode mode, EnumCommandLevel level)
{
    return RunCommThread(std::make_shared<CCmdMultiWordWrt>(start, count, words, mode, level));
}

int32_t CComm::GetVKRState(EnumPLCState* state, platform::TargetId window, EnumExecuteMode mode,
                           EnumCommandLevel level)
{
    return RunCommThread(std::make_shared<CCmdGetPLCState>(state, window, mode, level));
}

int32_t CComm::GetVKRInfo(structPLCInfo* info, EnumExecuteMode mode, EnumCommandLevel level)
{
    // A null info is refused before the queue, so no exchange is made whose answer has no place to
    // go.
    if (!info) return comm_result::kRefused;
    return RunCommThread(std::make_shared<CCmdGetPLCInfo>(info, mode, level));
}

int32_t CComm::GetMDIInfo(structMDIInfo* info, EnumExecuteMode mode, EnumCommandLevel level)
{
    if (!info) return comm_result::kRefused;
    return RunCommThread(std::make_shared<CCmdGetMDIInfo>(info, mode, level));
}

int32_t CComm::GetVKRClock(structPLCTime* time, EnumExecuteMode mode, EnumCommandLevel level)
{
    return RunCommThread(std::make_shared<CCmdGetPLCClock>(time, mode, level));
}

int32_t CComm::SetVKRClock(const structPLCTime* time, EnumExecuteMode mode, EnumCommandLevel level)
{
    return RunCommThread(std::make_shared<CCmdSetPLCClock>(time, mode, level));
}

int32_t CComm::CheckPassword(EnumCmd code, const std::string& text, EnumExecuteMode mode, EnumCommandLevel level)
{
    return RunCommThread(std::make_shared<CCmdCheckPasswd>(code, text, mode, level));
}

int32_t CComm::SettingPassword(EnumCmd code, const std::string& oldText, const std::string& newText,
                               EnumExecuteMode mode, EnumCommandLevel level)
{
    // Both texts have the same type, so only their order tells the command which is the old one.
    return RunCommThread(std::make_shared<CCmdSettingPasswd>(code, oldText, newText, mode, level));
}

int32_t CComm::SettingCardPsw(EnumCmd code, const std::string& text, EnumExecuteMode mode, EnumCommandLevel level)
{
    return RunCommThread(std::make_shared<CCmdSettingCardPsw>(code, text, mode, level));
}

int32_t CComm::SettingSerialBaud(uint16_t baud, EnumExecuteMode mode, EnumCommandLevel level)
{
    // The parameter is 16 bits wide: 65535 is the largest value, and 115200 would be cut to 49664.
    return RunCommThread(std::make_shared<CCmdSettingSerial>(baud, mode, level));
}

int32_t CComm::SingleCommand(EnumCmd code, platform::TargetId window, EnumExecuteMode mode, EnumCommandLevel level)
{
    return RunCommThread(std::make_shared<CCmdSingleDictate>(code, window, mode, level));
}

int32_t CComm::ExtendCommSend(uint8_t* buffer, uint16_t length, EnumExecuteMode mode, EnumCommandLevel level)
{
    // The same memory supplies the request and receives the reply, so the sent bytes may be
    // overwritten afterwards.
    if (!buffer) return comm_result::kRefused;
    return RunCommThread(std::make_shared<CCmdExtendComm>(buffer, length, mode, level));
}

int32_t CComm::ExtendCommRev(uint8_t* buffer, EnumExecuteMode mode, EnumCommandLevel level)
{
    if (!buffer) return comm_result::kRefused;
    return RunCommThread(std::make_shared<CCmdExtendCommRev>(buffer, mode, level));
}

int32_t CComm::ATDial(const std::string& number, platform::TargetId window, EnumExecuteMode mode,
                      EnumCommandLevel level)
{
    // The modem's negative results come back through the same integer as kRefused, so a caller in
    // wait mode has to tell them apart.
    return RunCommThread(std::make_shared<CDial>(number, window, mode, level));
}

int32_t CComm::ATHangUp(platform::TargetId window, EnumExecuteMode mode, EnumCommandLevel level)
{
    return RunCommThread(std::make_shared<CHangUp>(window, mode, level));
}

int32_t CComm::ATCmdSend(const std::string& line, EnumExecuteMode mode, EnumCommandLevel level)
{
    return RunCommThread(std::make_shared<CSend>(line, mode, level));
}

int32_t CComm::ATIsConnected(EnumExecuteMode mode, EnumCommandLevel level)
{
    // Ask in wait mode: in post mode 0 says only that the command was queued, though 0 is also the
    // success result.
    return RunCommThread(std::make_shared<CIsConnected>(mode, level));
}
