#pragma once
// The speeds a drawing's path runs at. A drawing gives its segments no
// speeds and no acceleration time, and a segment without a maximum speed
// stops the PLC when it runs; so the import asks for them once and gives
// them to every imported segment. The table's rows before the import offer
// theirs.

#include "wizards/guide/GuideRecords.h"

#include <string>

namespace pos {

class CSegmentGrid;

struct structSegmentSpeeds {
    std::string strAccTime, strStartSpeed, strMaxSpeed;
};

enum class EnumSpeedField { None, AccTime, StartSpeed, MaxSpeed };

// The acceleration time and speeds of the first of the grid's data rows whose
// values pass the checks below (`accTime`, `startSpeed`, `maxSpeed`: the
// grid's columns of them); empty texts when no row has such values.
structSegmentSpeeds ProposedSpeeds(const CSegmentGrid& grid, int accTime, int startSpeed, int maxSpeed);
// The refusal of the texts as the step page refuses its fields ("" when they
// pass), and the field at fault.
std::string CheckSpeeds(const structSegmentSpeeds& speeds, EnumSpeedField& field);
// Every segment of the record runs at the speeds (texts that passed the check).
void GiveSpeeds(structPOSGuideData& record, const structSegmentSpeeds& speeds);

} // namespace pos
