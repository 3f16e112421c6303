#pragma once
// The PLC side of the frame protocol. The transport hands every received
// frame to HandleFrame and sends back the frame it returns; all of it runs
// on the scan thread between two passes. The server also keeps the three
// passwords and the upload lock, the watch list and its last evaluation,
// and writes and reads the retained-data image of the flash image.

#include "sim/Communication.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace sim {

class CExecUCode;
class CPLCElems;
class CExecEnv;
class CSimForceTable;
struct stPLCFlash;

struct structPassword {
    uint8_t length = 8;
    uint8_t text[8] = {};
};

class CPLCSlave {
public:
    static constexpr size_t k_nWatchArea = 4096;
    // The screens of the model with the built-in display ("PLCAPP.LCD"),
    // downloaded with command 0x9C and cleared with 0x9D: kept as received
    // (the simulated PLC has no display to show them on), at most as large
    // as the display's screen memory.
    static constexpr uint16_t k_nLcdBlock = 156;
    static constexpr uint32_t k_nLcdCapacity = 38912;

    CPLCSlave();
    virtual ~CPLCSlave() = default;
    CPLCSlave(const CPLCSlave&) = delete;
    CPLCSlave& operator=(const CPLCSlave&) = delete;

    void Attach(CExecUCode* engine, CCommunication* transport);
    // The answer to a received frame, or null for none.
    S_FRAME_SHEET* HandleFrame(S_FRAME_SHEET* frame);

    // Retained ranges of the system block into the save area (its length)
    // and back.
    size_t SaveRetained();
    void LoadRetained();
    // Sets the simulated clock: 0, or 23 for an invalid date.
    uint8_t ApplyClock(uint16_t year, uint16_t month, uint16_t day, uint16_t hour, uint16_t minute, uint16_t second);
    // End of a program unit (SRET, CSRET): the watch list of that unit is
    // evaluated here, where its local elements are meaningful.
    void OnUnitEnd(uint16_t unit);
    uint8_t ExecWatchList(uint16_t unit);
    void ResetPasswords();

    uint8_t rx_done = 0;
    uint8_t watch_pending = 0;
    uint8_t upload_locked = 0;
    structPassword pw_download, pw_upload, pw_monitor;

    const std::vector<uint8_t>& WatchReply() const { return m_watchReply; }
    const std::vector<uint8_t>& LcdScreens() const { return m_lcd; }

private:
    uint8_t Dispatch(uint8_t command);
    // Multi-frame reads.
    uint8_t StartRead(const uint8_t* bytes, size_t length);
    uint8_t NextChunk();
    uint8_t ReadCommand(uint8_t command);
    // Multi-frame receptions into the transfer buffer.
    uint8_t Receive(uint8_t command);
    uint8_t FinishReception(uint8_t command);
    uint8_t Download(uint16_t number);
    uint8_t Upload(uint16_t number);
    uint8_t CheckPassword(const structPassword& pw) const;
    uint8_t SetPassword(structPassword& pw);
    uint8_t SetClockCommand();
    uint8_t ReadClock();
    uint8_t ReadInfo();
    uint8_t ReadBlockInfo(uint16_t number);
    uint8_t ReadWords();
    uint8_t FormatPLC();
    uint8_t WriteDefault(uint16_t number);
    void ClearErrors();
    uint8_t Reply(const uint8_t* bytes, size_t length);
    // The stored block of a number and its buffer size.
    uint8_t* Block(uint16_t number, uint32_t& capacity) const;
    bool RetainRanges(std::array<uint16_t, 20>& words) const;

    CExecUCode* engine = nullptr;
    CPLCElems* elems = nullptr;
    CExecEnv* env = nullptr;
    CSimForceTable* force_table = nullptr;
    stPLCFlash* flash = nullptr;
    CCommunication* comm = nullptr;

    uint8_t cur_cmd = 0;
    S_FRAME_SHEET* rx_frame = nullptr;
    S_FRAME_SHEET reply{};
    uint8_t reply_data[256] = {};
    std::vector<uint8_t> xfer_buf;
    size_t xfer_pos = 0;
    size_t xfer_total = 0;
    uint16_t xfer_len = 0;
    uint16_t frames_left = 0;
    uint8_t last_chunk = 0;
    // Reception state.
    bool m_bReceiving = false;
    bool m_bRefused = false;
    size_t m_nLimit = 0;
    size_t dl_count = 0;

    std::vector<uint8_t> m_watchList;
    std::vector<uint8_t> m_watchReply;
    std::vector<uint8_t> m_lcd;
};

} // namespace sim
