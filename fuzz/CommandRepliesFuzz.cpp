// The PLC commands of the communication library, each run against a PLC
// whose answers come from the input (see ScriptedLines.h), so that every
// command's reading of its reply's data is reached over both protocols. The
// first byte chooses the command, the second the protocol (bit 0: Modbus)
// and the protocol version (bit 1: version 2); the rest is the answers. A
// command ends with one of its results whatever the PLC says, writes
// nothing outside its records, and a failed upload leaves its file as it
// was (or empty, when the PLC sent nothing).
#include "FuzzInput.h"
#include "ScriptedLines.h"

#include "comm/Comm.h"
#include "comm/CommAlert.h"
#include "comm/ElemCmds.h"
#include "comm/ExecuteResult.h"
#include "comm/ModbusProtocol.h"
#include "comm/SettingCmds.h"
#include "comm/StateCmds.h"
#include "comm/TransferCmds.h"

#include <functional>
#include <iterator>
#include <memory>

namespace {

// A map of elements of several kinds, as the editors watch and write them.
std::unique_ptr<CSoftAddrMap> Elements()
{
    auto map = std::make_unique<CSoftAddrMap>();
    map->AddElem({"D100", "5", softaddr::kWord, 0, 0, 0});
    map->AddElem({"M3", "ON", softaddr::kBool, 0, 0, 0});
    map->AddElem({"Y7", "OFF", softaddr::kBool, 0, 0, 0});
    map->AddElem({"C200", "70000", softaddr::kDWord, 0, 0, 0});
    return map;
}

// Every command, made for one run.
std::unique_ptr<CVirtualCmd> MakeCommand(int index, const std::string& folder, std::vector<uint16_t>& words,
                                         uint16_t& count, CSoftAddrMap& map, uint8_t* buffer)
{
    constexpr auto wait = EXECUTE_WAIT;
    constexpr auto urgent = LEVEL_URGENT;
    static EnumPLCState state;
    static structPLCInfo info;
    static structMDIInfo inverter;
    static structPLCTime clock;
    static structProgramCheck check;
    static const structPLCTime setClock{2024, 5, 6, 7, 8, 9, 1};
    auto watched = std::make_shared<CMonitElemBuffer>();
    watched->WriteMonitBuf(Elements().get(), 0);
    switch (index) {
    case 0: return std::make_unique<CCmdGetPLCState>(&state, 0, wait, urgent);
    case 1: return std::make_unique<CCmdGetPLCInfo>(&info, wait, urgent);
    case 2: return std::make_unique<CCmdGetMDIInfo>(&inverter, wait, urgent);
    case 3: return std::make_unique<CCmdGetPLCClock>(&clock, wait, urgent);
    case 4: return std::make_unique<CCmdSetPLCClock>(&setClock, wait, urgent);
    case 5: return std::make_unique<CCmdSingleDictate>(84, 0, wait, urgent);
    case 6: return std::make_unique<CCmdCheckPasswd>(60, "1234", wait, urgent);
    case 7: return std::make_unique<CCmdSettingPasswd>(61, "1234", "5678", wait, urgent);
    case 8: return std::make_unique<CCmdSettingCardPsw>(148, "1234", wait, urgent);
    case 9: return std::make_unique<CCmdSettingSerial>(49664, wait, urgent);
    case 10: return std::make_unique<CCmdExtendComm>(buffer, 4, wait, urgent);
    case 11: return std::make_unique<CCmdExtendCommRev>(buffer, wait, urgent);
    case 12: return std::make_unique<CCmdDownload>(folder + "/image.bin", 54, 0, wait, urgent);
    case 13: return std::make_unique<CCmdUpload>(folder + "/upload.bin", 56, 0, wait, urgent);
    case 14: return std::make_unique<CCmdProgramCheck>(&check, 58, wait, urgent);
    case 15: return std::make_unique<CCmdStorageCard>(145, 1, wait, urgent);
    case 16: return std::make_unique<CCmdWriteWatchElem>(watched, 0, k_nProgMain, 0, wait, urgent);
    case 17: return std::make_unique<CCmdReadWatchElemValue>(watched, 0, wait, urgent);
    case 18: return std::make_unique<CCmdWriteElemValue>(Elements(), 0, Elements(), wait, urgent);
    case 19: return std::make_unique<CCmdForce>(Elements(), 0, Elements(), wait, urgent);
    case 20: return std::make_unique<CCmdUnforce>(Elements(), 0, Elements(), wait, urgent);
    case 21: return std::make_unique<CCmdReadForceTable>(&map, wait, urgent);
    case 22: return std::make_unique<CCmdReadElemValue>(&map, 0, wait, urgent);
    case 23: return std::make_unique<CCmdReadSeriesWordElem>("D100", &count, &words, wait, urgent);
    case 24: return std::make_unique<CCmdMultiWordRd>("D100", 8, &words, wait, urgent);
    default: return std::make_unique<CCmdMultiWordWrt>("D100", 8, &words, wait, urgent);
    }
}
constexpr int k_nCommands = 26;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_fSetCommAlertSink([](unsigned, const std::string&) {});
    // The image a download sends.
    platform::g_fWriteFileAtomic(g_fFuzzFolder() + "/image.bin", std::string(300, '\x5A'));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const int index = data[0] % k_nCommands;
    const bool modbus = data[1] & 1;
    CComm::m_nPLCVersion = data[1] & 2 ? 2 : 1;
    CAnswerScript script(std::string_view(reinterpret_cast<const char*>(data + 2), size - 2));
    const std::string folder = g_fFuzzFolder();
    const std::string upload = folder + "/upload.bin";
    g_fFuzzCheck(platform::g_fWriteFileAtomic(upload, "before"), "the upload's file is there");

