// High-speed counters C236..C255 on the inputs X0..X5, their compare
// commands (DHSCS, DHSCI, DHSCR, DHSZ, DHST, DHSP), the speed measurement
// SPD and the edge interrupts of X0..X7.
//
// The host delivers a pulse count per input once per scan; counting is
// done then, never per instruction.

#include "sim/ExecData.h"

#include "sim/FlashBlock.h"

#include "defs/InstructionTable.h"

#include <algorithm>

namespace sim {

using namespace data;
namespace O = inst::Opcode;
namespace K = inst::CastCode;

namespace {

constexpr unsigned k_nFirstCounter = 236;
constexpr unsigned k_nCounters = 20;
constexpr unsigned k_nSMCompareIntr = 65; // compare interrupts allowed
constexpr unsigned k_nSMEdgeIntr = 40;    // SM40..SM47: edge interrupt of Xn allowed
constexpr unsigned k_nSMInputLatch = 90;  // SM90..SM97: Xn came on
constexpr unsigned k_nSMTableDone = 185;
constexpr unsigned k_nSDTable = 180;      // SD180..SD184
constexpr unsigned k_nTableRowsMax = 128;
// Marks an unwired input. Test for it before the cast to unsigned for Get_X or a shift, because -1
// is no input number.
constexpr int8_t k_nNone = -1;

enum EnumCountKind : uint8_t { COUNT_SINGLE, COUNT_UP_DOWN, COUNT_AB };

// A counter's channel and inputs; `a` is the count (or up, or A) input,
// `b` the down or B input.
struct structCounterWiring {
    // Counters with the same channel number share one structHsChannel, so only one of them can be
    // registered there at a time.
    uint8_t channel;
    EnumCountKind kind;
    int8_t a, b, reset, start;
};

// Indexed by counter number minus 236. C244 is row 8: channel 0, single count on X0, reset by X2,
// start by X6. C251 is row 15: channel 1, A on X0 and B on X1, without reset or start input.
constexpr structCounterWiring k_arrWiring[k_nCounters] = {
    {0, COUNT_SINGLE, 0, k_nNone, k_nNone, k_nNone}, {1, COUNT_SINGLE, 1, k_nNone, k_nNone, k_nNone},
    {2, COUNT_SINGLE, 2, k_nNone, k_nNone, k_nNone}, {3, COUNT_SINGLE, 3, k_nNone, k_nNone, k_nNone},
    {4, COUNT_SINGLE, 4, k_nNone, k_nNone, k_nNone}, {5, COUNT_SINGLE, 5, k_nNone, k_nNone, k_nNone},
    {0, COUNT_SINGLE, 0, k_nNone, 2, k_nNone},       {3, COUNT_SINGLE, 3, k_nNone, 5, k_nNone},
    {0, COUNT_SINGLE, 0, k_nNone, 2, 6},             {3, COUNT_SINGLE, 3, k_nNone, 5, 7},
    {1, COUNT_UP_DOWN, 0, 1, k_nNone, k_nNone},      {1, COUNT_UP_DOWN, 0, 1, 2, k_nNone},
    {4, COUNT_UP_DOWN, 3, 4, 5, k_nNone},            {1, COUNT_UP_DOWN, 0, 1, 2, 6},
    {4, COUNT_UP_DOWN, 3, 4, 5, 7},                  {1, COUNT_AB, 0, 1, k_nNone, k_nNone},
    {1, COUNT_AB, 0, 1, 2, k_nNone},                 {4, COUNT_AB, 3, 4, 5, k_nNone},
    {1, COUNT_AB, 0, 1, 2, 6},                       {4, COUNT_AB, 3, 4, 5, 7},
};

const structCounterWiring& Wiring(unsigned index) { return k_arrWiring[index]; }

// The tag that tells compare instructions apart: the last word.
uint16_t CommandId(const uint8_t* ip, unsigned length) { return g_fReadBE16(ip + length - 2); }

// A counter operand (C236..C255): its index, or 63 / 65.
bool IsCounterKind(uint8_t kind) { return kind == K::C || kind == K::CV; }

uint8_t CounterIndex(const uint8_t* op, unsigned& index)
{
    if (!IsCounterKind(op[0]))
        return RUNERR_OPERAND_KIND;
    const unsigned number = g_fReadBE16(op + 2);
    // C236 gives index 0 and C255 gives 19. On an error index keeps its old value, so callers must
    // return before they use it.
    if (number < k_nFirstCounter || number >= k_nFirstCounter + k_nCounters)
        return RUNERR_ADDRESS;
    index = number - k_nFirstCounter;
    return 0;
}

} // namespace

// Sets or clears the hs_inputs bit of each input the counter is wired to. C244 uses X0, X2 and X6,
// so its bits are 0x01, 0x04 and 0x40, together 0x45.
void CExecUCode::MarkCounterInputs(unsigned index, bool on)
{
    const structCounterWiring& w = Wiring(index);
    uint8_t bits = 0;
    for (int8_t input : {w.a, w.b, w.reset, w.start})
        if (input != k_nNone)
            bits |= static_cast<uint8_t>(1u << input);
    uint8_t& marks = env.motion.hs_inputs;
    marks = on ? (marks | bits) : (marks & static_cast<uint8_t>(~bits));
}

// Registers a counter on its channel and switches it on or off; the counting itself happens in
// highSpeed_Act. The operands are decoded even when the instruction is off, because the off path
// has to know which channel to release.
uint8_t CExecUCode::f_CI_HCNT(EXC_ENV* e)
{
    const uint8_t* counterOp = e->ip + k_nFirst;
    unsigned index = 0;
    if (uint8_t status = CounterIndex(counterOp, index))
        return status;
    uint32_t preset = 0;
    if (uint8_t status = Access<uint32_t>::Get(*this, counterOp + k_nWide, preset))
        return status;
    const unsigned number = k_nFirstCounter + index;
    const structCounterWiring& w = Wiring(index);
    structHsChannel& ch = env.motion.channel[w.channel];
    // Another counter held this channel. Its input marks are dropped first, while ch.index still
    // names it; the new counter's marks are set afterwards, so inputs common to both end up
    // marked.
    if (ch.counter != number && ch.counter != 0)
        MarkCounterInputs(ch.index, false);
    ch.counter = static_cast<uint8_t>(number);
    ch.index = static_cast<uint8_t>(index);
    MarkCounterInputs(index, true);
    if (On(e)) {
        // The preset is taken over at each execution while on, so a changed operand takes effect
        // with the next batch of pulses.
        ch.preset = S32(preset);
        // An active reset input clears both the count and the contact. It is looked at here as
        // well as in CountInput, so the reset also works in a scan that delivers no pulses.
        if ((ch.state & HS_COUNTING) && w.reset != k_nNone && elems.Get_X(static_cast<unsigned>(w.reset))) {
            elems.Set_C_HCD32(index, 0);
            elems.Set_C(number, 0);
        } else if (!(ch.state & HS_ENABLED)) {
            // Enabled and counting are separate states. A counter without a start input counts at
            // once; one wired to X6 or X7 stays only enabled until that input reads 1, here or
            // later in highSpeed_Act.
            ch.state |= HS_ENABLED;
            if (w.start == k_nNone || elems.Get_X(static_cast<unsigned>(w.start)))
                ch.state |= HS_COUNTING;
        }
    } else if (ch.state & HS_ENABLED) {
        // Switching off frees the channel but leaves the count and the contact as they are.
        ch.state = 0;
        ch.counter = 0;
        MarkCounterInputs(index, false);
    }
    return 0;
}

// Per-scan work on the host's pulse counts: publish the masks for Input_Intr, take over its
// latches, count, start waiting counters, then feed the speed measurement. Counting comes before
// the start check, so a counter started in this call does not count the pulses delivered with it.
void CExecUCode::highSpeed_Act()
{
    CMotionState& m = env.motion;
    // What the host's thread may read, and the latches it left.
    uint8_t enabled = 0;
    for (unsigned n = 0; n < 8; ++n)
        enabled |= static_cast<uint8_t>((elems.Get_SM(k_nSMEdgeIntr + n) == 1 ? 1u : 0u) << n);
    m.edge_enabled.store(enabled, std::memory_order_relaxed);
    m.marked.store(m.hs_inputs, std::memory_order_relaxed);
    // Reading and clearing are one atomic step. An edge that the host's thread latches just
    // afterwards stays pending for the next call instead of being lost.
    const uint8_t latches = m.latch_pending.exchange(0, std::memory_order_relaxed);
    for (unsigned n = 0; n < 8; ++n)
        if (latches & (1u << n))
            elems.Set_SM(k_nSMInputLatch + n, 1);
    for (unsigned n = 0; n < CMotionState::k_nChannels; ++n)
        if (hs_input[n] != 0)
            CountInput(n, hs_input[n]);
    // Start inputs: an enabled counter that waits for X6 / X7 starts.
    for (structHsChannel& ch : env.motion.channel) {
        // Only a registered counter that is enabled but not yet counting can be waiting for its
        // start input.
        if (ch.counter == 0 || (ch.state & HS_COUNTING) || !(ch.state & HS_ENABLED))
            continue;
        const int8_t start = Wiring(ch.index).start;
        if (start != k_nNone && elems.Get_X(static_cast<unsigned>(start)))
            ch.state |= HS_COUNTING;
    }
    // Speed measurement: the pulses of inputs no counter uses.
    for (unsigned n = 0; n < CMotionState::k_nChannels; ++n) {
        structSpeed& speed = env.motion.speed[n];
        if (!speed.active || hs_input[n] == 0)
            continue;
        // An input counts as taken only if it is the a or b input of a channel that is counting
        // now; use as a reset or start input does not stop the measurement.
        bool counted = false;
        for (const structHsChannel& ch : env.motion.channel)
            counted |= ch.counter != 0 && (ch.state & HS_COUNTING) &&
                       (Wiring(ch.index).a == static_cast<int8_t>(n) || Wiring(ch.index).b == static_cast<int8_t>(n));
        if (counted)
            continue;
        uint16_t second = 0;
        // Adds the batch to the second result word, the running count of the present window. The
        // word is 16 bits wide and wraps: 65530 plus 10 gives 4.
        if (get_word(speed.result, &second, 1, 1) == 0) {
            second = static_cast<uint16_t>(second + hs_input[n]);
            save_word(speed.result, &second, 1, 1);
        }
        // Adds one to the elapsed time in a call that brought pulses; f_CI_SPD adds the scan time
        // less one.
        ++speed.elapsed;
    }
}

// Applies one batch of pulses from one input to the channels that count it. All channels are
// visited because an input can feed several: X0 is the count input of C236 on channel 0 and the up
// input of C246 on channel 1.
void CExecUCode::CountInput(unsigned input, uint32_t pulses)
{
    const int64_t p = pulses;
    for (unsigned c = 0; c < CMotionState::k_nChannels; ++c) {
        structHsChannel& ch = env.motion.channel[c];
        if (ch.counter == 0 || !(ch.state & HS_COUNTING))
            continue;
        const structCounterWiring& w = Wiring(ch.index);
        // The SM relay with the counter's own number holds its direction, 1 meaning down. A
        // single-input counter reads it, so the program chooses the direction; the two-input kinds
        // write it to report theirs.
        const unsigned directionRelay = ch.counter;
        int64_t delta = 0;
        switch (w.kind) {
        case COUNT_SINGLE:
            // The batch counts only if the input reads 1 now. A continue here also skips the
            // reset, contact and compare steps for this channel.
            if (w.a != static_cast<int8_t>(input) || !elems.Get_X(input))
                continue;
            delta = elems.Get_SM(directionRelay) ? -p : p;
            break;
        case COUNT_UP_DOWN:
            // The a input counts up and the b input counts down, and the relay follows the batch
            // handled last.
            if (w.a == static_cast<int8_t>(input) && elems.Get_X(input)) {
                delta = p;
                elems.Set_SM(directionRelay, 0);
            } else if (w.b == static_cast<int8_t>(input) && elems.Get_X(input)) {
                delta = -p;
                elems.Set_SM(directionRelay, 1);
            } else {
                continue;
            }
            break;
        case COUNT_AB:
            // The B pulses count while A is on; the A pulses do not count.
            if (w.b != static_cast<int8_t>(input) || !elems.Get_X(static_cast<unsigned>(w.a)))
                continue;
            // With A on, B reading 1 means up and B reading 0 means down.
            delta = elems.Get_X(input) ? p : -p;
            elems.Set_SM(directionRelay, delta < 0 ? 1 : 0);
            break;
        }
        // Both values are kept because the contact and the compares look at the whole step, not
        // just its end. From 95, a batch of 10 gives 105, and a preset of 100 switches the contact
        // on although the count never equalled it.
        const int64_t before = S32(elems.Get_C_HCD32(ch.index));
        // The sum is made in 64 bits and cut back to 32, so the count wraps round: 2147483647 plus
        // 1 becomes -2147483648.
        const int64_t after = static_cast<int32_t>(static_cast<uint32_t>(before + delta));
        elems.Set_C_HCD32(ch.index, static_cast<uint32_t>(after));
        // While the reset input is on, the batch just added is thrown away, and the continue keeps
        // the compare commands from seeing it.
        if (w.reset != k_nNone && elems.Get_X(static_cast<unsigned>(w.reset))) {
            elems.Set_C_HCD32(ch.index, 0);
            elems.Set_C(ch.counter, 0);
            continue;
        }
        // The contact follows when the preset was reached within this batch.
        if (delta > 0 && before < ch.preset && after >= ch.preset)
            elems.Set_C(ch.counter, 1);
        else if (delta < 0 && before > ch.preset && after <= ch.preset)
            elems.Set_C(ch.counter, 0);
        CompareCommands(c, before, after);
    }
    // An input that no counter or measurement has marked still gets its latch relay from a
    // delivered batch, provided it reads 1.
    if (input < 8 && !(env.motion.hs_inputs & (1u << input)) && elems.Get_X(input))
        elems.Set_SM(k_nSMInputLatch + input, 1);
}

// Appends an action for hccmd_buf_act to carry out. Equal read and write positions mean empty, so
// the ring holds at most k_nRing - 1 actions; when the write position catches up, the oldest
// action is dropped to make room.
void CExecUCode::QueueAction(uint8_t target, uint16_t number, uint8_t value)
{
    CMotionState& m = env.motion;
    m.ring[m.ring_write] = structHsAction{target, number, value};
    m.ring_write = static_cast<uint8_t>((m.ring_write + 1) % CMotionState::k_nRing);
    if (m.ring_write == m.ring_read)
        m.ring_read = static_cast<uint8_t>((m.ring_read + 1) % CMotionState::k_nRing);
}

// Tests the compare commands of one counter against the step from before to after. Matches only
// queue actions, so the elements change when hccmd_buf_act runs, in the order queued.
void CExecUCode::CompareCommands(unsigned channel, int64_t before, int64_t after)
{
    CMotionState& m = env.motion;
    const unsigned index = m.channel[channel].index;
    // A compare value counts as met when the batch reached it.
    auto reached = [&](int64_t v) {
        // The start of the step is excluded and its end included, so a value is met once. A step
        // from 95 to 100 meets 100; the next one, from 100 to 105, does not. Without movement
        // nothing is met.
        return before < after ? (before < v && v <= after) : (after <= v && v < before);
    };
    for (structHsCommand& cmd : m.command) {
        // cmd.counter holds the index 0..19, not the counter number, and an id of 0 marks a free
        // entry.
        if (cmd.id == 0 || cmd.counter != index)
            continue;
        switch (cmd.kind) {
        case HSCMD_SET:
        case HSCMD_RESET:
            if (reached(cmd.value1))
                QueueAction(cmd.target, cmd.number, cmd.kind == HSCMD_SET ? 1 : 0);
            break;
        case HSCMD_ZONE: {
            // Both limits belong to the middle zone. With 100 and 200, a count of 99 is in zone 1,
            // 100 and 200 are in zone 2, and 201 is in zone 3.
            const uint8_t zone = after < cmd.value1 ? 1 : after <= cmd.value2 ? 2 : 3;
            if (zone != cmd.zone) {
                cmd.zone = zone;
                // Writes three consecutive elements with exactly one of them on. Zone 2 with
                // number 10 switches 10 off, 11 on and 12 off. This is queued only when the zone
                // changes, so program writes to these elements stand in between.
                for (unsigned k = 0; k < 3; ++k)
                    QueueAction(cmd.target, static_cast<uint16_t>(cmd.number + k), zone == k + 1 ? 1 : 0);
            }
            break;
        }
        case HSCMD_TABLE:
        case HSCMD_TABLE_PULSE: {
            // Only the current row is compared, and a batch advances the table by one row at most.
            // The next row's value has to be reached by a later batch, even if this one already
            // passed it.
            if (!reached(cmd.value1))
                break;
            // A row is four D words. DHST has the compare value in words 0 and 1, high word first,
            // then the Y number and its new state. DHSP has two words for SD180 and SD181, then
            // the compare value.
            const unsigned row = m.table_start + 4u * m.table_row;
            if (cmd.kind == HSCMD_TABLE) {
                QueueAction(HSTGT_Y, elems.Get_D(row + 2), static_cast<uint8_t>(elems.Get_D(row + 3)));
            }
            const bool last = m.table_row + 1u >= m.table_rows;
            // A last DHSP row whose first two words are 0 ends the table instead of repeating it.
            // table_id stays set, so the instruction does not start the table again until it has
            // been switched off.
            if (cmd.kind == HSCMD_TABLE_PULSE && last && elems.Get_D(row) == 0 && elems.Get_D(row + 1) == 0) {
                RemoveCommand(cmd.id);
                break;
            }
            // After the last row the table starts over at row 0, and SM185 reports the completed
            // pass.
            if (last) {
                m.table_row = 0;
                elems.Set_SM(k_nSMTableDone, 1);
            } else {
                ++m.table_row;
            }
            // SD184 shows the row now awaited, counted from 1.
            elems.Set_SD(k_nSDTable + 4, static_cast<uint16_t>(m.table_row + 1));
            const unsigned next = m.table_start + 4u * m.table_row;
            if (cmd.kind == HSCMD_TABLE) {
                // The D words are read afresh at each advance, so rows changed by the program take
                // effect. High word 1 and low word 34464 give 65536 + 34464 = 100000.
                cmd.value1 = S32(static_cast<uint32_t>(elems.Get_D(next)) << 16 | elems.Get_D(next + 1));
            } else {
                // SD180 and SD181 take the first two words of the row now awaited, not those of
                // the row just met.
                elems.Set_SD(k_nSDTable, elems.Get_D(next));
                elems.Set_SD(k_nSDTable + 1, elems.Get_D(next + 1));
                cmd.value1 = S32(static_cast<uint32_t>(elems.Get_D(next + 2)) << 16 | elems.Get_D(next + 3));
            }
            break;
        }
        default:
            break;
        }
    }
}

// Carries out the queued actions, oldest first, until the ring is empty. If two actions hit the
// same element, the later one stands.
void CExecUCode::hccmd_buf_act()
{
    CMotionState& m = env.motion;
    while (m.ring_read != m.ring_write) {
        const structHsAction a = m.ring[m.ring_read];
        m.ring_read = static_cast<uint8_t>((m.ring_read + 1) % CMotionState::k_nRing);
        switch (a.target) {
        case HSTGT_Y: elems.Set_Y(a.number, a.value); break;
        case HSTGT_M: elems.Set_M(a.number, a.value); break;
        case HSTGT_S: elems.Set_S(a.number, a.value); break;
        case HSTGT_C: elems.Set_C(a.number, a.value); break;
        case HSTGT_INTR:
            // SM65 is read when the action is carried out, not when the compare matched. With the
            // relay off the request is discarded, not kept for later.
            if (elems.Get_SM(k_nSMCompareIntr) == 1)
                env.add_intr(static_cast<uint8_t>(a.number));
            break;
        default: break;
        }
    }
}

// Overwrites the entry with a default command, which frees it for StoreCommand. An id that is not
// in the table changes nothing, so an instruction that is off can call this in each scan.
void CExecUCode::RemoveCommand(uint16_t id)
{
    for (structHsCommand& cmd : env.motion.command)
        if (cmd.id == id)
            cmd = structHsCommand{};
}

// Stores or removes a compare command under its id. A new command takes
// the first free entry; with every entry in use it is dropped.
uint8_t CExecUCode::StoreCommand(EXC_ENV* e, const structHsCommand& command, bool keep)
{
    auto& table = env.motion.command;
    if (!On(e) || !keep) {
        RemoveCommand(command.id);
        return 0;
    }
    for (structHsCommand& cmd : table) {
        if (cmd.id == command.id) {
            // The instruction runs again in each scan with fresh operands. Keeping the zone
            // reached so far stops CompareCommands from taking an unchanged zone for a new one and
            // queuing its three outputs again.
            const uint8_t zone = cmd.zone;
            cmd = command;
            cmd.zone = zone;
            return 0;
        }
    }
    // Free entries are looked for only after no entry with this id was found, so an id never
    // occupies two entries.
    for (structHsCommand& cmd : table) {
        if (cmd.id == 0) {
            cmd = command;
            return 0;
        }
    }
    return 0;
}

// The target of a compare command: a Y, M or S element, the counter itself
// (DHSCR), or an interrupt source below 40.
static uint8_t ParseTarget(const uint8_t* op, bool counterAllowed, uint8_t& target, uint16_t& number,
                           unsigned bits, CPLCElems& elems)
{
    // On success fills in target and number. bits is how many consecutive elements the command
    // writes, 1 for a single output and 3 for a zone compare.
    number = g_fReadBE16(op + 2);
    size_t size = 0;
    switch (op[0]) {
    case K::Y: target = HSTGT_Y; size = elems.YArea().size(); break;
    case K::M: target = HSTGT_M; size = elems.MArea().size(); break;
    case K::S: target = HSTGT_S; size = elems.SArea().size(); break;
    case K::C:
    case K::CV:
        if (!counterAllowed)
            return RUNERR_OPERAND_KIND;
        target = HSTGT_C;
        size = elems.CArea().size();
        break;
    case K::P:
    case K::K:
        target = HSTGT_INTR;
        return number < CExecEnv::k_nIntrSources ? uint8_t{0} : uint8_t{RUNERR_ADDRESS};
    default:
        return RUNERR_OPERAND_KIND;
    }
    // The last element written must lie inside the area. With 256 elements and bits of 3, number
    // 253 passes because 253 + 3 = 256, while 254 is an address error.
    return number + bits <= size ? uint8_t{0} : uint8_t{RUNERR_ADDRESS};
}

// Also handles DHSCI and DHSCR; the opcode at ip selects set or reset and the kind of target. An
// operand error returns before StoreCommand, so a command stored earlier under this id stays in
// force.
uint8_t CExecUCode::f_CI_DHSCS(EXC_ENV* e)
{
    const uint8_t* ip = e->ip;
    const uint16_t code = g_fReadBE16(ip);
    structHsCommand cmd;
    cmd.id = CommandId(ip, m_lengths[CodeIndex(code)]);
    cmd.kind = code == O::DHSCR ? HSCMD_RESET : HSCMD_SET;
    // Removal needs only the id, so the operands of an instruction that is off are not evaluated
    // and cannot raise an error.
    if (!On(e))
        return StoreCommand(e, cmd, false);
    uint32_t value = 0;
    if (uint8_t status = Access<uint32_t>::Get(*this, ip + k_nFirst, value))
        return status;
    unsigned index = 0;
    if (uint8_t status = CounterIndex(ip + k_nFirst + k_nWide, index))
        return status;
    if (uint8_t status = ParseTarget(ip + k_nFirst + 2 * k_nWide, code == O::DHSCR, cmd.target, cmd.number, 1, elems))
        return status;
    // DHSCI treats its target number as an interrupt source whatever the operand kind. ParseTarget
    // may have checked that number against an element area, so the source range is tested again
    // below.
    if (code == O::DHSCI)
        cmd.target = HSTGT_INTR;
    if (cmd.target == HSTGT_INTR && cmd.number >= CExecEnv::k_nIntrSources)
        return RUNERR_ADDRESS;
    cmd.counter = static_cast<uint8_t>(index);
    cmd.value1 = S32(value);
    return StoreCommand(e, cmd, true);
}

uint8_t CExecUCode::f_CI_DHSCR(EXC_ENV* e) { return f_CI_DHSCS(e); }

uint8_t CExecUCode::f_CI_DHSZ(EXC_ENV* e)
{
    const uint8_t* ip = e->ip;
    structHsCommand cmd;
    cmd.id = CommandId(ip, m_lengths[CodeIndex(O::DHSZ)]);
    cmd.kind = HSCMD_ZONE;
    if (!On(e))
        return StoreCommand(e, cmd, false);
    uint32_t low = 0, high = 0;
    if (uint8_t status = GetPair(*this, ip + k_nFirst, low, high))
        return status;
    unsigned index = 0;
    if (uint8_t status = CounterIndex(ip + k_nFirst + 2 * k_nWide, index))
        return status;
    // Crossed limits also remove the command stored earlier, unlike the other operand errors here,
    // which leave it active. Equal limits are allowed and make a middle zone of one value.
    if (S32(high) < S32(low)) {
        RemoveCommand(cmd.id);
        return RUNERR_OPERAND_VALUE;
    }
    if (uint8_t status = ParseTarget(ip + k_nFirst + 3 * k_nWide, false, cmd.target, cmd.number, 3, elems))
        return status;
    // A zone result needs three on/off elements, which an interrupt source cannot provide.
    if (cmd.target == HSTGT_INTR)
        return RUNERR_OPERAND_KIND;
    cmd.counter = static_cast<uint8_t>(index);
    cmd.value1 = S32(low);
    cmd.value2 = S32(high);
    return StoreCommand(e, cmd, true);
}

// Starts or ends the table compare for DHST and DHSP. Operands are read only at the start; while
// the table runs, CompareCommands moves it from row to row and this method returns early.
uint8_t CExecUCode::f_CI_DHST(EXC_ENV* e)
{
    const uint8_t* ip = e->ip;
    const uint16_t code = g_fReadBE16(ip);
    CMotionState& m = env.motion;
    const uint16_t id = CommandId(ip, m_lengths[CodeIndex(code)]);
    const bool pulse = code == O::DHSP;
    auto end = [&] {
        // Only the instruction that started the table may end it. Otherwise any other table
        // instruction that is off would stop it in each scan.
        if (m.table_id != id)
            return;
        RemoveCommand(id);
        m.table_id = 0;
        elems.Set_SM(k_nSMTableDone, 0);
        // DHSP clears SD180..SD184. DHST leaves SD180 and SD181 alone, since only DHSP writes
        // them.
        for (unsigned i = pulse ? 0 : 2; i <= 4; ++i)
            elems.Set_SD(k_nSDTable + i, 0);
    };
    if (!On(e)) {
        end();
        return 0;
    }
    if (m.table_id != 0)
        return 0; // one table compare at a time; this one or another runs
    // StoreCommand drops a command silently when the table is full. Checking beforehand keeps
    // table_id from being claimed without a command behind it; the start is tried again at the
    // next execution.
    unsigned used = 0;
    for (const structHsCommand& cmd : m.command)
        used += cmd.id != 0 ? 1 : 0;
    if (used >= CMotionState::k_nCommands)
        return 0;
    const uint8_t* tableOp = ip + k_nFirst;
    if (tableOp[0] != K::D)
        return RUNERR_OPERAND_KIND;
    const unsigned start = g_fReadBE16(tableOp + 2);
    uint16_t rowsWord = 0;
    if (uint8_t status = Access<uint16_t>::Get(*this, tableOp + k_nWide, rowsWord))
        return status;
    const int rows = S16(rowsWord);
    if (rows < 1 || rows > static_cast<int>(k_nTableRowsMax))
        return RUNERR_OPERAND_VALUE;
    // Testing the last word covers the whole table: start 100 with 3 rows ends at D111.
    if (!elems.DPtr(static_cast<long>(start + 4u * static_cast<unsigned>(rows)) - 1))
        return RUNERR_ADDRESS;
    unsigned index = 0;
    if (uint8_t status = CounterIndex(tableOp + k_nWide + k_nWord, index))
        return status;
    // DHST rows drive outputs, so each Y number and state is checked before the start. DHSP rows
    // name no output and need no such check.
    if (!pulse) {
        for (int r = 0; r < rows; ++r) {
            const unsigned row = start + 4u * static_cast<unsigned>(r);
            if (elems.Get_D(row + 2) >= elems.YArea().size() || elems.Get_D(row + 2) > 254 || elems.Get_D(row + 3) > 1)
                return RUNERR_OPERAND_VALUE;
        }
    }
    structHsCommand cmd;
    cmd.id = id;
    cmd.kind = pulse ? HSCMD_TABLE_PULSE : HSCMD_TABLE;
    cmd.counter = static_cast<uint8_t>(index);
    const unsigned valueAt = pulse ? start + 2 : start;
    cmd.value1 = S32(static_cast<uint32_t>(elems.Get_D(valueAt)) << 16 | elems.Get_D(valueAt + 1));
    if (pulse) {
        elems.Set_SD(k_nSDTable, elems.Get_D(start));
        elems.Set_SD(k_nSDTable + 1, elems.Get_D(start + 1));
    }
    // Ownership and position are set only after all checks have passed, so a failed start leaves
    // no half-started table.
    m.table_id = id;
    m.table_start = static_cast<uint16_t>(start);
    m.table_rows = static_cast<uint16_t>(rows);
    m.table_row = 0;
    elems.Set_SD(k_nSDTable + 4, 1);
    return StoreCommand(e, cmd, true);
}

// Measures the pulses of one input per time window. highSpeed_Act adds the pulses between
// executions; this method keeps the time and closes the window. The result is three words: count
// of the last full window, count so far, time left.
uint8_t CExecUCode::f_CI_SPD(EXC_ENV* e)
{
    const uint8_t* ip = e->ip;
    const uint8_t* inputOp = ip + k_nFirst;
    if (inputOp[0] != K::X)
        return RUNERR_OPERAND_KIND;
    const unsigned n = g_fReadBE16(inputOp + 2);
    if (n >= CMotionState::k_nChannels)
        return RUNERR_ADDRESS;
    structSpeed& speed = env.motion.speed[n];
    const uint8_t* resultOp = inputOp + 2 * k_nWord;
    if (!On(e)) {
        // Only a measurement that is active clears the mark. Without this test, an SPD that is off
        // would unmark an input a counter uses in each scan.
        if (speed.active) {
            speed = structSpeed{};
            env.motion.hs_inputs &= static_cast<uint8_t>(~(1u << n));
        }
        return 0;
    }
    uint16_t window = 0;
    if (uint8_t status = Access<uint16_t>::Get(*this, inputOp + k_nWord, window))
        return status;
    uint16_t words[3] = {};
    if (!speed.active) {
        // The three result words must lie inside their area.
        if (uint8_t status = save_word(resultOp, words, 0, 3))
            return status;
        speed.active = 1;
        // Points into the instruction itself. highSpeed_Act writes through it between executions,
        // so the program block must stay in place while the measurement is active.
        speed.result = resultOp;
        speed.elapsed = 0;
        env.motion.hs_inputs |= static_cast<uint8_t>(1u << n);
        return 0;
    }
    if (uint8_t status = get_word(resultOp, words, 0, 3))
        return status;
    // A window of 0 holds the results at zero; otherwise each execution would close a window.
    if (window == 0) {
        const uint16_t zero[3] = {};
        speed.elapsed = 0;
        return save_word(resultOp, zero, 0, 3);
    }
    // A scan of 10 ms adds 9 here, and highSpeed_Act adds 1 when it brought pulses.
    speed.elapsed += scan_time_ms > 0 ? scan_time_ms - 1 : 0;
    // The running count becomes the result and a new window begins at 0; time beyond the window is
    // not carried over. With a window of 100 and 91 elapsed, a 10 ms scan adds 9 and closes it.
    if (speed.elapsed >= window) {
        words[0] = words[1];
        words[1] = 0;
        speed.elapsed = 0;
        words[2] = window;
    } else {
        words[2] = static_cast<uint16_t>(window - speed.elapsed);
    }
    return save_word(resultOp, words, 0, 3);
}

// Sources 0..7 stand for the rising edges of X0..X7 and 10..17 for the falling ones, so 13 is the
// falling edge of X3. Other sources are ignored.
void CExecUCode::ArmInput(uint8_t source)
{
    const unsigned n = source >= 10 ? source - 10u : source;
    if (n >= 8 || (source >= 8 && source < 10) || source >= 18)
        return;
    CMotionState& m = env.motion;
    const uint8_t armed = m.armed.load(std::memory_order_relaxed);
    // An input holds one source, and the first one armed stays; arming the opposite edge
    // afterwards has no effect.
    if (armed & (1u << n))
        return;
    // The source is stored before the release store of the armed bit, so Input_Intr, which loads
    // that bit with acquire, never sees it without its source. The load and store of armed are
    // separate, so arming must stay on one thread.
    m.armed_source[n].store(source, std::memory_order_relaxed);
    m.armed.store(static_cast<uint8_t>(armed | (1u << n)), std::memory_order_release);
}

// Handles one edge of X0..X7; level is the state after it. The interrupt is queued only if the
// armed source matches the edge: source 3 when X3 goes to 1, source 13 when it goes to 0. X6 and
// X7 are latched on each rising edge, X0..X5 only while unmarked.
void CExecUCode::Input_Intr(uint16_t input, int level)
{
    if (input >= 8)
        return;
    // The host's thread: only the queue (under its lock) and atomics.
    CMotionState& m = env.motion;
    const uint8_t bit = static_cast<uint8_t>(1u << input);
    // edge_enabled is the copy of SM40..SM47 made by the last highSpeed_Act, so a relay change
    // takes effect here only after the next call.
    if ((m.armed.load(std::memory_order_acquire) & bit) && (m.edge_enabled.load(std::memory_order_relaxed) & bit) &&
        env.intr_enabled.load(std::memory_order_relaxed)) {
        const uint8_t source = m.armed_source[input].load(std::memory_order_relaxed);
        if (level != 0 && source == input)
            env.add_intr(source);
        else if (level == 0 && source == input + 10)
            env.add_intr(source);
    }
    // A rising edge means the input now reads 1; the latch is set at the
    // start of the next scan.
    if ((input >= 6 || !(m.marked.load(std::memory_order_relaxed) & bit)) && level != 0)
        m.latch_pending.fetch_or(bit, std::memory_order_relaxed);
}

// Maps opcodes to handlers. DHSCS and DHSCI share one, as do DHST and DHSP, so these handlers read
// the opcode at ip to tell them apart. The array is static, which keeps the returned span valid.
std::span<const CExecUCode::structBinding> CExecUCode::HighSpeedBindings()
{
    static constexpr structBinding k_arr[] = {
        {O::HCNT, &CExecUCode::f_CI_HCNT, false}, {O::DHSCS, &CExecUCode::f_CI_DHSCS, false},
        {O::DHSCI, &CExecUCode::f_CI_DHSCS, false}, {O::DHSCR, &CExecUCode::f_CI_DHSCR, false},
        {O::DHSZ, &CExecUCode::f_CI_DHSZ, false}, {O::DHST, &CExecUCode::f_CI_DHST, false},
        {O::DHSP, &CExecUCode::f_CI_DHST, false}, {O::SPD, &CExecUCode::f_CI_SPD, false},
    };
    return k_arr;
}

} // namespace sim
