// Program execution: the handler tables, the dispatcher and the program check.

#include "sim/ExecUCode.h"

#include "sim/FlashBlock.h"
#include "sim/InstructionLengths.h"

#include "defs/InstructionTable.h"

#include <cstring>

namespace sim {

namespace {

// The walk ends well on this word alone. ci_ins_jmp leaves the cursor on it, so WalkProgram can
// read it a second time and tell the end from a bad instruction.
constexpr uint16_t k_wEndWord = inst::Opcode::END;

} // namespace

// Fills the handler, length and movesIp tables that pou_excuter, Executes and the walk look up by
// CodeIndex. The order matters: a later entry for the same code replaces an earlier one.
void CExecUCode::BuildTables()
{
    size_t count = 0;
    const structInstructionLength* lengths = g_fInstructionLengths(count);
    for (size_t i = 0; i < count; ++i) {
        const unsigned index = CodeIndex(lengths[i].code);
        m_lengths[index] = lengths[i].length;
        // Gives the code a handler, since the dispatcher ends the unit with RUNERR_NOT_EXECUTABLE
        // where it finds none. A binding made below for the same code takes its place.
        if (lengths[i].noEffect)
            m_handlers[index] = &CExecUCode::f_CI_NoEffect;
    }
    using namespace inst::Opcode;
    // The third field says that the handler moves e->ip itself. The dispatcher then adds no
    // length; a wrong value would either skip bytes twice or leave the pointer on the same
    // instruction.
    const structBinding bindings[] = {
        {LDLM, &CExecUCode::f_CI_LM, true}, {LDILM, &CExecUCode::f_CI_LM, true},
        {ANDLM, &CExecUCode::f_CI_LM, true}, {ANILM, &CExecUCode::f_CI_LM, true},
        {ORLM, &CExecUCode::f_CI_LM, true}, {ORILM, &CExecUCode::f_CI_LM, true},
        {OUTLM, &CExecUCode::f_CI_LM, true}, {SETLM, &CExecUCode::f_CI_LM, true},
        {RSTLM, &CExecUCode::f_CI_LM, true},
        {EU, &CExecUCode::f_CI_EU, true}, {ED, &CExecUCode::f_CI_ED, true},
        {ALT, &CExecUCode::f_CI_ALT, false},
        {TON, &CExecUCode::f_CI_TON, false}, {TONR, &CExecUCode::f_CI_TONR, false},
        {TOF, &CExecUCode::f_CI_TOF, false}, {TMON, &CExecUCode::f_CI_TMON, false},
        {CTU, &CExecUCode::f_CI_CTU, false}, {CTR, &CExecUCode::f_CI_CTR, false},
        {DCNT, &CExecUCode::f_CI_DCNT, false},
        {RSTTA, &CExecUCode::f_CI_RST_T, true}, {RSTCA, &CExecUCode::f_CI_RST_C, true},
    };
    // Writes both entries together, so a replaced handler never keeps the movesIp value of the one
    // before it.
    auto bind = [this](std::span<const structBinding> list) {
        for (const structBinding& b : list) {
            m_handlers[CodeIndex(b.code)] = b.handler;
            m_movesIp[CodeIndex(b.code)] = b.movesIp ? 1 : 0;
        }
    };
    bind(bindings);
    for (auto family : {ControlBindings(), StepLadderBindings(), CompareBindings(), MoveBindings(), ArithmeticBindings(), ShiftBindings(), ConvertBindings(),
                        TableBindings(), ClockBindings(), WaveBindings(), PulseBindings(), InterpolationBindings(),
                        HighSpeedBindings()})
        bind(family);
}

// Answers whether the dispatcher could run a code. A code from 0xF000 up needs a handler and also
// a way forward, a table length or a handler that moves the pointer; with neither, the loop would
// run the same instruction again and again.
bool CExecUCode::Executes(uint16_t code) const
{
    if (code >= 0xF000)
        return m_handlers[CodeIndex(code)] != nullptr &&
               (m_lengths[CodeIndex(code)] != 0 || m_movesIp[CodeIndex(code)] != 0);
    // Stack instructions (0xA0..0xA6) and the basic ones: their operation
    // in the high nibble of the first byte, the element class beside it.
    const uint8_t first = static_cast<uint8_t>(code >> 8);
    if (first >= 0xA0 && first <= 0xA6)
        return true;
    // A basic instruction comes here as one byte in the low half, unlike a stack instruction,
    // which sits in the high half. 0x0071 gives op 7 and passes; 0x00A1 gives op 10 and does not.
    const unsigned op = (code & 0xF0) >> 4;
    return first == 0 && op >= 1 && op <= 9;
}

// Runs instructions from byte offset `start` until one ends the unit, a stop is asked for or a
// code has no handler. An instruction that fails with another status is reported through ErrDisps,
// and the loop goes on behind it.
uint8_t CExecUCode::pou_excuter(uint32_t start)
{
    // Both bytes of the first instruction word must lie in the program, so an empty one, as
    // ucode_compiler leaves it after a failed walk, is refused here. The loop itself has no bounds
    // check and relies on that walk.
    if (start + 2 > m_program.size())
        return RUNERR_NOT_EXECUTABLE;
    EXC_ENV e;
    e.ip = m_program.data() + start;
    ins_status = 0;
    // A unit starts with no loop open on its level.
    if (env.intr_level < env.for_frame.size())
        env.for_frame[env.intr_level] = structForFrame{};
    // What changed before the unit began (between passes, in the caller) is
    // looked at after its first instruction.
    env.Attend(ATTN_RECHECK);
    // Kept local while the loop runs. A return from inside the loop has to add it to `executed`
    // first, or the instructions of this unit are not counted.
    uint64_t count = 0;
    // The basic instructions run here on their own copy of the logic stack
    // and the instruction pointer; a handler gets them in `e`.
    const structBitAreas areas = BitAreas();
    // These copies are the current state between handlers. They must go into `e` before a handler
    // runs and be read back afterwards, because a handler may change both.
    const uint8_t* ip = e.ip;
    uint32_t logic = e.logic;
    for (;;) {
        uint8_t status;
        // One byte decides the route, the same split WalkProgram makes. No length is added in this
        // branch: g_fExecBasic works on `ip` and `logic` directly.
        if (*ip < 0xF0) {
            bool errorRelays = false;
            status = g_fExecBasic(ip, logic, areas, errorRelays);
            if (errorRelays) [[unlikely]]
                env.Attend(ATTN_ERROR_FLAGS);
        } else {
            cur_opcode = *ip;
            // The instruction word is stored high byte first: bytes 0xF1 0x02 give 0xF102.
            cur_code = static_cast<uint16_t>((ip[0] << 8) | ip[1]);
            const unsigned index = CodeIndex(cur_code);
            const Handler handler = m_handlers[index];
            if (!handler) {
                executed += count;
                ins_status = RUNERR_NOT_EXECUTABLE;
                ErrDisps(RUNERR_NOT_EXECUTABLE);
                env.intr_enabled = 0;
                return RUNERR_NOT_EXECUTABLE;
            }
            e.ip = ip;
            e.logic = logic;
            status = (this->*handler)(&e);
            // A failing instruction is stepped over as well, so the loop can continue with the
            // next one. On STATUS_END_MAIN the pointer stays on the instruction.
            if (!m_movesIp[index] && status != STATUS_END_MAIN)
                e.ip += m_lengths[index];
            ip = e.ip;
            logic = e.logic;
        }
        ++count;
        // The common case: the instruction completed and nothing asks for
        // attention, so the next one follows at once.
        if (status <= STATUS_DONE && env.attention.load(std::memory_order_relaxed) == 0) [[likely]]
            continue;
        ins_status = status;
        if (status <= STATUS_DONE) {
            // An instruction has completed, so the error relays of an earlier one are cleared. The
            // size test covers the highest index used, 22.
            std::vector<uint8_t>& sm = elems.SMArea();
            if (sm.size() > 22 && (sm[20] | sm[21] | sm[22]))
                sm[20] = sm[21] = sm[22] = 0;
        } else if (status <= STATUS_END_SBR) {
            // The unit's own end. The status goes back unchanged, so the caller can tell which end
            // it was; attention bits not yet dealt with stay set.
            executed += count;
            return status;
        } else if (status == STATUS_STOP) {
            executed += count;
            // The flag outlives this call, unlike the returned status, and the test further down
            // ends a loop that finds it set.
            env.cmd_flags |= CMD_ERROR_STOP;
            return status;
        } else {
            ErrDisps(status);
        }
        // Everything asked for so far is dealt with below; what is asked
        // for meanwhile sets its bit again.
        env.attention.exchange(0, std::memory_order_acquire);
        if (m_nPendingTicks.load(std::memory_order_relaxed))
            DrainTicks();
        // Work in either queue leads to both calls.
        if (env.uiq1_count.load(std::memory_order_relaxed) || env.uiq2_count.load(std::memory_order_relaxed)) {
            task_mgr.RunUserIntr();
            task_mgr.RunUserIntr2();
        }
        // Starts at 1000 counts: with scan_start_ms at 5000, ms_count 5999 does not call it and
        // 6000 does. Once ovt_count is nonzero, the call is repeated whatever the time.
        if (env.ms_count.load(std::memory_order_relaxed) - env.scan_start_ms >= 1000 || ovt_count)
            jdg_run_ovt();
        // Tested after the calls above, since the flag may have been set during any of them.
        // Interrupts are disabled before the unit ends.
        if (env.cmd_flags & CMD_ERROR_STOP) {
            executed += count;
            env.intr_enabled = 0;
            return STATUS_STOP;
        }
        // What is still owed after this instruction: the error relays to
        // clear, queued requests (a routine of the same queue runs, or one
        // was refused), the watchdog's second check.
        uint32_t owed = 0;
        const std::vector<uint8_t>& sm = elems.SMArea();
        // If a failing instruction has left sm[20] on, this bit brings the next one through the
        // slow path too. If that one completes, the relays are cleared above.
        if (sm.size() > 22 && (sm[20] | sm[21] | sm[22]))
            owed |= ATTN_ERROR_FLAGS;
        if (env.uiq1_count.load(std::memory_order_relaxed) || env.uiq2_count.load(std::memory_order_relaxed))
            owed |= ATTN_INTR;
        if (ovt_count)
            owed |= ATTN_WATCHDOG;
        // `attention` was emptied above. Without raising the bits again, the fast path would pass
        // over the remaining work until some other request came in.
        if (owed)
            env.Attend(owed);
    }
}

// Steps over one stack or basic instruction: 0 with the cursor moved, 1 with the cursor left where
// it was. The new cursor is not compared with `end`; WalkProgram does that before it reads on.
int CExecUCode::si_ins_jmp(const uint8_t* program, size_t& cursor, size_t end) const
{
    const uint8_t code = program[cursor];
    const uint8_t op = code >> 4;
    const uint8_t cls = code & 0x0F;
    if (code >= 0xA0 && code <= 0xA6) {
        cursor += 2;
        return 0;
    }
    // Element classes 0 and 15 are refused for all nine operations. So are the bytes 0xA7 to 0xEF,
    // whose high nibble is above 9.
    if (op < 1 || op > 9 || cls == 0x0 || cls == 0xF)
        return 1;
    // Operations 7 to 9 take fewer element classes than 1 to 6: 0x72 passes, while 0x71 and 0x77
    // are refused.
    const bool writes = op >= 7;
    if (writes && (cls == 0x1 || cls == 0x3 || cls == 0x4 || cls == 0x7))
        return 1;
    // Classes 6 and 7 take two more bytes, so 0x16 moves the cursor by 4 and 0x12 by 2. Class 7
    // gets here with operations 1 to 6 alone.
    cursor += (cls == 0x6 || cls == 0x7) ? 4 : 2;
    (void)end;
    return 0;
}

// Steps over one instruction from 0xF0 up. It returns 1 for the end word as well as for an error,
// so the caller needs `refused` and the word under the cursor to tell them apart. With
// `registering` 0 it checks the same rules but writes nothing to env.
int CExecUCode::ci_ins_jmp(const uint8_t* program, size_t& cursor, size_t end, int registering, bool& refused)
{
    if (cursor + 2 > end)
        return 1;
    const uint16_t code = g_fReadBE16(program + cursor);
    if (code == k_wEndWord)
        return 1;
    if (code == inst::Opcode::SBR || code == inst::Opcode::INTR) {
        if (cursor + 4 > end)
            return 1;
        const uint16_t number = g_fReadBE16(program + cursor + 2);
        if (code == inst::Opcode::SBR) {
            // The number becomes an index into the entry tables, so it has to be below their size
            // before anything is stored.
            if (number >= CExecEnv::k_nSubroutines) {
                refused = true;
                return 1;
            }
            if (registering) {
                // The entry is the byte offset of the SBR word itself. If two subroutines carry
                // the same number, the later one in the program replaces the earlier.
                env.sbr_entry[number] = static_cast<uint32_t>(cursor);
                env.sbr_known[number] = 1;
            }
        } else {
            // The entry table has one row per interrupt source.
            if (number >= CExecEnv::k_nIntrSources) {
                refused = true;
                return 1;
            }
            if (registering) {
                // Stores the entry and arms the input in the same step, so a walk that merely
                // checks a program arms nothing.
                env.intr_entry[number].entry = static_cast<uint32_t>(cursor);
                ArmInput(static_cast<uint8_t>(number));
            }
        }
        cursor += 4;
        return 0;
    }
    if (code == inst::Opcode::STL || code == inst::Opcode::SETSA || code == inst::Opcode::OUTSA ||
        code == inst::Opcode::RSTSA) {
        // Steps are numbered within the S area.
        if (cursor + 6 > end || !StepNumberValid(g_fReadBE16(program + cursor + 4))) {
            refused = true;
            return 1;
        }
    }
    if (code == inst::Opcode::CALL) {
        // The length of a CALL is worked out from its own bytes, with the rest of the program as
        // the limit. 0 means it could not be.
        const size_t length = g_fCallLength(program + cursor, end - cursor);
        if (length == 0)
            return 1;
        cursor += length;
        return 0;
    }
    const uint8_t length = m_lengths[CodeIndex(code)];
    // Length 0 marks a code without a known length. Accepting it would leave the cursor in place
    // and the walk would never end.
    if (length == 0)
        return 1;
    cursor += length;
    return 0;
}

// Loads the program from flash block 1 and registers its subroutines and interrupt routines.
// Returns 0 when the program is ready; on any failure it returns 1 and m_program is empty.
int CExecUCode::ucode_compiler()
{
    // Cleared before the first test, so the early returns cannot leave the previous program in
    // place.
    m_program.clear();
    if (!flash || !flash->block1)
        return 1;
    const size_t capacity = flash->capacity[0];
    if (!g_fBlockIntact(flash->block1, capacity))
        return 1;
    const size_t length = g_fBlockLength(flash->block1, capacity);
    m_program.assign(flash->block1, flash->block1 + length);
    // Must come before the walk, which writes subroutine and interrupt entries into env.
    env.init_struct_int();
    if (WalkProgram(m_program.data(), length, 1) != 0) {
        m_program.clear();
        return 1;
    }
    return 0;
}

// Makes the same walk over the caller's bytes without registering, so neither the loaded program
// nor env changes.
bool CExecUCode::ProgramDecodes(const uint8_t* block, size_t available)
{
    if (!block || !g_fBlockIntact(block, available))
        return false;
    return WalkProgram(block, g_fBlockLength(block, available), 0) == 0;
}

// Walks from the first instruction to the end word and returns 0 only if it gets there through
// instructions it can measure.
int CExecUCode::WalkProgram(const uint8_t* program, size_t length, int registering)
{
    if (length < k_nBlockMinSize)
        return 1;
    // For a length of 100, `end` is 96 and `limit` 95. The end word may start at 94 at the latest;
    // an instruction that brings the cursor to 96 fails.
    const size_t limit = length - 5;
    const size_t end = length - 4; // the CRC: no instruction byte lies there
    // The word at offset 4 selects the header size: 2 means instructions start at byte 26, any
    // other value at 24.
    size_t cursor = g_fReadBE16(program + 4) == 2 ? 26 : 24;
    for (;;) {
        if (cursor + 2 > end)
            return 1;
        if (program[cursor] >= 0xF0) {
            bool refused = false;
            if (ci_ins_jmp(program, cursor, end, registering, refused) != 0)
                return !refused && g_fReadBE16(program + cursor) == k_wEndWord ? 0 : 1;
        } else if (si_ins_jmp(program, cursor, end) != 0) {
            return 1;
        }
        if (cursor > limit)
            return 1;
    }
}

// Flash image.

bool CExecUCode::flash_write(uint16_t number, const uint8_t* block, size_t available)
{
    if (!flash || !block)
        return false;
    uint8_t* target = nullptr;
    uint32_t capacity = 0;
    // The capacity index follows the order of these cases, not the block number: block 31 uses
    // capacity[3] and block 4 uses capacity[4].
    switch (number) {
    case 1: target = flash->block1; capacity = flash->capacity[0]; break;
    case 2: target = flash->block2; capacity = flash->capacity[1]; break;
    case 8: target = flash->block8; capacity = flash->capacity[2]; break;
    case 31: target = flash->block31; capacity = flash->capacity[3]; break;
    case 4: target = flash->block4; capacity = flash->capacity[4]; break;
    case 16: target = flash->block16; capacity = flash->capacity[5]; break;
    default: return false;
    }
    const size_t length = g_fBlockLength(block, available);
    // The block's own length is believed only within both buffers.
    if (!target || length < k_nBlockMinSize || length > available || length > capacity)
        return false;
    // memmove also allows a block that overlaps its target. Bytes of the target behind `length`
    // keep their old contents.
    std::memmove(target, block, length);
    return true;
}

// Returns 1 if the stored block was intact. 0 means it was not, even though the default block may
// have replaced it by then.
int CExecUCode::FileVerify(uint16_t number)
{
    if (!flash)
        return 0;
    const uint8_t* stored = nullptr;
    uint32_t capacity = 0;
    switch (number) {
    case 1: stored = flash->block1; capacity = flash->capacity[0]; break;
    case 2: stored = flash->block2; capacity = flash->capacity[1]; break;
    case 8: stored = flash->block8; capacity = flash->capacity[2]; break;
    case 31: stored = flash->block31; capacity = flash->capacity[3]; break;
    case 4: stored = flash->block4; capacity = flash->capacity[4]; break;
    case 16: stored = flash->block16; capacity = flash->capacity[5]; break;
    default: return 0;
    }
    // A block without storage counts as damaged; flash_write then refuses the replacement too.
    if (stored && g_fBlockIntact(stored, capacity))
        return 1;
    const std::string& fallback = env.defaults.Block(number);
    flash_write(number, reinterpret_cast<const uint8_t*>(fallback.data()), fallback.size());
    return 0;
}

// Sets up the elements, then the defaults for the model, then the flash blocks, and last the pulse
// parameters in SD84 to SD87.
void CExecUCode::SysIni()
{
    elems.x_y_ini();
    elems.element_ini();
    elems.sm_sd_initial();
    const uint16_t model = elems.LayoutCode();
    // Both branches below take blocks from env.defaults, so this has to come first.
    env.InitDefaultFile(model);
    const bool withSource = model == 20 || model == 201;
    uint8_t* d = env.diag_flags;
    // Restoring overwrites the blocks without looking at them and leaves the diagnostic flags
    // alone. The other branch replaces only blocks that fail their check.
    if (restore_defaults) {
        for (uint16_t number : {1, 2, 8, 4, 16}) {
            const std::string& block = env.defaults.Block(number);
            flash_write(number, reinterpret_cast<const uint8_t*>(block.data()), block.size());
        }
        if (withSource) {
            const std::string& block = env.defaults.Block(31);
            flash_write(31, reinterpret_cast<const uint8_t*>(block.data()), block.size());
        }
    } else {
        // Clears the bit when the block is intact, so a flag from an earlier run does not stay;
        // the other bits of the byte are kept.
        auto flag = [](uint8_t& byte, uint8_t bit, bool damaged) {
            byte = damaged ? static_cast<uint8_t>(byte | bit) : static_cast<uint8_t>(byte & ~bit);
        };
        flag(d[0], 0x20, !FileVerify(1));
        flag(d[0], 0x40, !FileVerify(2));
        flag(d[0], 0x80, !FileVerify(8));
        // The POU table and the data source share one flag: either damaged sets it.
        bool pouOrSource = !FileVerify(4);
        flag(d[2], 0x10, !FileVerify(16));
        // FileVerify(31) stands on the left so that it runs even if block 4 was damaged. With the
        // operands swapped, || would skip it and block 31 would go unrepaired.
        if (withSource)
            pouOrSource = !FileVerify(31) || pouOrSource;
        flag(d[2], 0x08, pouOrSource);
    }
    // SD85 and SD86 are the high and low word of one number: 1 * 65536 + 34464 = 100000.
    // PositionFrq_change reads all four.
    elems.Set_SD(84, 5000);
    elems.Set_SD(85, 1);
    elems.Set_SD(86, 0x86A0);
    elems.Set_SD(87, 1000);
}

} // namespace sim
