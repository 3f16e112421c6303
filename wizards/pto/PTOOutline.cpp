/*
 * Edits a list of motion steps, one of them current, and refuses steps too short for their change
 * of speed. NewStep and UpdateStep share CheckStep, which compares a step's pulses with the result
 * of Need. Deleting checks nothing, so Accept walks the whole list again before it writes the
 * steps back. An m_nCurrent of -1 stands for an empty list.
 */
#include "wizards/pto/PTOOutline.h"

#include "wizards/pto/PTOStrings.h"

#include <algorithm>
#include <cmath>

namespace {

structPTORefusal refuse(int id, std::string text, EnumPTOField field)
{
    return structPTORefusal{id, std::move(text), field};
}

} // namespace

CPTOOutline::CPTOOutline(structPTOGuideData& config) : m_config(config), m_steps(config.lstSteps)
{
    m_nCurrent = m_steps.empty() ? -1 : static_cast<int>(m_steps.size()) - 1;
}

uint32_t CPTOOutline::Total() const
{
    // Summed in 64 bits and capped, so the total cannot wrap round to a small number.
    uint64_t sum = 0;
    for (const structPTOStepData& s : m_steps) sum += s.nPulses;
    return static_cast<uint32_t>(std::min<uint64_t>(sum, UINT32_MAX));
}

uint32_t CPTOOutline::ShownSpeed() const
{
    return m_nCurrent < 0 ? static_cast<uint32_t>(m_config.nMinSpeed) : m_steps[m_nCurrent].nSpeed;
}

uint32_t CPTOOutline::ShownPulses() const { return m_nCurrent < 0 ? 10 : m_steps[m_nCurrent].nPulses; }

// The ramp lasts rampTime * |b - a| / range ms at a mean speed of (a + b) / 2. With limits 500 and
// 10500 and a ramp time of 1000 ms, going from 500 to 2500 takes 200 ms at 1500 Hz, which is 300
// pulses.
double CPTOOutline::Need(double a, double b, int rampTime) const
{
    double range = static_cast<double>(m_config.nMaxSpeed) - m_config.nMinSpeed;
    // Equal limits would divide by zero, and reversed ones would make the need negative.
    if (range <= 0) return 0;
    return rampTime * std::fabs(b - a) * (a + b) / (2000.0 * range);
}

int CPTOOutline::RampTime(double from, double to) const { return to > from ? m_config.nAccTime : m_config.nDecTime; }

std::optional<structPTORefusal> CPTOOutline::CheckStep(uint32_t speed, uint32_t pulses, bool update) const
{
    const int minSpeed = m_config.nMinSpeed, maxSpeed = m_config.nMaxSpeed;
    if (speed < static_cast<uint32_t>(minSpeed) || speed > static_cast<uint32_t>(maxSpeed))
        return refuse(9019, g_fPTOFormat(9019, minSpeed, maxSpeed), EnumPTOField::Speed);
    const double v = speed;
    // The step that runs before this one: a new step goes at the end, an update replaces the
    // current one. Below 0 there is none, and the motor accelerates from the minimum speed.
    int before = update ? m_nCurrent - 1 : static_cast<int>(m_steps.size()) - 1;
    double need = 0;
    if (before < 0) {
        need = std::ceil(Need(minSpeed, v, m_config.nAccTime));
    } else {
        double u = m_steps[before].nSpeed;
        if (u == v) return refuse(9021, g_fPTOString(9021), EnumPTOField::Pulses);
        need = std::ceil(Need(u, v, RampTime(u, v)));
    }
    if (pulses < need) return refuse(9024, g_fPTOFormat(9024, static_cast<int>(need)), EnumPTOField::Pulses);
    // A changed speed also changes the ramp into the following step, whose pulses stay as they are
    // and must still cover it.
    if (update && m_nCurrent + 1 < static_cast<int>(m_steps.size())) {
        const structPTOStepData& after = m_steps[m_nCurrent + 1];
        double x = after.nSpeed;
        if (x == v) return refuse(9022, g_fPTOString(9022), EnumPTOField::Pulses);
        double next = std::ceil(Need(v, x, RampTime(v, x)));
        if (after.nPulses < next)
            return refuse(9023, g_fPTOFormat(9023, static_cast<int>(next)), EnumPTOField::Speed);
    }
    uint64_t total = static_cast<uint64_t>(Total()) + pulses;
    // The step's old pulses are already in the total: with 1000 in all and 300 here, an update to
    // 500 gives 1500 - 300 = 1200.
    if (update && m_nCurrent >= 0) total -= m_steps[m_nCurrent].nPulses;
    if (total > k_nMaxPulses) return refuse(9029, g_fPTOString(9029), EnumPTOField::None);
    return std::nullopt;
}

std::optional<structPTORefusal> CPTOOutline::PulsesRange(uint32_t pulses) const
{
    if (pulses < 1 || pulses > k_nMaxPulses)
        return refuse(0, g_fPTORangeText(1, static_cast<int>(k_nMaxPulses)), EnumPTOField::Pulses);
    return std::nullopt;
}