    std::vector<uint16_t> words(8, 0x1111);
    uint16_t count = 8;
    CSoftAddrMap map = *Elements();
    std::vector<uint8_t> buffer(frame::kMaxData, 0);
    auto command = MakeCommand(index, folder, words, count, map, buffer.data());

    CProCPPBuffer frames;
    CProCPP frameProtocol(&frames);
    CModbusBuffer replies;
    CModbusProtocol master(&replies);
    if (modbus) {
        master.ReplaceSerial(std::make_unique<CScriptedModbusLine>(script));
        structMSerialInfo settings;
        settings.nRetry = 1;
        master.SetTimings({0, 0, 0, 0});
        g_fFuzzCheck(master.Open(&settings) == 1, "the Modbus line opens");
        command->SetModbus(&master, &replies);
    } else {
        frameProtocol.ReplaceSerial(std::make_unique<CScriptedFrameLine>(script));
        structFrameTimings timings;
        timings.nPollMs = 0;
        timings.nRequestDelayMs = 0;
        timings.nControlPolls = timings.nLongControlPolls = 3;
        timings.nReplyPolls = 3;
        timings.nQuietPolls = timings.nCarrierQuietPolls = 2;
        frameProtocol.SetTimings(timings);
        g_fFuzzCheck(frameProtocol.OpenCurrent() == 1, "the frame line opens");
        command->SetProCPP(&frameProtocol, &frames);
    }
    const int result = command->Execute();
    g_fFuzzCheck(result >= comm_result::kSuccess && result <= comm_result::kRunRefused,
                 "a command ends with one of its results");
    g_fFuzzCheck(words.size() == 8 && buffer.size() == frame::kMaxData, "the caller's arrays keep their size");
    if (index == 13 && result != comm_result::kSuccess) {
        std::string after;
        platform::g_fReadWholeFile(upload, after);
        // Without a reply the upload's file is emptied, never half-written.
        g_fFuzzCheck(after == "before" || after.empty(), "a failed upload leaves its file alone");
    }
    return 0;
}
