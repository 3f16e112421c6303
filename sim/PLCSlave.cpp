#include "sim/PLCSlave.h"

#include "sim/ElemAccess.h"
#include "sim/ExecUCode.h"
#include "sim/FlashBlock.h"
#include "sim/SaveArea.h"
#include "sim/SimForceTable.h"

#include <algorithm>
#include <cstring>
#include <ctime>

namespace sim {

namespace {

constexpr uint8_t k_nDone = 51;
constexpr uint8_t k_nError = 52;
constexpr uint8_t k_nClose = 5;
constexpr uint8_t k_nData = 170; // internal: a data frame of xfer_len bytes

// Block numbers of the download (0x5D..) and upload (0x63..) commands.
constexpr uint16_t k_blockOrder[6] = {1, 2, 8, 4, 16, 31};

uint16_t Big16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }
void PutBig16(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

} // namespace

CPLCSlave::CPLCSlave()
{
    ResetPasswords();
    m_watchList.reserve(k_nWatchArea);
    m_watchReply.reserve(k_nWatchArea);
}

void CPLCSlave::Attach(CExecUCode* e, CCommunication* transport)
{
    engine = e;
    elems = &e->Elems();
    env = &e->Env();
    force_table = &e->ForceTable();
    flash = e->Flash();
    comm = transport;
    size_t largest = k_nWatchArea;
    if (flash)
        for (uint32_t c : flash->capacity)
            largest = std::max<size_t>(largest, c);
    xfer_buf.assign(largest, 0);
}

void CPLCSlave::ResetPasswords()
{
    for (structPassword* pw : {&pw_download, &pw_upload, &pw_monitor})
        *pw = structPassword{};
    upload_locked = 0;
}

S_FRAME_SHEET* CPLCSlave::HandleFrame(S_FRAME_SHEET* frame)
{
    if (!frame || !engine)
        return nullptr;
    rx_frame = frame;
    if (frame->seq == 0 || frame->seq == 255) {
        // A new transaction abandons the one in progress.
        if (m_bReceiving)
            rx_done = 1;
        m_bReceiving = false;
        m_bRefused = false;
        frames_left = 0;
        cur_cmd = frame->cmd;
    }
    const uint8_t result = Dispatch(cur_cmd);
    // Numbered frames run 1..253, as the programming tool counts them.
    if (frame->seq != 255)
        frame->seq = frame->seq >= 253 ? 1 : static_cast<uint8_t>(frame->seq + 1);
    switch (result) {
    case 0: return nullptr;
    case k_nClose: CCommunication::package(0, k_nClose, frame->seq, reply_data, &reply); break;
    case k_nDone:
    case k_nError: CCommunication::package(0, result, 255, nullptr, &reply); break;
    case k_nData:
        CCommunication::package(static_cast<uint8_t>(xfer_len), cur_cmd, frame->seq, reply_data, &reply);
        break;
    default: return nullptr;
    }
    return &reply;
}

uint8_t CPLCSlave::Reply(const uint8_t* bytes, size_t length)
{
    length = std::min<size_t>(length, k_nFrameMaxData);
    std::memcpy(reply_data, bytes, length);
    xfer_len = static_cast<uint16_t>(length);
    return k_nData;
}

uint8_t CPLCSlave::Dispatch(uint8_t command)
{
    // The display model's screens and their clearing.
    if (command == 0x9C)
        return Download(k_nLcdBlock);
    if (command == 0x9D) {
        m_lcd.clear();
        return k_nDone;
    }
    if (command < 0x40 || command > 0x88)
        return 0;
    const S_FRAME_SHEET& f = *rx_frame;
    const bool lockedFormat = env->sys_opt & OPT_LOCK_FORMAT;
    switch (command) {
    case 0x46: case 0x49: case 0x4C: case 0x63: case 0x64: case 0x65: case 0x66: case 0x67: case 0x68:
        return ReadCommand(command);
    case 0x48: case 0x79: case 0x7A: case 0x7C:
        return Receive(command);
    case 0x5D: case 0x5E: case 0x5F: case 0x60: case 0x61: case 0x62:
        return Download(k_blockOrder[command - 0x5D]);
    case 0x4D: return force_table->Clear();
    case 0x4E:
        elems->x_y_ini();
        elems->element_ini();
        return k_nDone;
    case 0x50: case 0x51: case 0x52:
        if (lockedFormat)
            return k_nError;
        return WriteDefault(command == 0x50 ? 1 : command == 0x51 ? 2 : 8);
    case 0x53: return lockedFormat ? k_nError : FormatPLC();
    case 0x54:
        env->cmd_flags = static_cast<uint16_t>((env->cmd_flags & ~CMD_STOP_FROM_TOOL) | CMD_RUN_FROM_TOOL);
        if (engine->Host())
            engine->Host()->Post(POST_RUN);
        return k_nDone;
    case 0x55:
        env->cmd_flags = static_cast<uint16_t>((env->cmd_flags & ~CMD_RUN_FROM_TOOL) | CMD_STOP_FROM_TOOL);
        if (engine->Host())
            engine->Host()->Post(POST_STOP);
        return k_nDone;
    case 0x56:
        if (flash && flash->save_image)
            std::memset(flash->save_image, 0, std::min<uint32_t>(1024, flash->save_capacity));
        if (env->sys_opt & OPT_LOAD_DATA)
            CSaveArea::Restore(*engine);
        SaveRetained();
        env->cmd_flags |= CMD_ERROR_STOP;
        return k_nDone;
    case 0x57: return SetPassword(pw_upload);
    case 0x58: return CheckPassword(pw_upload);
    case 0x59: return SetPassword(pw_download);
    case 0x5A: return CheckPassword(pw_download);
    case 0x5B: return SetPassword(pw_monitor);
    case 0x5C: return CheckPassword(pw_monitor);
    case 0x6A: return ReadClock();
    case 0x6B: return SetClockCommand();
    case 0x6D:
        if (comm)
            comm->SendData(rx_frame);
        return 0;
    case 0x6E: case 0x82: case 0x83: return k_nDone;
    case 0x74: return ReadInfo();
    case 0x75: return ReadBlockInfo(1);
    case 0x76: return ReadBlockInfo(2);
    case 0x77: return ReadBlockInfo(8);
    case 0x78: {
        const uint8_t sm0 = elems->Get_SM(0);
        return Reply(&sm0, 1);
    }
    case 0x7D: return force_table->Force(f.data, f.len);
    case 0x7E: return force_table->Unforce(f.data, f.len);
    case 0x80: return force_table->WriteList(f.data, f.len);
    case 0x81:
        if (engine->Host())
            engine->Host()->Post(POST_SOLIDIFY);
        return k_nDone;
    case 0x84: ClearErrors(); return k_nDone;
    case 0x87: upload_locked = 1; return k_nDone;
    case 0x88: upload_locked = 0; return k_nDone;
    default:
        // Unsupported commands, and the raw memory commands: the simulator
        // exposes no byte memory.
        return k_nError;
    }
}

// --- multi-frame reads ---

uint8_t CPLCSlave::StartRead(const uint8_t* bytes, size_t length)
{
    length = std::min(length, xfer_buf.size());
    if (bytes != xfer_buf.data())
        std::memmove(xfer_buf.data(), bytes, length);
    xfer_total = length;
    xfer_pos = 0;
    const size_t full = length / k_nFrameMaxData;
    const size_t rest = length - full * k_nFrameMaxData;
    frames_left = static_cast<uint16_t>(rest ? full + 2 : full + 1);
    last_chunk = static_cast<uint8_t>(rest ? rest : k_nFrameMaxData);
    return NextChunk();
}

uint8_t CPLCSlave::NextChunk()
{
    if (frames_left == 0)
        return 0;
    if (frames_left == 1 || xfer_pos >= xfer_total) {
        frames_left = 0;
        return k_nClose;
    }
    const size_t n = std::min<size_t>(frames_left == 2 ? last_chunk : k_nFrameMaxData, xfer_total - xfer_pos);
    --frames_left;
    const uint8_t result = Reply(xfer_buf.data() + xfer_pos, n);
    xfer_pos += n;
    return result;
}

uint8_t CPLCSlave::ReadCommand(uint8_t command)
{
    if (rx_frame->seq != 0 && rx_frame->seq != 255)
        return NextChunk();
    switch (command) {
    case 0x46: return ReadWords();
    case 0x49: {
        if (!rx_done) {
            const uint8_t none = 0;
            return StartRead(&none, 1);
        }
        if (ExecWatchList(env->watch_unit) != k_nDone)
            return k_nError;
        return StartRead(m_watchReply.data(), m_watchReply.size());
    }
    case 0x4C: {
        const std::vector<uint8_t> list = force_table->ListForced();
        return StartRead(list.data(), list.size());
    }
    default: return Upload(k_blockOrder[command - 0x63]);
    }
}

uint8_t CPLCSlave::ReadWords()
{
    const S_FRAME_SHEET& f = *rx_frame;
    if (f.len < 6)
        return k_nError;
    const uint16_t count = Big16(f.data);
    const uint16_t start = Big16(f.data + 4);
    const size_t length = 6u + 2u * count;
    if (static_cast<long>(start) + count > elems->D_RANG() || length > xfer_buf.size())
        return k_nError;
    std::vector<uint8_t> out(f.data, f.data + 6);
    for (unsigned i = 0; i < count; ++i)
        PutBig16(out, elems->Get_D(start + i));
    return StartRead(out.data(), out.size());
}

uint8_t* CPLCSlave::Block(uint16_t number, uint32_t& capacity) const
{
    capacity = 0;
    if (!flash)
        return nullptr;
    switch (number) {
    case 1: capacity = flash->capacity[0]; return flash->block1;
    case 2: capacity = flash->capacity[1]; return flash->block2;
    case 8: capacity = flash->capacity[2]; return flash->block8;
    case 31: capacity = flash->capacity[3]; return flash->block31;
    case 4: capacity = flash->capacity[4]; return flash->block4;
    case 16: capacity = flash->capacity[5]; return flash->block16;
    default: return nullptr;
    }
}

uint8_t CPLCSlave::Upload(uint16_t number)
{
    if (upload_locked)
        return k_nError;
    uint32_t capacity = 0;
    const uint8_t* stored = Block(number, capacity);
    if (stored && g_fBlockIntact(stored, capacity))
        return StartRead(stored, g_fBlockLength(stored, capacity));
    // A damaged or missing block is answered with the built-in one; the
    // stored block stays as it is.
    const std::string& fallback = env->defaults.Block(number);
    if (fallback.empty())
        return k_nError;
    return StartRead(reinterpret_cast<const uint8_t*>(fallback.data()), fallback.size());
}

// --- receptions ---

uint8_t CPLCSlave::Receive(uint8_t command)
{
    const S_FRAME_SHEET& f = *rx_frame;
    if (f.seq == 0 || f.seq == 255) {
        m_bReceiving = true;
        m_bRefused = false;
        m_nLimit = command == 0x48 ? k_nWatchArea : xfer_buf.size();
        dl_count = 0;
        rx_done = 0;
        return 0;
    }
    if (!m_bReceiving)
        return k_nError;
    if (f.cmd == k_nClose) {
        m_bReceiving = false;
        rx_done = 1;
        if (m_bRefused)
            return k_nError;
        return FinishReception(command);
    }
    // Once refused, the rest of the reception is refused too.
    if (m_bRefused || dl_count + f.len > m_nLimit) {
        m_bRefused = true;
        return k_nError;
    }
    std::memcpy(xfer_buf.data() + dl_count, f.data, f.len);
    dl_count += f.len;
    return f.seq == 254 ? k_nDone : 0;
}

uint8_t CPLCSlave::FinishReception(uint8_t command)
{
    const uint8_t* data = xfer_buf.data();
    switch (command) {
    case 0x48:
        // Unit word and count byte at least; the list replaces the old one
        // only when it is whole.
        if (dl_count < 3)
            return k_nError;
        m_watchList.assign(data, data + dl_count);
        m_watchReply.assign(1, 0);
        env->watch_unit = Big16(data);
        watch_pending = 1;
        return k_nDone;
    case 0x79: return force_table->Force(data, dl_count);
    case 0x7A: return force_table->Unforce(data, dl_count);
    case 0x7C: return force_table->WriteList(data, dl_count);
    default: return k_nError;
    }
}

uint8_t CPLCSlave::Download(uint16_t number)
{
    const S_FRAME_SHEET& f = *rx_frame;
    uint32_t capacity = 0;
    if (f.seq == 0 || f.seq == 255) {
        m_bReceiving = true;
        m_bRefused = false;
        Block(number, capacity);
        if (number == k_nLcdBlock)
            capacity = k_nLcdCapacity;
        m_nLimit = std::min<size_t>(capacity, xfer_buf.size());
        dl_count = 0;
        rx_done = 0;
        return 0;
    }
    if (!m_bReceiving)
        return k_nError;
    if (f.cmd != k_nClose) {
        if (m_bRefused || dl_count + f.len > m_nLimit) {
            m_bRefused = true;
            return k_nError;
        }
        std::memcpy(xfer_buf.data() + dl_count, f.data, f.len);
        dl_count += f.len;
        return 0;
    }
    // The reception has ended, whatever the block's fate.
    m_bReceiving = false;
    rx_done = 1;
    if (m_bRefused || dl_count < k_nBlockMinSize)
        return k_nError;
    const uint8_t* block = xfer_buf.data();
    const size_t length = g_fBlockLength(block, dl_count);
    // Only a whole block of the received bytes, with head, trailer and CRC.
    if (length < k_nBlockMinSize || length > dl_count || length > m_nLimit || !g_fBlockIntact(block, length))
        return k_nError;
    // A program whose records do not decode (another byte order, a foreign
    // or misbuilt image) is refused before it replaces the stored one: the
    // PLC never runs misread code as if it were the user's.
    if (number == 1 && !engine->ProgramDecodes(block, length))
        return k_nError;
    if (number == k_nLcdBlock) {
        m_lcd.assign(block, block + length);
        return k_nDone;
    }
    if (!engine->flash_write(number, block, length))
        return k_nError;
    if (number == 2)
        engine->SysBlock().Parse();
    return k_nDone;
}

// --- passwords ---

uint8_t CPLCSlave::CheckPassword(const structPassword& pw) const
{
    const S_FRAME_SHEET& f = *rx_frame;
    if (f.len != pw.length)
        return k_nError;
    uint8_t diff = 0;
    for (uint8_t i = 0; i < pw.length; ++i)
        diff |= static_cast<uint8_t>(f.data[i] ^ pw.text[i]);
    return diff == 0 ? k_nDone : k_nError;
}

uint8_t CPLCSlave::SetPassword(structPassword& pw)
{
    const S_FRAME_SHEET& f = *rx_frame;
    if (f.len < 1)
        return k_nError;
    const unsigned n = f.data[0];
    if (1u + n > f.len || n != pw.length)
        return k_nError;
    uint8_t diff = 0;
    for (unsigned i = 0; i < n; ++i)
        diff |= static_cast<uint8_t>(f.data[1 + i] ^ pw.text[i]);
    if (diff)
        return k_nError;
    const unsigned length = f.len - 1u - n;
    if (length > 8)
        return k_nError;
    pw = structPassword{};
    pw.length = static_cast<uint8_t>(length);
    std::memcpy(pw.text, f.data + 1 + n, length);
    return k_nDone;
}

// --- clock ---

uint8_t CPLCSlave::ApplyClock(uint16_t year, uint16_t month, uint16_t day, uint16_t hour, uint16_t minute,
                              uint16_t second)
{
    static constexpr uint16_t k_days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    elems->Set_SM(193, 0);
    env->diag_flags[2] &= static_cast<uint8_t>(~0x01);
    // The clock keeps the years 2000..2099 only; a date it cannot keep is
    // refused rather than accepted and replaced later.
    bool valid = year >= 2000 && year <= 2099 && second <= 59 && minute <= 59 && hour <= 23 && month >= 1 &&
                 month <= 12 && day >= 1;
    if (valid)
        valid = day <= k_days[month - 1] + (month == 2 && year % 4 == 0 ? 1 : 0);
    if (valid && engine->SetClock(year, month, day, hour, minute, second))
        return 0;
    elems->Set_SM(193, 1);
    env->diag_flags[2] |= 0x01;
    return 23;
}

uint8_t CPLCSlave::SetClockCommand()
{
    const S_FRAME_SHEET& f = *rx_frame;
    if (f.len < 12)
        return k_nError;
    const uint8_t* d = f.data;
    return ApplyClock(Big16(d), Big16(d + 2), Big16(d + 4), Big16(d + 6), Big16(d + 8), Big16(d + 10)) == 0
               ? k_nDone
               : k_nError;
}

uint8_t CPLCSlave::ReadClock()
{
    // The clock runs in STOP as well: the registers are brought up to date
    // before they are read.
    const time_t t = static_cast<time_t>(engine->SimulatedNow());
    struct tm clock {};
    gmtime_r(&t, &clock);
    elems->Set_SD(100, static_cast<uint16_t>(clock.tm_year + 1900));
    elems->Set_SD(101, static_cast<uint16_t>(clock.tm_mon + 1));
    elems->Set_SD(102, static_cast<uint16_t>(clock.tm_mday));
    elems->Set_SD(103, static_cast<uint16_t>(clock.tm_hour));
    elems->Set_SD(104, static_cast<uint16_t>(clock.tm_min));
    elems->Set_SD(105, static_cast<uint16_t>(clock.tm_sec));
    elems->Set_SD(106, static_cast<uint16_t>(clock.tm_wday));
    std::vector<uint8_t> out;
    for (unsigned i = 100; i <= 106; ++i)
        PutBig16(out, elems->Get_SD(i));
    return Reply(out.data(), out.size());
}

// --- information ---

uint8_t CPLCSlave::ReadInfo()
{
    std::vector<uint8_t> out;
    for (unsigned sd : {0u, 1u, 2u, 3u, 20u, 4u, 30u, 31u, 32u})
        PutBig16(out, elems->Get_SD(sd));
    out.push_back(0);
    out.push_back(elems->Get_SM(0));
    out.push_back(0);
    out.push_back(elems->Get_SM(4));
    out.push_back(0);
    out.push_back(elems->Get_SM(3) ? 2 : elems->Get_SM(2) ? 1 : 0);
    PutBig16(out, elems->Get_SD(10));
    PutBig16(out, elems->Get_SD(11));
    out.resize(44, 0);
    PutBig16(out, elems->Get_SD(12));
    out.push_back(0x01);
    out.push_back(static_cast<uint8_t>(0x80 + (elems->Get_SD(120) & 0x7F)));
    const auto& table = engine->SysBlock().comm_table;
    std::vector<uint16_t> modules;
    for (unsigned i = 0; i < 4; ++i)
        if (table[i].kind & 0x1FFF)
            modules.push_back(table[i].kind);
    for (unsigned i : {7u, 6u, 5u, 4u})
        if (modules.size() < 4)
            modules.push_back(table[i].kind);
    for (uint16_t kind : modules)
        PutBig16(out, kind);
    return Reply(out.data(), out.size());
}

uint8_t CPLCSlave::ReadBlockInfo(uint16_t number)
{
    uint32_t capacity = 0;
    const uint8_t* stored = Block(number, capacity);
    uint8_t out[18] = {};
    if (stored && capacity >= k_nBlockHeadSize) {
        std::memcpy(out, stored + 6, 16);
        const size_t length = g_fBlockLength(stored, capacity);
        // The CRC bytes as stored, when the length word points inside the buffer.
        if (length >= k_nBlockMinSize && length <= capacity) {
            out[16] = stored[length - 4];
            out[17] = stored[length - 3];
        }
    }
    return Reply(out, sizeof out);
}

// --- clearing ---

uint8_t CPLCSlave::WriteDefault(uint16_t number)
{
    const std::string& block = env->defaults.Block(number);
    if (block.empty())
        return k_nError;
    engine->flash_write(number, reinterpret_cast<const uint8_t*>(block.data()), block.size());
    if (number == 2)
        engine->SysBlock().Parse();
    return k_nDone;
}

void CPLCSlave::ClearErrors()
{
    std::fill(std::begin(env->diag_flags), std::end(env->diag_flags), 0);
    elems->Set_SM(3, 0);
    elems->Set_SD(3, 0);
    for (unsigned i = 20; i <= 24; ++i)
        elems->Set_SD(i, 0);
}

uint8_t CPLCSlave::FormatPLC()
{
    elems->sm_sd_initial();
    elems->x_y_ini();
    elems->element_ini();
    ResetPasswords();
    force_table->Clear();
    ClearErrors();
    for (uint16_t number : {1, 2, 8, 4, 16})
        WriteDefault(number);
    const uint16_t model = elems->LayoutCode();
    if (model == 20 || model == 201)
        WriteDefault(31);
    return k_nDone;
}

// --- watch list ---

uint8_t CPLCSlave::ExecWatchList(uint16_t unit)
{
    if (watch_pending != 1)
        return k_nDone;
    if (m_watchList.size() < 3) {
        m_watchReply.assign(1, 0);
        watch_pending = 0;
        return k_nDone;
    }
    const uint8_t level = env->intr_level;
    if (level < env->running_unit.size() && unit != env->running_unit[level])
        env->watch_context = 0;
    structLocalContext local;
    if (env->watch_unit == 0) {
        local.level = 0;
    } else {
        local.level = level;
        local.allowed = env->watch_context == 1;
    }
    const unsigned count = m_watchList[2];
    size_t at = 3;
    std::vector<uint8_t> answer(1, 0);
    for (unsigned n = 0; n < count; ++n) {
        structElemHead head;
        if (!g_fParseElemHead(m_watchList.data() + at, m_watchList.size() - at, head)) {
            env->watch_context = 1;
            return k_nError;
        }
        uint32_t value = 0;
        if (g_fReadElem(*elems, head, local, value) == k_nDone) {
            answer.insert(answer.end(), m_watchList.begin() + static_cast<long>(at),
                          m_watchList.begin() + static_cast<long>(at + head.headLength));
            for (int shift = (head.width - 1) * 8; shift >= 0; shift -= 8)
                answer.push_back(static_cast<uint8_t>(value >> shift));
            ++answer[0];
        }
        at += head.headLength;
    }
    m_watchReply = std::move(answer);
    env->watch_context = 1;
    watch_pending = 0;
    return k_nDone;
}

void CPLCSlave::OnUnitEnd(uint16_t unit)
{
    if (unit == env->watch_unit && rx_done == 1)
        ExecWatchList(unit);
}

// --- retained-data image ---

bool CPLCSlave::RetainRanges(std::array<uint16_t, 20>& words) const
{
    uint32_t capacity = 0;
    const uint8_t* block = Block(2, capacity);
    if (!block || !g_fBlockIntact(block, capacity) || g_fBlockLength(block, capacity) < 70)
        return false;
    for (unsigned i = 0; i < 20; ++i)
        words[i] = Big16(block + 26 + 2 * i);
    return true;
}

namespace {

// Walks the retained ranges in image order; `visit` gets (area, element
// number) for every element and moves the cursor itself.
template <typename Visit>
void ForEachRetained(CPLCElems& elems, const std::array<uint16_t, 20>& w, bool allRanges, Visit visit)
{
    // Pairs: M1, M2, S1, S2, C1, C2, T1, T2, D1, D2.
    for (unsigned pair = 0; pair < 10; ++pair) {
        const bool second = pair % 2 == 1;
        const unsigned area = pair / 2; // 0 M, 1 S, 2 C, 3 T, 4 D
        if (!allRanges && (second || area == 3))
            continue;
        const unsigned start = w[2 * pair];
        const unsigned count = w[2 * pair + 1];
        long size = 0;
        switch (area) {
        case 0: size = elems.M_RANG(); break;
        case 1: size = elems.S_RANG(); break;
        case 2: size = elems.C_RANG(); break;
        case 3: size = std::min<long>(elems.T_RANG(), CPLCElems::k_nTimers); break;
        default: size = elems.D_RANG(); break;
        }
        if (count == 0 || static_cast<long>(start) + count > size)
            continue;
        visit(area, start, count);
    }
}

} // namespace

size_t CPLCSlave::SaveRetained()
{
    if (!flash || !flash->save_image || flash->save_capacity < 8 || !elems)
        return 0;
    std::array<uint16_t, 20> w{};
    if (!RetainRanges(w))
        return 0;
    const uint16_t model = elems->LayoutCode();
    const bool all = model == 20 || model == 201;
    std::vector<uint8_t> out{0xAA, 0xAA, 0, 0};
    auto le16 = [&](uint16_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto le32 = [&](uint32_t v) {
        le16(static_cast<uint16_t>(v));
        le16(static_cast<uint16_t>(v >> 16));
    };
    ForEachRetained(*elems, w, all, [&](unsigned area, unsigned start, unsigned count) {
        for (unsigned i = start; i < start + count; ++i) {
            switch (area) {
            case 0: out.push_back(elems->Get_M(i)); break;
            case 1: out.push_back(elems->Get_S(i)); break;
            case 2: out.push_back(elems->Get_C(i)); break;
            case 3: out.push_back(elems->Get_T(i)); break;
            default: le16(elems->Get_D(i)); break;
            }
        }
        if (area == 2) {
            for (unsigned i = start; i < start + count; ++i) {
                if (i < 200)
                    le16(elems->Get_C_CV16(i));
                else if (const uint32_t* v = elems->CV32Ptr(i))
                    le32(*v);
                else
                    le32(0);
            }
        } else if (area == 3) {
            for (unsigned i = start; i < start + count; ++i)
                le16(static_cast<uint16_t>(elems->Get_TV(i)));
        }
    });
    if (out.size() % 2)
        out.push_back(0);
    const size_t p = out.size();
    if (p + 4 > flash->save_capacity)
        return 0; // the image does not fit: the stored one stays
    out[2] = static_cast<uint8_t>((p + 2) & 0xFF);
    out[3] = static_cast<uint8_t>((p + 2) >> 8);
    const uint16_t crc = CCommunication::crc_ccitt(out.data(), static_cast<unsigned>(p));
    le16(crc);
    out.push_back(0x55);
    out.push_back(0x55);
    std::memcpy(flash->save_image, out.data(), out.size());
    return out.size();
}

void CPLCSlave::LoadRetained()
{
    if (!flash || !flash->save_image || flash->save_capacity < 8 || !elems)
        return;
    const uint8_t* image = flash->save_image;
    const size_t n = static_cast<size_t>(image[2] | (image[3] << 8));
    if (n == 0)
        return;
    // An image that is not whole (head, CRC, trailer) is not loaded.
    const size_t p = n - 2;
    if (n < 6 || n + 2 > flash->save_capacity || image[0] != 0xAA || image[1] != 0xAA || image[n] != 0x55 ||
        image[n + 1] != 0x55 || CCommunication::crc_ccitt(image, static_cast<unsigned>(p)) != (image[p] | (image[p + 1] << 8)))
        return;
    std::array<uint16_t, 20> w{};
    if (!RetainRanges(w))
        return;
    const uint16_t model = elems->LayoutCode();
    const bool all = model == 20 || model == 201;
    size_t at = 4;
    bool ok = true;
    auto take = [&](size_t bytes) {
        if (!ok || at + bytes > p) {
            ok = false;
            return static_cast<const uint8_t*>(nullptr);
        }
        const uint8_t* q = image + at;
        at += bytes;
        return q;
    };
    auto le16 = [&]() -> uint16_t {
        const uint8_t* q = take(2);
        return q ? static_cast<uint16_t>(q[0] | (q[1] << 8)) : 0;
    };
    ForEachRetained(*elems, w, all, [&](unsigned area, unsigned start, unsigned count) {
        for (unsigned i = start; i < start + count && ok; ++i) {
            if (area == 4) {
                const uint16_t v = le16();
                if (ok)
                    elems->Set_D(i, v);
                continue;
            }
            const uint8_t* q = take(1);
            if (!q)
                break;
            switch (area) {
            case 0: elems->Set_M(i, *q); break;
            case 1: elems->Set_S(i, *q); break;
            case 2: elems->Set_C(i, *q); break;
            default: elems->Set_T(i, *q); break;
            }
        }
        if (area == 2) {
            for (unsigned i = start; i < start + count && ok; ++i) {
                if (i < 200) {
                    const uint16_t v = le16();
                    if (ok)
                        elems->Set_C_CV16(i, v);
                } else {
                    const uint32_t low = le16();
                    const uint32_t high = le16();
                    if (uint32_t* slot = elems->CV32Ptr(i); slot && ok)
                        *slot = low | (high << 16);
                }
            }
        } else if (area == 3) {
            for (unsigned i = start; i < start + count && ok; ++i) {
                const uint16_t v = le16();
                if (ok)
                    elems->Set_TV(i, static_cast<int16_t>(v));
            }
        }
    });
}

} // namespace sim