std::optional<structPTORefusal> CPTOOutline::NewStep(uint32_t speed, uint32_t pulses)
{
    if (auto r = PulsesRange(pulses)) return r;
    if (static_cast<int>(m_steps.size()) >= k_nMaxSteps)
        return refuse(5, g_fPTOFormat(5, k_nMaxSteps), EnumPTOField::None);
    if (auto r = CheckStep(speed, pulses, false)) return r;
    m_steps.push_back({speed, pulses});
    m_nCurrent = static_cast<int>(m_steps.size()) - 1;
    return std::nullopt;
}

std::optional<structPTORefusal> CPTOOutline::UpdateStep(uint32_t speed, uint32_t pulses)
{
    if (auto r = PulsesRange(pulses)) return r;
    if (m_nCurrent < 0) return std::nullopt;
    if (auto r = CheckStep(speed, pulses, true)) return r;
    m_steps[m_nCurrent] = {speed, pulses};
    return std::nullopt;
}

void CPTOOutline::DeleteStep()
{
    if (m_nCurrent < 0) return;
    m_steps.erase(m_steps.begin() + m_nCurrent);
    // The following step moves into this index. After deleting the last one, the step before it
    // becomes current, or -1 when none is left.
    if (m_nCurrent >= static_cast<int>(m_steps.size())) --m_nCurrent;
}

void CPTOOutline::Previous()
{
    if (CanPrevious()) --m_nCurrent;
}

void CPTOOutline::Next()
{
    if (CanNext()) ++m_nCurrent;
}

std::optional<structPTORefusal> CPTOOutline::Accept(uint32_t speed, uint32_t pulses)
{
    if (!m_steps.empty()) {
        if (auto r = UpdateStep(speed, pulses)) return r;
        const int count = static_cast<int>(m_steps.size());
        // Each pass checks step i and the ramp into step i + 1, so the ramp into the last step is
        // covered too. m_nCurrent moves along because CheckStep works on the current step, and it
        // stays on a refused one.
        for (int i = 0; i + 1 < count; ++i) {
            m_nCurrent = i;
            if (auto r = CheckStep(m_steps[i].nSpeed, m_steps[i].nPulses, true)) return r;
        }
        m_nCurrent = count - 1;
        const structPTOStepData& last = m_steps.back();
        const int minSpeed = m_config.nMinSpeed, maxSpeed = m_config.nMaxSpeed;
        if (last.nSpeed < static_cast<uint32_t>(minSpeed) || last.nSpeed > static_cast<uint32_t>(maxSpeed))
            return refuse(9019, g_fPTOFormat(9019, minSpeed, maxSpeed), EnumPTOField::Speed);
        double v = last.nSpeed;
        // With a single step, u is the minimum speed and the summed times cover the way up and
        // back: 500 to 2500 with 1000 ms each and limits 500 and 10500 needs 600 pulses.
        double u = count > 1 ? m_steps[count - 2].nSpeed : minSpeed;
        double needed = std::trunc(Need(u, v, m_config.nAccTime + m_config.nDecTime));
        if (last.nPulses < needed) {
            int id = count > 1 ? 9018 : 9024;
            return refuse(id, g_fPTOFormat(id, static_cast<int>(needed)), EnumPTOField::Pulses);
        }
    }
    m_config.lstSteps = m_steps;
    return std::nullopt;
}

// Scales the outline to a width of 2000, with the minimum speed at y 200 and the fastest step at
// 1000. For a minimum of 500 and steps of 2500 Hz with 300 pulses and 1500 Hz with 700, the
// corners are (0,200), (160,1000), (600,1000), (680,600), (1920,600) and (2000,200).
std::vector<CPTOOutline::structChartLine> CPTOOutline::ChartLines() const
{
    std::vector<structChartLine> lines;
    if (m_steps.empty()) return lines;
    double top = 0;
    double sum = 0;
    for (const structPTOStepData& s : m_steps) top = std::max<double>(top, s.nSpeed), sum += s.nPulses;
    const double minSpeed = m_config.nMinSpeed;
    // A fastest step at exactly the minimum speed would divide by zero below; the extra 1 gives a
    // flat line at 200.
    if (top == minSpeed) top += 1;
    if (sum <= 0 || top <= minSpeed) return lines;
    const double k = 800.0 / (top - minSpeed);
    const double h = 2000.0 / sum;
    double x = 0, y = 200, prevY = 200;
    const int count = static_cast<int>(m_steps.size());
    for (int i = 0; i < count; ++i) {
        bool current = i == m_nCurrent;
        double yi = (m_steps[i].nSpeed - minSpeed) * k + 200;
        double w = m_steps[i].nPulses * h;
        // A slope is a fifth as wide as it is high, or half the step's width when the step is too
        // narrow for that.
        double r = 0.2 * std::fabs(yi - prevY);
        if (w <= r) r = w / 2;
        lines.push_back({x, y, x + r, yi, current});
        x += r;
        y = yi;
        double f = w - r;
        if (i + 1 < count) {
            lines.push_back({x, y, x + f, y, current});
            x += f;
        } else {
            double d = 0.2 * (yi - 200);
            if (f >= d) {
                lines.push_back({x, y, x + f - d, y, current});
                x += f - d;
            }
            lines.push_back({x, y, 2000, 200, current});
        }
        prevY = yi;
    }
    return lines;
}
