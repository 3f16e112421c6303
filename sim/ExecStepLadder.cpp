// The step ladder: STL with its merged groups, the S step instructions and
// RET.

#include "sim/ExecUCode.h"

#include "sim/FlashBlock.h"

#include "defs/InstructionTable.h"

namespace sim {

namespace {

using namespace inst::Opcode;

inline bool On(const EXC_ENV* e) { return (e->logic & 1) != 0; }
inline void SetResult(EXC_ENV* e) { e->logic |= 1u; }
constexpr unsigned k_nStepLength = 6;

} // namespace

bool CExecUCode::StepNumberValid(unsigned s) const
{
    return s < CExecEnv::k_nSteps && s < static_cast<unsigned>(elems.S_RANG());
}

void CExecUCode::p_bus_meet_analyse(const uint8_t* ip)
{
    // The STL being executed and the STL instructions directly after it.
    env.stl_count = 0;
    size_t cursor = Offset(ip);
    do {
        env.stl_steps[env.stl_count++] = g_fReadBE16(m_program.data() + cursor + 4);
        cursor += k_nStepLength;
    } while (env.stl_count < CExecEnv::k_nStepGroup && cursor + k_nStepLength <= CodeEnd() && CodeAt(cursor) == STL);
}

bool CExecUCode::par_s_all_on() const
{
    for (unsigned i = 0; i < env.stl_count; ++i)
        if (!elems.Get_S(env.stl_steps[i]))
            return false;
    return true;
}

uint8_t CExecUCode::f_CI_STL(EXC_ENV* e)
{
    env.stl_active = 1;
    p_bus_meet_analyse(e->ip);
    const unsigned first = env.stl_steps[0];
    // The program check refuses S numbers outside the area; this guards the
    // table all the same.
    uint8_t* wasOn = first < env.step_was_on.size() ? &env.step_was_on[first] : nullptr;
    const size_t body = Offset(e->ip) + k_nStepLength * env.stl_count;
    if (env.stl_count == 1 ? elems.Get_S(first) != 0 : par_s_all_on()) {
        if (env.stl_count == 1 && wasOn)
            *wasOn = 1;
        SetResult(e);
        e->ip = m_program.data() + body;
        return STATUS_DONE;
    }
    // The step is off: its body is walked over, and switched off in the
    // first scan after it was on.
    const bool switchOff = env.stl_count == 1 && wasOn && *wasOn;
    env.skip_steps = 0;
    size_t cursor = body;
    for (;;) {
        if (switchOff)
            jmp_clear(cursor);
        const uint16_t code = CodeAt(cursor);
        if (code == STL || code == RET) {
            e->ip = m_program.data() + cursor;
            if (wasOn)
                *wasOn = 0;
            return STATUS_DONE;
        }
        if (!one_ins_jmp(cursor, k_nStepSkipLimit))
            return RUNERR_NOT_EXECUTABLE;
    }
}

namespace {

// The transition out of the current group: all its steps off.
void LeaveGroup(CExecEnv& env, CPLCElems& elems)
{
    if (!env.stl_active)
        return;
    for (unsigned i = 0; i < env.stl_count; ++i)
        elems.Set_S(env.stl_steps[i], 0);
}

} // namespace

uint8_t CExecUCode::f_CI_SET_S(EXC_ENV* e)
{
    if (On(e)) {
        LeaveGroup(env, elems);
        elems.Set_S(g_fReadBE16(e->ip + 4), 1);
    }
    e->ip += k_nStepLength;
    return STATUS_DONE;
}

uint8_t CExecUCode::f_CI_OUT_S(EXC_ENV* e)
{
    const unsigned s = g_fReadBE16(e->ip + 4);
    if (On(e)) {
        LeaveGroup(env, elems);
        elems.Set_S(s, 1);
    } else if (!env.stl_active) {
        elems.Set_S(s, 0); // a plain coil outside a step ladder
    }
    e->ip += k_nStepLength;
    return STATUS_DONE;
}

uint8_t CExecUCode::f_CI_RST_S(EXC_ENV* e)
{
    if (On(e)) {
        LeaveGroup(env, elems);
        elems.Set_S(g_fReadBE16(e->ip + 4), 0);
    }
    e->ip += k_nStepLength;
    return STATUS_DONE;
}

uint8_t CExecUCode::f_CI_RET(EXC_ENV* e)
{
    env.stl_active = 0;
    e->ip += 2;
    return STATUS_OK;
}

std::span<const CExecUCode::structBinding> CExecUCode::StepLadderBindings()
{
    static const structBinding k_bindings[] = {
        {STL, &CExecUCode::f_CI_STL, true}, {SETSA, &CExecUCode::f_CI_SET_S, true},
        {OUTSA, &CExecUCode::f_CI_OUT_S, true}, {RSTSA, &CExecUCode::f_CI_RST_S, true},
        {RET, &CExecUCode::f_CI_RET, true},
    };
    return k_bindings;
}

} // namespace sim
