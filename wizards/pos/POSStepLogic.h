#pragma once
// The step-by-step segment page's logic: one segment at a time, stored in the
// record's map under its number 1, 2, … (at most 256), with the checks of
// its number fields and of an arc's end point, walking back and forth,
// ending and deleting the tail. The page's widgets show Inputs().

#include "wizards/guide/GuideRecords.h"

#include <functional>
#include <string>

namespace pos {

constexpr int k_nMaxSegments = 256;

struct structStepInputs {
    int nType = 1;       // 1 line, 2 clockwise, 3 counter-clockwise
    int nCenterMode = 0; // 0 centre point, 1 pass-through point
    std::string strStartSpeed = "0", strMaxSpeed = "0", strAccTime = "0";
    std::string strEndX = "0", strEndY = "0", strCenterX = "0", strCenterY = "0";
};

// Which field a refusal concerns (the page focuses it).
enum class EnumStepField { None, StartSpeed, MaxSpeed, AccTime, EndX, EndY, CenterX, CenterY };

// The refusal of a number field's text ("" when it passes): empty, a foreign
// character, a "-" after the first character, a "-" where negatives are not allowed.
std::string CheckNumberText(const std::string& text, const std::string& label, bool negativeAllowed);
int NumberOf(const std::string& text);
// A number field's whole check: its text, then, when given, the range of its value.
using RangeCheck = std::string (*)(int value, const std::string& label);
std::string CheckNumberField(const std::string& text, const std::string& label, bool negativeAllowed,
                             RangeCheck range = nullptr);

class CSetStepLogic {
public:
    CSetStepLogic(structPOSGuideData& config, std::function<void()> draw = {});

    structStepInputs& Inputs() { return m_inputs; }
    int Current() const { return m_nCurrent; }
    int Total() const { return m_nTotal; }
    EnumStepField Focus() const { return m_focus; }

    void Start();
    bool Next();
    bool Previous();
    bool End();
    void Delete();
    bool Display();
    // The inputs checked and stored into the map under the current number.
    bool CheckInputs();
    void StoreInputs();

private:
    void load(int number);
    void clear();
    bool fail(const std::string& text, EnumStepField field);

    structPOSGuideData& m_config;
    std::function<void()> m_fnDraw;
    structStepInputs m_inputs;
    int m_nCurrent = 1;
    int m_nTotal = 1;
    EnumStepField m_focus = EnumStepField::None;
};

} // namespace pos
