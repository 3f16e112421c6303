#pragma once
// CPTOOutline: the logic of the motion outline editor. It works on its own
// copy of the configuration's steps and writes them back only when the
// outline is accepted. Every change is checked against the ramp the motor
// needs to reach a step's speed within the step.

#include "wizards/pto/PTOGuideData.h"

#include <optional>
#include <vector>

class CPTOOutline {
public:
    static constexpr int k_nMaxSteps = 255;
    static constexpr uint32_t k_nMaxPulses = 999999; // of one step and of all steps

    explicit CPTOOutline(structPTOGuideData& config);

    const std::vector<structPTOStepData>& Steps() const { return m_steps; }
    int Current() const { return m_nCurrent; }
    uint32_t Total() const;
    // The values a step shows in the edits (the defaults for no step).
    uint32_t ShownSpeed() const;
    uint32_t ShownPulses() const;

    // Pulses needed to change from speed a to speed b with the ramp time for
    // the full range (not rounded).
    double Need(double a, double b, int rampTime) const;

    // The check of a step, as a new step or as an update of the current one.
    std::optional<structPTORefusal> CheckStep(uint32_t speed, uint32_t pulses, bool update) const;

    // The editor's operations; a refusal leaves the list unchanged.
    std::optional<structPTORefusal> NewStep(uint32_t speed, uint32_t pulses);
    std::optional<structPTORefusal> UpdateStep(uint32_t speed, uint32_t pulses);
    void DeleteStep();
    void Previous();
    void Next();
    bool CanPrevious() const { return m_nCurrent > 0; }
    bool CanNext() const { return m_nCurrent >= 0 && m_nCurrent < static_cast<int>(m_steps.size()) - 1; }
    bool HasCurrent() const { return m_nCurrent >= 0; }

    // OK with the edits' values: checks the whole outline and, when it passes,
    // replaces the configuration's steps. A refusal makes the offending step current.
    std::optional<structPTORefusal> Accept(uint32_t speed, uint32_t pulses);

    // The chart: line pieces in logical units (x 0..2000, y 0..1000, y up).
    struct structChartLine {
        double x1, y1, x2, y2;
        bool bCurrent;
    };
    std::vector<structChartLine> ChartLines() const;

private:
    std::optional<structPTORefusal> PulsesRange(uint32_t pulses) const;
    int RampTime(double from, double to) const;

    structPTOGuideData& m_config;
    std::vector<structPTOStepData> m_steps;
    int m_nCurrent = -1;
};
