// Two-axis interpolation: LIN moves the axis pair along a straight line, CW
// and CCW along a clockwise or counter-clockwise arc, each over a parameter
// block in D (the one the positioning wizard writes):
//
//   +0  circle-centre mode (arcs): 0 the centre point, 1 a point the arc passes
//   +1  configuration code: action mode * 10 + pulse mode (0 incremental, 1
//       absolute; 0 pulse and direction, 1 two pulse outputs)
//   +2  initial speed (Hz, 32 bits, high word first), 0 up to the pulse
//       outputs' highest frequency
//   +4  maximum speed (Hz), 1 up to that frequency
//   +6  acceleration and deceleration time (ms)
//   +8  X end point, +10 Y end point
//   +12 X centre or pass-through point, +14 Y (arcs only)
//
// The operands after the block are the X pulse output (Y0, Y4..Y7), the X
// direction output, the Y pulse output and the Y direction output. As with
// the other pulse outputs no pulses are produced: a job marks its pair busy
// (SM82 for Y0, SM274..SM277 for Y4..Y7), lets the time the move takes run
// down with the measured scan time and then drops the busy relay; the axes
// are at the end point from then on. A job belongs to the instruction that
// started it until that instruction runs with a false logic result.

#include "sim/ExecData.h"

#include "sim/FlashBlock.h"

#include "defs/InstructionTable.h"
#include "defs/PulseOutputs.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sim {

using namespace data;
namespace O = inst::Opcode;

namespace {

constexpr unsigned k_nSMStopY0 = 80;   // stops the job of Y0, as for the other pulse jobs
constexpr unsigned k_nSMBusyY0 = 82;   // busy relay of the pair driven from Y0
constexpr unsigned k_nSMBusyY4 = 274;  // busy relays of the pairs driven from Y4..Y7
constexpr unsigned k_nLineWords = 12;
constexpr unsigned k_nArcWords = 16;

unsigned BusyRelay(unsigned pair) { return pair == 0 ? k_nSMBusyY0 : k_nSMBusyY4 + pair - 1; }

int64_t Long(const uint16_t* words, unsigned at) { return S32(static_cast<uint32_t>(words[at]) << 16 | words[at + 1]); }

// The centre of the circle through three points; false when they lie on one line.
bool Circumcentre(double ax, double ay, double bx, double by, double cx, double cy, double& x, double& y)
{
    const double d = 2 * (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by));
    if (std::fabs(d) < 1e-9)
        return false;
    const double a = ax * ax + ay * ay, b = bx * bx + by * by, c = cx * cx + cy * cy;
    x = (a * (by - cy) + b * (cy - ay) + c * (ay - by)) / d;
    y = (a * (cx - bx) + b * (ax - cx) + c * (bx - ax)) / d;
    return true;
}

// The length of an arc from (sx, sy) to (tx, ty) about (cx, cy); the whole
// circle when both ends meet.
double ArcLength(double sx, double sy, double tx, double ty, double cx, double cy, bool clockwise)
{
    const double r = std::hypot(sx - cx, sy - cy);
    const double a0 = std::atan2(sy - cy, sx - cx);
    const double a1 = std::atan2(ty - cy, tx - cx);
    double sweep = clockwise ? a0 - a1 : a1 - a0;
    while (sweep <= 1e-12)
        sweep += 2 * std::numbers::pi;
    return r * sweep;
}

// Milliseconds a move of `length` pulses takes: up from the initial to the
// maximum speed in the acceleration time, down again in the same time, or,
// when the move is too short for both ramps, at their mean speed throughout.
int64_t MoveTime(double length, double initial, double maximum, double accelMs)
{
    const double ramps = (initial + maximum) * accelMs / 1000.0; // pulses of both ramps
    if (ramps >= length)
        return static_cast<int64_t>(std::ceil(length * 2000.0 / (initial + maximum)));
    return static_cast<int64_t>(std::ceil(2 * accelMs + (length - ramps) * 1000.0 / maximum));
}

} // namespace

uint8_t CExecUCode::AxisPair(const uint8_t* op, unsigned& pair) const
{
    if (op[0] != inst::CastCode::Y)
        return RUNERR_OPERAND_KIND;
    const unsigned y = g_fReadBE16(op + 2);
    if (y == 0)
        pair = 0;
    else if (y >= 4 && y <= 7)
        pair = y - 3;
    else
        return RUNERR_ADDRESS;
    return 0;
}

void CExecUCode::SetAxesOutputs(unsigned pair, bool running, bool reverseX, bool reverseY, bool twoPulses)
{
    const uint16_t* out = env.motion.interpolation[pair].outputs;
    // Pulse and direction: the pulse output runs, the direction output is on
    // for a move towards smaller positions. Two pulse outputs: the first runs
    // forwards, the second backwards.
    const auto drive = [&](uint16_t pulse, uint16_t direction, bool reverse) {
        if (twoPulses) {
            elems.Set_Y(pulse, running && !reverse ? 1 : 0);
            elems.Set_Y(direction, running && reverse ? 1 : 0);
        } else {
            elems.Set_Y(pulse, running ? 1 : 0);
            elems.Set_Y(direction, running && reverse ? 1 : 0);
        }
    };
    drive(out[0], out[1], reverseX);
    drive(out[2], out[3], reverseY);
    elems.Set_SM(BusyRelay(pair), running ? 1 : 0);
}

