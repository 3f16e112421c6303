#include "wizards/pos/ImportSpeeds.h"

#include "wizards/pos/POSChecks.h"
#include "wizards/pos/POSStepLogic.h"
#include "wizards/pos/POSStrings.h"
#include "wizards/pos/SegmentGrid.h"

namespace pos {

namespace {

struct structSpeedField {
    const std::string structSegmentSpeeds::*text;
    int label;  // the step page's label of the field
    EnumSpeedField field;
    RangeCheck range;
};

// In the step page's order of the speeds, the time last.
constexpr structSpeedField k_fields[] = {
    {&structSegmentSpeeds::strStartSpeed, 1056, EnumSpeedField::StartSpeed, &CheckInitialSpeed},
    {&structSegmentSpeeds::strMaxSpeed, 1057, EnumSpeedField::MaxSpeed, &CheckMaximumSpeed},
    {&structSegmentSpeeds::strAccTime, 1055, EnumSpeedField::AccTime, nullptr},
};

} // namespace

std::string CheckSpeeds(const structSegmentSpeeds& speeds, EnumSpeedField& field)
{
    field = EnumSpeedField::None;
    for (const structSpeedField& f : k_fields) {
        const std::string refusal = CheckNumberField(speeds.*f.text, g_fPOSString(f.label), false, f.range);
        if (!refusal.empty()) {
            field = f.field;
            return refusal;
        }
    }
    return {};
}

structSegmentSpeeds ProposedSpeeds(const CSegmentGrid& grid, int accTime, int startSpeed, int maxSpeed)
{
    for (int r = 0; r < grid.DataRows(); ++r) {
        const structSegmentSpeeds row{grid.Cell(r, accTime), grid.Cell(r, startSpeed), grid.Cell(r, maxSpeed)};
        EnumSpeedField field;
        if (CheckSpeeds(row, field).empty()) return row;
    }
    return {};
}

void GiveSpeeds(structPOSGuideData& record, const structSegmentSpeeds& speeds)
{
    for (auto& [key, step] : record.mapSteps) {
        if (!step) continue;
        step->nAccTime = NumberOf(speeds.strAccTime);
        step->nStartSpeed = NumberOf(speeds.strStartSpeed);
        step->nMaxSpeed = NumberOf(speeds.strMaxSpeed);
    }
}

} // namespace pos
