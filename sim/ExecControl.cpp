// Program control: unit headers and returns, calls with parameters, jumps,
// master-control areas and loops, and the walk over instructions that a
// jump, a switched-off area or a skipped loop makes.

#include "sim/ExecUCode.h"

#include "sim/FlashBlock.h"
#include "sim/InstructionLengths.h"

#include "defs/InstructionTable.h"

#include <bit>

namespace sim {

namespace {

using namespace inst::Opcode;

// Runs the instructions that decide where execution goes next. A handler reads its operands
// big-endian behind e->ip, tests bit 0 of e->logic, and then either moves e->ip or returns a
// status that ends the unit. Jumps, switched-off areas and skipped loops share one walk: a byte
// cursor is tested with CodeAt and moved by one_ins_jmp, which counts in env.skip_steps, so a walk
// has to start with that counter at zero. Running unit and open loops are kept per env.intr_level,
// and CALL raises that level around the callee after in_pass has filled the callee's locals and
// before out_pass copies results back.
inline bool On(const EXC_ENV* e) { return (e->logic & 1) != 0; }

// Value types of CALL parameters.
enum : uint16_t { PARAM_BIT = 1, PARAM_WORD = 2, PARAM_INT = 4, PARAM_DWORD = 8, PARAM_DINT = 16, PARAM_REAL = 32 };

// Instructions whose own handler, run with a false logic result, switches
// them off when an area they stand in is walked over.
bool SwitchedOffByHandler(uint16_t code)
{
    switch (code) {
    case DHSCS: case DHSCI: case DHSCR: case DHSZ: case DHST: case DHSP:
    case PLSY: case PLSR: case PWM: case SPD: case HCNT: case PLS: case BOUT: case LIN: case CW: case CCW:
        return true;
    default:
        return false;
    }
}

} // namespace

// Walking over instructions.

uint16_t CExecUCode::CodeAt(size_t cursor) const
{
    // With fewer than two bytes left the answer is END, so a walker can ask at the end of the code
    // without reading past it; its next one_ins_jmp then fails and ends the walk.
    return cursor + 2 <= CodeEnd() ? g_fReadBE16(m_program.data() + cursor) : uint16_t{END};
}

// Moves the cursor over one instruction and returns 1, or returns 0 when the walk has to stop: no
// code left, an instruction that can't be measured, or more steps than the limit. The step counter
// is not reset here, so the limit covers a whole walk and not a single call.
int CExecUCode::one_ins_jmp(size_t& cursor, unsigned limit)
{
    const size_t end = CodeEnd();
    if (cursor + 2 > end)
        return 0;
    int failed = 0;
    // A first byte below 0xF0 is a complete one-byte code; from 0xF0 up the code takes two bytes
    // and has its own length routine.
    if (m_program[cursor] < 0xF0) {
        failed = si_ins_jmp(m_program.data(), cursor, end);
    } else {
        bool refused = false;
        failed = ci_ins_jmp(m_program.data(), cursor, end, 0, refused);
    }
    // The instruction just passed may have been the last one, so the new position is tested as
    // well.
    if (failed || cursor + 2 > end)
        return 0;
    // Counted before the comparison: with a limit of 3 and a counter at 0, three steps succeed and
    // the fourth returns 0.
    return ++env.skip_steps <= limit ? 1 : 0;
}

void CExecUCode::RunSwitchedOff(size_t cursor)
{
    const Handler handler = m_handlers[CodeIndex(CodeAt(cursor))];
    if (!handler)
        return;
    // A separate EXC_ENV leaves the walking instruction's own pointer and logic result untouched
    // while the other handler runs.
    EXC_ENV off;
    off.ip = m_program.data() + cursor;
    (void)(this->*handler)(&off);
}

// Switches off the one instruction at the cursor and leaves the cursor where it is; the caller
// steps on. Codes not named here keep their state, so the walk changes outputs, timers and edges
// but no data words.
void CExecUCode::jmp_clear(size_t cursor)
{
    if (cursor + 2 > CodeEnd())
        return;
    const uint8_t* p = m_program.data() + cursor;
    if (p[0] < 0xF0) {
        std::vector<uint8_t>* area = nullptr;
        // In the short forms the byte after the code is the bit number; 0x7E adds 256 to reach the
        // next block, and 0x76 replaces it with a 16-bit number.
        unsigned number = p[1];
        switch (p[0]) {
        case 0x72: area = &elems.YArea(); break;
        case 0x75: area = &elems.SMArea(); break;
        case 0x7E: area = &elems.SMArea(); number += 256; break;
        case 0x76: area = &elems.MArea(); number = g_fReadBE16(p + 2); break;
        case 0x78: case 0x79: case 0x7A: case 0x7B: case 0x7C: case 0x7D:
            area = &elems.MArea();
            // The code byte itself picks the block of 256 relays: 0x7A followed by 5 is 2 * 256 +
            // 5 = 517.
            number += 256 * (p[0] - 0x78);
            break;
        default: return;
        }
        if (number < area->size())
            (*area)[number] = 0;
        return;
    }
    const uint16_t code = g_fReadBE16(p);
    switch (code) {
    case OUTLM: elems.Set_LM(env.intr_level, p[5], 0); break;
    case TON: case TOF: rst_timer(p[5]); break;
    // Unlike TON and TOF, which are reset, TONR loses its running flag alone; the other flags in
    // the byte stay.
    case TONR: env.tmr_flags[p[5]] &= static_cast<uint8_t>(~TMR_RUNNING); break;
    case EU: case ED: {
        const unsigned number = g_fReadBE16(p + 2);
        if (number < edge_mem.size())
            edge_mem[number] |= 0x02;
        break;
    }
    default:
        if (SwitchedOffByHandler(code))
            RunSwitchedOff(cursor);
        break;
    }
}

// Unit headers and returns.

uint8_t CExecUCode::f_CI_SBR(EXC_ENV* e)
{
    // The high byte becomes 1 for a subroutine whose ip[2] is 0, so number 5 is stored as 0x0105.
    // The search in f_CI_CJ depends on this form to find the start of the running subroutine.
    if (env.intr_level < env.running_unit.size())
        env.running_unit[env.intr_level] = static_cast<uint16_t>((e->ip[2] + 1) * 256 + e->ip[3]);
    e->ip += 4;
    return STATUS_DONE;
}

uint8_t CExecUCode::f_CI_INTR(EXC_ENV* e)
{
    // Interrupt 3 is stored as 0x0203; the different high byte keeps f_CI_CJ from taking the low
    // byte for a subroutine number.
    if (env.intr_level < env.running_unit.size())
        env.running_unit[env.intr_level] = static_cast<uint16_t>(g_fReadBE16(e->ip + 2) + 0x200);
    e->ip += 4;
    return STATUS_DONE;
}

// Reports the unit noted by its header before ending it. The pointer stays put, as the status ends
// the unit.
uint8_t CExecUCode::f_CI_SRET(EXC_ENV*)
{
    if (env.intr_level < env.running_unit.size())
        slave.OnUnitEnd(env.running_unit[env.intr_level]);
    return STATUS_END_SBR;
}

// With a true result this ends the unit just as SRET does, report included; otherwise it steps
// over its own two bytes.
uint8_t CExecUCode::f_CI_CSRET(EXC_ENV* e)
{
    if (e->logic & 1) {
        if (env.intr_level < env.running_unit.size())
            slave.OnUnitEnd(env.running_unit[env.intr_level]);
        return STATUS_END_SBR;
    }
    e->ip += 2;
    return STATUS_DONE;
}

uint8_t CExecUCode::f_CI_IRET(EXC_ENV*) { return STATUS_END_INTR; }

uint8_t CExecUCode::f_CI_CIRET(EXC_ENV* e) { return (e->logic & 1) ? STATUS_END_INTR : STATUS_DONE; }

uint8_t CExecUCode::f_CI_FEND(EXC_ENV*) { return STATUS_END_MAIN; }

uint8_t CExecUCode::f_CI_CFEND(EXC_ENV* e)
{
    if (e->logic & 1)
        return STATUS_END_MAIN;
    e->ip += 2;
    return STATUS_DONE;
}

uint8_t CExecUCode::f_CI_STOP(EXC_ENV* e)
{
    // The pointer passes STOP whatever the logic result is, so it already stands on the next
    // instruction when the stop status is returned.
    e->ip += 2;
    if (!(e->logic & 1))
        return STATUS_DONE;
    env.cmd_flags |= CMD_ERROR_STOP;
    stop_output();
    return STATUS_STOP;
}

uint8_t CExecUCode::f_CI_WDT(EXC_ENV* e)
{
    // Moves the start of the scan to the present millisecond count, so time already spent no
    // longer counts in what is measured from it.
    if (e->logic & 1)
        env.scan_start_ms = env.ms_count.load(std::memory_order_relaxed);
    return STATUS_DONE;
}

uint8_t CExecUCode::f_CI_EI(EXC_ENV* e)
{
    if (e->logic & 1)
        env.intr_enabled = 1;
    return STATUS_DONE;
}

uint8_t CExecUCode::f_CI_DI(EXC_ENV* e)
{
    // Besides disabling interrupts, DI zeroes the timed-interrupt counters, so no partly counted
    // interval is left from before it.
    if (e->logic & 1) {
        env.intr_enabled = 0;
        for (int16_t& c : env.tmr_intr_cnt)
            c = 0;
    }
    return STATUS_DONE;
}

// Calls.

uint8_t CExecUCode::CallParam(const uint8_t*& param, structCallSlots& slots, uint8_t level, bool in)
{
    // A parameter is a two-byte type followed by its operand. Bits take slots in LM and words take
    // slots in V, counted separately: WORD, BIT, DINT, INT use V0, LM0, V1 with V2, and V3. With
    // `in` set the operand goes to the slot, otherwise the slot goes to the operand.
    const uint16_t type = g_fReadBE16(param);
    const uint8_t* op = param + 2;
    // The caller's pointer moves on before anything can fail; op keeps the position of this
    // operand.
    param += g_fCallParamLength(param, CodeEnd() - Offset(param));
    constexpr unsigned slotsPerLevel = CPLCElems::k_nLocalPerLevel;
    switch (type) {
    case PARAM_BIT: {
        if (slots.bit >= slotsPerLevel)
            return RUNERR_ADDRESS;
        const unsigned slot = slots.bit++;
        uint8_t bit = elems.Get_LM(level, slot);
        if (!in)
            return save_char(op, &bit, 0, 1);
        if (uint8_t status = get_char(op, &bit, 0, 1))
            return status;
        elems.Set_LM(level, slot, bit);
        return 0;
    }
    case PARAM_WORD:
    case PARAM_INT: {
        if (slots.word >= slotsPerLevel)
            return RUNERR_ADDRESS;
        const unsigned slot = slots.word++;
        uint16_t word = elems.Get_V(level, slot);
        if (!in)
            return save_word(op, &word, 0, 1);
        if (uint8_t status = get_word(op, &word, 0, 1))
            return status;
        elems.Set_V(level, slot, word);
        return 0;
    }
    case PARAM_DWORD:
    case PARAM_DINT:
    case PARAM_REAL: {
        // Two words, the high half first.
        if (slots.word + 1 >= slotsPerLevel)
            return RUNERR_ADDRESS;
        const unsigned slot = slots.word;
        slots.word += 2;
        // 0x12345678 in slot 4 means V4 = 0x1234 and V5 = 0x5678.
        uint32_t value = (static_cast<uint32_t>(elems.Get_V(level, slot)) << 16) | elems.Get_V(level, slot + 1);
        if (!in) {
            if (type != PARAM_REAL)
                return save_dword(op, &value, 0, 1);
            // A real travels as its bit pattern, not as a converted number: 1.0 is 0x3F800000,
            // stored as 0x3F80 and 0x0000.
            const float real = std::bit_cast<float>(value);
            return save_float(op, &real, 0, 1);
        }
        if (type == PARAM_REAL) {
            float real = 0;
            if (uint8_t status = get_float(op, &real, 0, 1))
                return status;
            value = std::bit_cast<uint32_t>(real);
        } else if (uint8_t status = get_dword(op, &value, 0, 1)) {
            return status;
        }
        elems.Set_V(level, slot, static_cast<uint16_t>(value >> 16));
        elems.Set_V(level, slot + 1, static_cast<uint16_t>(value));
        return 0;
    }
    default:
        return RUNERR_OPERAND_VALUE;
    }
}

// Prepares the callee's locals one level above the caller and hands back, in `outputs`, the slot
// counters at which out_pass has to begin. Parameters stand in the order inputs, in-outs, outputs.
// The locals are cleared first, so a callee finds zeros in whatever isn't passed and no values
// from an earlier call.
uint8_t CExecUCode::in_pass(const uint8_t* call, structCallSlots& outputs)
{
    const uint8_t level = static_cast<uint8_t>(env.intr_level + 1);
    for (unsigned i = 0; i < CPLCElems::k_nLocalPerLevel; ++i) {
        elems.Set_LM(level, i, 0);
        elems.Set_V(level, i, 0);
    }
    const unsigned inputs = g_fReadBE16(call + 4);
    const unsigned inOuts = g_fReadBE16(call + 8);
    const uint8_t* param = call + k_nCallHead;
    structCallSlots slots;
    outputs = slots;
    for (unsigned i = 0; i < inputs + inOuts; ++i) {
        // Taken before the first in-out uses a slot: after two WORD inputs, outputs.word is 2.
        if (i == inputs)
            outputs = slots;
        if (uint8_t status = CallParam(param, slots, level, true))
            return status;
    }
    // Without in-outs the loop never reaches i == inputs, so the outputs begin right after the
    // last input.
    if (inOuts == 0)
        outputs = slots;
    return 0;
}

// Copies in-outs and outputs from the callee's locals back to the caller's operands. It needs
// env.intr_level back at the caller's value, so that level + 1 names the same locals in_pass
// filled.
uint8_t CExecUCode::out_pass(const uint8_t* call, structCallSlots start)
{
    const unsigned inputs = g_fReadBE16(call + 4);
    const unsigned outputs = g_fReadBE16(call + 6);
    const unsigned inOuts = g_fReadBE16(call + 8);
    const uint8_t level = static_cast<uint8_t>(env.intr_level + 1);
    const uint8_t* param = call + k_nCallHead;
    // Inputs are stepped over by length alone; their slots are already counted in `start`.
    for (unsigned i = 0; i < inputs; ++i)
        param += g_fCallParamLength(param, CodeEnd() - Offset(param));
    for (unsigned i = 0; i < inOuts + outputs; ++i)
        if (uint8_t status = CallParam(param, start, level, false))
            return status;
    return 0;
}

uint8_t CExecUCode::CallFalse(uint8_t number)
{
    // Only the pulse outputs of the subroutine are stopped; nothing else in
    // it is switched off.
    if (!env.sbr_known[number])
        return STATUS_OK;
    // The walk is a straight line to the first SRET or IRET: jumps are not followed, a CSRET
    // doesn't end it, and a nested CALL is passed without entering its target.
    size_t cursor = env.sbr_entry[number];
    env.skip_steps = 0;
    for (;;) {
        const uint16_t code = CodeAt(cursor);
        if (code == SRET || code == IRET)
            return STATUS_DONE;
        if (code == PLS)
            RunSwitchedOff(cursor);
        if (!one_ins_jmp(cursor))
            return STATUS_OK;
    }
}

// Checks come before any effect: measurable length, free level, then a known target that really
// begins with SBR. An error from in_pass keeps the callee from running and nothing is copied back.
uint8_t CExecUCode::f_CI_CALL(EXC_ENV* e)
{
    const uint8_t* call = e->ip;
    const size_t length = g_fCallLength(call, CodeEnd() - Offset(call));
    const uint8_t number = call[3];
    env.cur_call = call;
    uint8_t status = STATUS_DONE;
    if (length == 0) {
        status = RUNERR_NOT_EXECUTABLE;
    } else if (!On(e)) {
        // A false CALL needs no locals for a callee, so it is allowed one level deeper than a true
        // one: with 8 levels, level 7 passes here but fails the next test.
        status = env.intr_level >= CPLCElems::k_nLevels ? uint8_t{RUNERR_NESTING} : CallFalse(number);
    } else if (env.intr_level + 1u >= CPLCElems::k_nLevels) {
        status = RUNERR_NESTING; // no local level left for the callee
    } else if (!env.sbr_known[number] || CodeAt(env.sbr_entry[number]) != SBR) {
        status = RUNERR_NO_TARGET;
    } else {
        structCallSlots outputs;
        status = in_pass(call, outputs);
        if (status == 0) {
            ++env.intr_level;
            (void)pou_excuter(env.sbr_entry[number]);
            --env.intr_level;
            status = out_pass(call, outputs);
        }
    }
    // A CALL the check could not measure cannot be stepped over: the
    // error above stops the PLC before the dispatcher reads on.
    if (length != 0)
        e->ip = call + length;
    env.cur_call = nullptr;
    return status;
}

// Jumps and master control.

uint8_t CExecUCode::f_CI_CJ(EXC_ENV* e)
{
    if (!On(e)) {
        e->ip += 6;
        return STATUS_DONE;
    }
    const uint16_t label = g_fReadBE16(e->ip + 4);
    const uint8_t level = env.intr_level;
    structForFrame* frame = level < env.for_frame.size() ? &env.for_frame[level] : nullptr;
    // Kept so that a search that finds no label can put the loop count back.
    const uint8_t nest = frame ? frame->nest : 0;
    env.skip_steps = 0;
    // The search begins behind the CJ and runs forward, so a label earlier in the unit is reached
    // through the wrap.
    size_t cursor = Offset(e->ip) + 6;
    // The search wraps once at the end of the unit: to the start of the
    // main program at FEND, of the running subroutine at SRET.
    unsigned wraps = 0;
    for (;;) {
        const uint16_t code = CodeAt(cursor);
        if (code == FOR && frame) {
            ++frame->nest; // the loops follow the jump
        } else if (code == NEXT && frame) {
            // Leaving a loop by a jump closes it: going from inside a loop to a label ahead of its
            // FOR passes the NEXT first, which leaves nest one lower.
            --frame->nest;
        } else if (code == FEND || code == SRET) {
            if (++wraps >= 2)
                break;
            if (code == FEND) {
                cursor = ProgramStart();
                continue;
            }
            // A high byte of 1 marks a subroutine and the low byte indexes its entry. For other
            // units there is no start to return to, and the search ends.
            const uint16_t unit = level < env.running_unit.size() ? env.running_unit[level] : 0;
            if ((unit >> 8) != 1 || !env.sbr_known[unit & 0xFF])
                break;
            cursor = env.sbr_entry[unit & 0xFF];
            continue;
        } else if (code == IRET) {
            if (++wraps >= 2)
                break;
        } else if (code == LBL && cursor + 6 <= CodeEnd() && g_fReadBE16(m_program.data() + cursor + 4) == label) {
            e->ip = m_program.data() + cursor; // LBL then runs as a no-op
            return STATUS_DONE;
        }
        if (!one_ins_jmp(cursor))
            break;
    }
    // No such label: the jump does nothing and says so.
    if (frame)
        frame->nest = nest;
    e->ip += 6;
    return RUNERR_NO_TARGET;
}

// Steps over six bytes and does nothing else. MCR is bound to it too, as both have the same length
// and serve as marks for a walk.
uint8_t CExecUCode::f_CI_LBL(EXC_ENV* e)
{
    e->ip += 6;
    return STATUS_DONE;
}

// With a true result the area simply runs. With a false one, instructions up to the MCR of the
// same number are switched off and execution resumes at that MCR.
uint8_t CExecUCode::f_CI_MC(EXC_ENV* e)
{
    env.skip_steps = 0;
    if (On(e)) {
        e->ip += 6;
        return STATUS_DONE;
    }
    uint16_t number = 0;
    (void)get_word(e->ip + 2, &number, 0, 1);
    size_t cursor = Offset(e->ip) + 6;
    for (;;) {
        // Must come before one_ins_jmp, which moves the cursor off the instruction to be cleared.
        jmp_clear(cursor);
        const uint16_t code = CodeAt(cursor);
        if (code == MCR && cursor + 6 <= CodeEnd()) {
            uint16_t closing = 0;
            (void)get_word(m_program.data() + cursor + 2, &closing, 0, 1);
            // An MCR with another number is passed like an ordinary instruction, so an area nested
            // in a switched-off one is cleared along with it.
            if (closing == number) {
                e->ip = m_program.data() + cursor; // MCR then runs as a no-op
                return STATUS_DONE;
            }
        } else if (code == FEND || code == SRET || code == IRET) {
            break; // an area never reaches past the end of its unit
        }
        if (!one_ins_jmp(cursor))
            break;
    }
    // Without a closing MCR execution goes on right behind the MC; what the walk passed has
    // already been switched off.
    e->ip += 6;
    return RUNERR_NO_TARGET;
}

// Loops.

uint8_t CExecUCode::SkipLoopBody(EXC_ENV* e, uint8_t status)
{
    // The search starts behind the FOR, and depth counts loops opened inside the body: for FOR,
    // NEXT, NEXT in the body, depth goes 1, 0, and the second NEXT is the match. Nothing is
    // switched off on the way, unlike in f_CI_MC.
    size_t cursor = Offset(e->ip) + 6;
    unsigned depth = 0;
    for (;;) {
        const uint16_t code = CodeAt(cursor);
        if (code == FOR) {
            ++depth;
        } else if (code == NEXT) {
            if (depth == 0) {
                // Execution resumes behind the NEXT, since no loop was opened for it to close.
                e->ip = m_program.data() + cursor + 2;
                return status ? status : uint8_t{STATUS_DONE};
            }
            --depth;
        }
        if (!one_ins_jmp(cursor))
            return RUNERR_NOT_EXECUTABLE; // a loop without its NEXT
    }
}

// The pass count is read once on entry and stored; later changes to the operand don't alter a loop
// that is already running.
uint8_t CExecUCode::f_CI_FOR(EXC_ENV* e)
{
    env.skip_steps = 0;
    uint16_t passes = 0;
    const uint8_t status = get_word(e->ip + 2, &passes, 0, 1);
    const uint8_t level = env.intr_level;
    if (level >= env.for_frame.size())
        return SkipLoopBody(e, RUNERR_NESTING);
    structForFrame& frame = env.for_frame[level];
    // The count is signed, so 0xFFFF is -1 and skips the body, as 0 does.
    if (status != 0 || !On(e) || static_cast<int16_t>(passes) <= 0)
        return SkipLoopBody(e, status);
    // The cast to eight bits turns a nest of 255, left when the last loop closes at slot 0, into
    // slot 0 again.
    const auto inner = static_cast<uint8_t>(frame.nest + 1);
    // A ninth open loop has no slot: its body is skipped.
    if (inner >= structForFrame::k_nLoops)
        return SkipLoopBody(e, RUNERR_NESTING);
    frame.nest = inner;
    // NEXT returns to the first instruction of the body and not to the FOR, which would load the
    // count anew.
    frame.body[inner] = e->ip + 6;
    frame.count[inner] = static_cast<int16_t>(passes);
    e->ip += 6;
    return STATUS_DONE;
}

uint8_t CExecUCode::f_CI_NEXT(EXC_ENV* e)
{
    const uint8_t level = env.intr_level;
    structForFrame* frame = level < env.for_frame.size() ? &env.for_frame[level] : nullptr;
    // A NEXT without an open loop (or one a jump led into) ends nothing.
    if (!frame || frame->nest >= structForFrame::k_nLoops || !frame->body[frame->nest]) {
        if (frame && frame->nest < structForFrame::k_nLoops)
            --frame->nest;
        e->ip += 2;
        return RUNERR_ADDRESS;
    }
    // A count of 3 drops to 2 and 1, returning to the body both times, then to 0, which closes the
    // loop after three passes.
    if (--frame->count[frame->nest] > 0) {
        e->ip = frame->body[frame->nest];
    } else {
        --frame->nest;
        e->ip += 2;
    }
    return STATUS_DONE;
}

std::span<const CExecUCode::structBinding> CExecUCode::ControlBindings()
{
    // Handlers in this table that move e->ip are bound with true; the ones bound with false leave
    // it alone.
    static const structBinding k_bindings[] = {
        {SBR, &CExecUCode::f_CI_SBR, true}, {INTR, &CExecUCode::f_CI_INTR, true},
        {SRET, &CExecUCode::f_CI_SRET, true}, {CSRET, &CExecUCode::f_CI_CSRET, true},
        {IRET, &CExecUCode::f_CI_IRET, true}, {CIRET, &CExecUCode::f_CI_CIRET, false},
        {FEND, &CExecUCode::f_CI_FEND, false}, {CFEND, &CExecUCode::f_CI_CFEND, true},
        {STOP, &CExecUCode::f_CI_STOP, true}, {WDT, &CExecUCode::f_CI_WDT, false},
        {EI, &CExecUCode::f_CI_EI, false}, {DI, &CExecUCode::f_CI_DI, false},
        {CALL, &CExecUCode::f_CI_CALL, true}, {CJ, &CExecUCode::f_CI_CJ, true},
        {LBL, &CExecUCode::f_CI_LBL, true}, {MCR, &CExecUCode::f_CI_LBL, true},
        {MC, &CExecUCode::f_CI_MC, true}, {FOR, &CExecUCode::f_CI_FOR, true},
        {NEXT, &CExecUCode::f_CI_NEXT, true},
    };
    return k_bindings;
}

} // namespace sim