void CExecUCode::StopAxes(unsigned pair)
{
    SetAxesOutputs(pair, false, false, false, false);
    env.motion.interpolation[pair] = structInterpolation{};
    if (pair == 0 && env.motion.pulse[0].job == PULSE_AXES)
        env.motion.pulse[0] = structPulseChannel{};
}

uint8_t CExecUCode::f_CI_LIN(EXC_ENV* e)
{
    const uint8_t* ip = e->ip;
    const uint16_t code = g_fReadBE16(ip);
    const uint8_t* blockOp = ip + k_nFirst;
    const uint8_t* portOps = blockOp + k_nWord;
    unsigned pair = 0;
    if (uint8_t status = AxisPair(portOps, pair))
        return status;
    uint16_t ports[4] = {};
    const size_t outputs = elems.YArea().size();
    for (unsigned k = 0; k < 4; ++k) {
        const uint8_t* op = portOps + k * k_nWord;
        if (op[0] != inst::CastCode::Y)
            return RUNERR_OPERAND_KIND;
        ports[k] = g_fReadBE16(op + 2);
        if (ports[k] >= outputs)
            return RUNERR_ADDRESS;
    }
    CMotionState& m = env.motion;
    structInterpolation& job = m.interpolation[pair];
    const bool mine = job.phase != 0 && job.owner == ip;
    if (!On(e) || (pair == 0 && elems.Get_SM(k_nSMStopY0))) {
        if (mine)
            StopAxes(pair);
        return 0;
    }
    if (mine) {
        if (job.phase == k_nPulseRunOut)
            return 0;
        job.remaining -= scan_time_ms;
        if (job.remaining <= 0) {
            // The move is done: the axes stand at the end point.
            job.phase = k_nPulseRunOut;
            m.axisX[pair] = job.targetX;
            m.axisY[pair] = job.targetY;
            SetAxesOutputs(pair, false, false, false, false);
            if (pair == 0)
                m.pulse[0].phase = k_nPulseRunOut;
        }
        return 0;
    }
    // Another move holds the pair, or Y0 runs a pulse job of its own.
    if (job.phase != 0 || (pair == 0 && m.pulse[0].job != PULSE_IDLE))
        return 0;
    const bool arc = code != O::LIN;
    uint16_t words[k_nArcWords] = {};
    if (uint8_t status = get_word(blockOp, words, 0, arc ? k_nArcWords : k_nLineWords))
        return status;
    const unsigned actionMode = words[1] / 10, pulseMode = words[1] % 10;
    const int64_t initial = Long(words, 2), maximum = Long(words, 4), accel = Long(words, 6);
    // Both speeds are pulse frequencies: no higher than the pulse outputs emit.
    if (actionMode > 1 || pulseMode > 1 || maximum <= 0 || maximum > defs::k_nPulseOutputMaxHz || initial < 0 ||
        initial > defs::k_nPulseOutputMaxHz || accel < 0)
        return RUNERR_OPERAND_VALUE;
    const bool incremental = actionMode == 0;
    const int64_t sx = m.axisX[pair], sy = m.axisY[pair];
    const int64_t tx = incremental ? sx + Long(words, 8) : Long(words, 8);
    const int64_t ty = incremental ? sy + Long(words, 10) : Long(words, 10);
    double length = std::hypot(static_cast<double>(tx - sx), static_cast<double>(ty - sy));
    if (arc) {
        double cx = static_cast<double>(incremental ? sx + Long(words, 12) : Long(words, 12));
        double cy = static_cast<double>(incremental ? sy + Long(words, 14) : Long(words, 14));
        bool circle = true;
        if (words[0] == 1) {
            // The arc passes through the given point.
            double x = 0, y = 0;
            circle = Circumcentre(static_cast<double>(sx), static_cast<double>(sy), cx, cy, static_cast<double>(tx),
                                  static_cast<double>(ty), x, y);
            cx = x;
            cy = y;
        }
        if (circle)
            length = ArcLength(static_cast<double>(sx), static_cast<double>(sy), static_cast<double>(tx),
                               static_cast<double>(ty), cx, cy, code == O::CW);
    }
    job.owner = ip;
    job.phase = 1;
    job.remaining = MoveTime(length, static_cast<double>(std::min(initial, maximum)), static_cast<double>(maximum),
                             static_cast<double>(accel));
    job.targetX = tx;
    job.targetY = ty;
    std::copy(std::begin(ports), std::end(ports), job.outputs);
    SetAxesOutputs(pair, true, tx < sx, ty < sy, pulseMode == 1);
    if (pair == 0) {
        m.pulse[0] = structPulseChannel{};
        m.pulse[0].job = PULSE_AXES;
        m.pulse[0].phase = 1;
        m.pulse[0].owner = ip;
    }
    return 0;
}

std::span<const CExecUCode::structBinding> CExecUCode::InterpolationBindings()
{
    static constexpr structBinding k_arr[] = {
        {O::LIN, &CExecUCode::f_CI_LIN, false},
        {O::CW, &CExecUCode::f_CI_LIN, false},
        {O::CCW, &CExecUCode::f_CI_LIN, false},
    };
    return k_arr;
}

} // namespace sim
