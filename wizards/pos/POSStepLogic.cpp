#include "wizards/pos/POSStepLogic.h"

#include "wizards/guide/GuideFormat.h"
#include "wizards/pos/POSArcCheck.h"
#include "wizards/pos/POSAsk.h"
#include "wizards/pos/POSChecks.h"
#include "wizards/pos/POSStrings.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace pos {

std::string CheckNumberText(const std::string& text, const std::string& label, bool negativeAllowed)
{
    if (text.empty()) return g_fPOSFormat(10013, label.c_str());
    if (text.find_first_not_of("0123456789-") != std::string::npos) return g_fPOSFormat(10016, label.c_str());
    const size_t minus = text.find('-');
    if (minus != std::string::npos && minus > 0) return g_fPOSFormat(10017, label.c_str());
    if (minus == 0 && !negativeAllowed) return g_fPOSFormat(10015, label.c_str());
    if (text.find('-', 1) != std::string::npos) return g_fPOSFormat(10017, label.c_str());
    return {};
}

std::string CheckNumberField(const std::string& text, const std::string& label, bool negativeAllowed, RangeCheck range)
{
    std::string refusal = CheckNumberText(text, label, negativeAllowed);
    if (refusal.empty() && range) refusal = range(NumberOf(text), label);
    return refusal;
}

int NumberOf(const std::string& text)
{
    errno = 0;
    const long long v = std::strtoll(text.c_str(), nullptr, 10);
    if (errno == ERANGE || v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

CSetStepLogic::CSetStepLogic(structPOSGuideData& config, std::function<void()> draw)
    : m_config(config), m_fnDraw(std::move(draw))
{
}

bool CSetStepLogic::fail(const std::string& text, EnumStepField field)
{
    m_focus = field;
    Ask(nullptr, text);
    return false;
}

void CSetStepLogic::clear()
{
    m_inputs = structStepInputs{};
}

void CSetStepLogic::load(int number)
{
    auto it = m_config.mapSteps.find(number);
    if (it == m_config.mapSteps.end() || !it->second) return;
    const structPOSStepData& s = *it->second;
    m_inputs.nType = s.nType >= 1 && s.nType <= 3 ? s.nType : 1;
    m_inputs.nCenterMode = s.nCenterMode == 1 ? 1 : 0;
    m_inputs.strStartSpeed = std::to_string(s.nStartSpeed);
    m_inputs.strMaxSpeed = std::to_string(s.nMaxSpeed);
    m_inputs.strAccTime = std::to_string(s.nAccTime);
    m_inputs.strEndX = std::to_string(s.nEndX);
    m_inputs.strEndY = std::to_string(s.nEndY);
    m_inputs.strCenterX = std::to_string(s.nCenterX);
    m_inputs.strCenterY = std::to_string(s.nCenterY);
}

void CSetStepLogic::Start()
{
    m_nCurrent = 1;
    if (!m_config.mapSteps.empty()) {
        load(1);
        m_nTotal = static_cast<int>(m_config.mapSteps.size());
        if (m_fnDraw) m_fnDraw();
    } else {
        clear();
        m_nTotal = 1;
    }
}

bool CSetStepLogic::CheckInputs()
{
    m_focus = EnumStepField::None;
    struct structField {
        std::string* text;
        std::string label;
        bool negative;
        EnumStepField field;
        RangeCheck range = nullptr; // the value's own check
    };
    const bool arc = m_inputs.nType != 1;
    if (!arc) m_inputs.strCenterX = m_inputs.strCenterY = "0";
    std::vector<structField> fields = {
        {&m_inputs.strStartSpeed, g_fPOSString(1056), false, EnumStepField::StartSpeed, &CheckInitialSpeed},
        {&m_inputs.strMaxSpeed, g_fPOSString(1057), false, EnumStepField::MaxSpeed, &CheckMaximumSpeed},
        {&m_inputs.strEndX, g_fPOSString(1059), true, EnumStepField::EndX},
        {&m_inputs.strEndY, g_fPOSString(1061), true, EnumStepField::EndY},
    };
    if (arc) {
        fields.push_back({&m_inputs.strCenterX, g_fPOSString(1050), true, EnumStepField::CenterX});
        fields.push_back({&m_inputs.strCenterY, g_fPOSString(1051), true, EnumStepField::CenterY});
    }
    fields.push_back({&m_inputs.strAccTime, g_fPOSString(1055), false, EnumStepField::AccTime});
    // A segment of nothing but 0 is left out of the subprogram: its speeds are not run.
    bool blank = true;
    for (const structField& f : fields) blank = blank && NumberOf(*f.text) == 0;
    for (const structField& f : fields)
        if (std::string refusal = CheckNumberField(*f.text, f.label, f.negative, blank ? nullptr : f.range);
            !refusal.empty())
            return fail(refusal, f.field);
    if (!arc || m_nCurrent == 1) return true;
    // In absolute mode the arc starts where the segment before it ended; in incremental mode at (0, 0).
    int startX = 0, startY = 0;
    if (m_config.nActionMode == 1) {
        auto it = m_config.mapSteps.find(m_nCurrent - 1);
        if (it != m_config.mapSteps.end() && it->second) {
            startX = it->second->nEndX;
            startY = it->second->nEndY;
        }
    }
    int x[2] = {NumberOf(m_inputs.strEndX), NumberOf(m_inputs.strEndX)};
    int y[2] = {NumberOf(m_inputs.strEndY), NumberOf(m_inputs.strEndY)};
    const int cx = NumberOf(m_inputs.strCenterX), cy = NumberOf(m_inputs.strCenterY);
    const int entered[2] = {x[0], y[0]};
    switch (CheckArcSegment(m_inputs.nCenterMode, startX, startY, x, y, cx, cy)) {
    case k_nArcAccepted: return true;
    case k_nArcImpossible: return fail(g_fPOSString(10027), EnumStepField::EndX);
    default: {
        const std::string text = g_fPOSFormat(10025, cx, cy, startX, startY, entered[0], entered[1], x[0], y[0], x[1], y[1]);
        const int choice = Ask(nullptr, text, EnumAsk::ArcChoice);
        if (choice == 1 || choice == 2) {
            m_inputs.strEndX = std::to_string(x[choice - 1]);
            m_inputs.strEndY = std::to_string(y[choice - 1]);
        }
        m_focus = EnumStepField::EndX;
        return false;
    }
    }
}

void CSetStepLogic::StoreInputs()
{
    auto& slot = m_config.mapSteps[m_nCurrent];
    if (!slot) slot = std::make_unique<structPOSStepData>();
    structPOSStepData& s = *slot;
    s.nType = m_inputs.nType;
    s.nCenterMode = m_inputs.nType == 1 ? 0 : m_inputs.nCenterMode;
    s.nStartSpeed = NumberOf(m_inputs.strStartSpeed);
    s.nMaxSpeed = NumberOf(m_inputs.strMaxSpeed);
    s.nAccTime = NumberOf(m_inputs.strAccTime);
    s.nEndX = NumberOf(m_inputs.strEndX);
    s.nEndY = NumberOf(m_inputs.strEndY);
    s.nCenterX = NumberOf(m_inputs.strCenterX);
    s.nCenterY = NumberOf(m_inputs.strCenterY);
}

bool CSetStepLogic::Next()
{
    if (!CheckInputs()) return false;
    StoreInputs();
    if (std::string refusal = CheckCapacityUpTo(m_config, m_nCurrent); !refusal.empty()) return fail(refusal, EnumStepField::None);
    if (m_nCurrent < m_nTotal) {
        ++m_nCurrent;
        if (m_fnDraw) m_fnDraw();
        load(m_nCurrent);
        return true;
    }
    if (m_nCurrent >= k_nMaxSegments) return fail(g_fPOSFormat(10023, k_nMaxSegments), EnumStepField::None);
    ++m_nCurrent;
    ++m_nTotal;
    if (m_fnDraw) m_fnDraw();
    clear();
    return true;
}

bool CSetStepLogic::Previous()
{
    if (!CheckInputs()) return false;
    StoreInputs();
    if (m_nCurrent > 1) {
        --m_nCurrent;
        load(m_nCurrent);
        if (m_fnDraw) m_fnDraw();
    }
    return true;
}

bool CSetStepLogic::End()
{
    if (!CheckInputs()) return false;
    StoreInputs();
    const int stored = static_cast<int>(m_config.mapSteps.size());
    if (m_nCurrent < m_nTotal && stored > m_nCurrent) {
        const int after = stored - m_nCurrent;
        const int answer = Ask(nullptr, g_fPOSFormat(10034, m_nCurrent, after, after), EnumAsk::YesNoCancel);
        if (answer == 0) return false;
        if (answer == 2) {
            for (int k = m_nCurrent + 1; m_config.mapSteps.erase(k); ++k) {}
            m_nTotal = m_nCurrent;
        }
    }
    if (std::string refusal = CheckCapacityUpTo(m_config, INT_MAX); !refusal.empty()) return fail(refusal, EnumStepField::None);
    if (m_fnDraw) m_fnDraw();
    return true;
}

void CSetStepLogic::Delete()
{
    if (Ask(nullptr, g_fPOSString(10028), EnumAsk::OkCancel) != 1) return;
    for (int k = m_nCurrent; m_config.mapSteps.erase(k); ++k) {}
    if (m_nCurrent == 1) {
        clear();
        m_nCurrent = m_nTotal = 1;
    } else {
        m_nCurrent = m_nTotal = m_nCurrent - 1;
        load(m_nCurrent);
    }
    if (m_fnDraw) m_fnDraw();
}

bool CSetStepLogic::Display()
{
    if (!CheckInputs()) return false;
    StoreInputs();
    if (m_fnDraw) m_fnDraw();
    return true;
}

} // namespace pos
