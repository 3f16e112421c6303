/*
 * Checks the values of one wizard page at a time and moves them into the shared configuration.
 * Each check stops at the first rule broken and returns a refusal with the message id, its text
 * and the field to blame; std::nullopt means accepted. Values are stored only after the last rule
 * has passed, so a refused page leaves the configuration as it was. The address page depends on
 * BlockSize(), which grows with the outline's steps, so the steps must be in place before an
 * address is checked or its texts are built.
 */
#include "wizards/pto/PTOPages.h"

#include "wizards/pto/PTOStrings.h"

#include "defs/PulseOutputs.h"
#include "platform/TextCodec.h"

#include <cctype>
#include <cstdlib>

namespace pto {

namespace {

std::string lower(std::string text)
{
    // The cast matters for bytes above 127, as in Chinese names: std::tolower is undefined for a
    // negative char.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string trim(const std::string& s)
{
    std::size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    std::size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

std::optional<structPTORefusal> range(int value, int low, int high, EnumPTOField field)
{
    // Both bounds are inclusive. Id 0 marks the standard range message, which has no id of its own
    // among the wizard's texts.
    if (value < low || value > high) return structPTORefusal{0, g_fPTORangeText(low, high), field};
    return std::nullopt;
}

bool hasBadCharacter(const std::string& name)
{
    return name.find_first_of(" \"*,./:<>?\\|") != std::string::npos;
}

// Characters, not bytes: a name may hold Chinese text.
std::size_t characterCount(const std::string& text) { return platform::g_fCharacterCount(text); }

} // namespace

std::vector<std::string> PortList(const std::string& plcModel)
{
    std::vector<std::string> ports = {"Y0", "Y1"};
    if (lower(plcModel) == "rv306")
        for (int i = 2; i <= 7; ++i) ports.push_back("Y" + std::to_string(i));
    return ports;
}

structPortValues PortValues(const structPTOGuideData& config)
{
    // Filled by position: the order must match the fields of structPortValues, or the four numbers
    // swap without a compile error.
    return {config.Port, config.nMaxSpeed, config.nMinSpeed, config.nAccTime, config.nDecTime};
}

std::optional<structPTORefusal> CheckPortPage(const structPortValues& v, const std::vector<std::string>& ports,
                                              structPTOGuideData& config)
{
    bool known = false;
    for (const std::string& p : ports) known = known || p == v.strPort;
    // A port is picked from a list, so the message gives list positions: 0 to 1 when Y0 and Y1 are
    // offered.
    if (!known) return structPTORefusal{0, g_fPTORangeText(0, static_cast<int>(ports.size()) - 1), EnumPTOField::Port};
    if (auto r = range(v.nMaxSpeed, 1, defs::k_nPulseOutputMaxHz, EnumPTOField::MaxSpeed)) return r;
    if (auto r = range(v.nMinSpeed, 1, 65535, EnumPTOField::MinSpeed)) return r;
    if (auto r = range(v.nAccTime, 50, 30000, EnumPTOField::AccTime)) return r;
    if (auto r = range(v.nDecTime, 50, 30000, EnumPTOField::DecTime)) return r;
    // Runs after the range checks and refuses equal speeds too: 500 and 500 gives 9026, blamed on
    // the maximum.
    if (v.nMinSpeed >= v.nMaxSpeed) return structPTORefusal{9026, g_fPTOString(9026), EnumPTOField::MaxSpeed};
    config.Port = v.strPort;
    config.nMaxSpeed = v.nMaxSpeed;
    config.nMinSpeed = v.nMinSpeed;
    config.nAccTime = v.nAccTime;
    config.nDecTime = v.nDecTime;
    return std::nullopt;
}

int ParseAddress(const std::string& text)
{
    std::string s = trim(text);
    // At most ten characters means "D" plus nine digits; 999999999 still fits a 32-bit int, so
    // atoi below cannot overflow. A lone "D" and a lower-case "d" are refused.
    if (s.size() < 2 || s[0] != 'D' || s.size() > 10) return -1;
    for (std::size_t i = 1; i < s.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return -1;
    return std::atoi(s.c_str() + 1);
}

std::string AddressNeedText(const structPTOGuideData& config) { return g_fPTOFormat(10, config.BlockSize()); }
std::string AddressStartText(int start) { return g_fPTOFormat(12, start); }
std::string AddressEndText(const structPTOGuideData& config, int start)
{
    // The end is inclusive: a block of 13 starting at D3000 ends at 3000 + 13 - 1 = D3012.
    return g_fPTOFormat(11, start + config.BlockSize() - 1);
}

std::optional<structPTORefusal> CheckAddressPage(const std::string& text, const structGuideContext& context,
                                                 structPTOGuideData& config)
{
    const int need = config.BlockSize();
    const int start = ParseAddress(text);
    const int highest = context.nDLast - need;
    if (start < 0 || start < context.nDFirst || start > highest)
        return structPTORefusal{13, g_fPTOFormat(13, context.nDFirst, highest), EnumPTOField::Address};
    config.nStartD = start;
    config.nEndD = start + need - 1;
    return std::nullopt;
}

std::optional<structPTORefusal> CheckNamePage(const std::string& paramName, const std::string& execName,
                                              const structGuideContext& context, structPTOGuideData& config)
{
    using F = EnumPTOField;
    if (characterCount(paramName) > k_nMaxNameLength)
        return structPTORefusal{0, g_fPTOLengthText(k_nMaxNameLength), F::ParamName};
    if (characterCount(execName) > k_nMaxNameLength)
        return structPTORefusal{0, g_fPTOLengthText(k_nMaxNameLength), F::ExecName};
    if (paramName.empty()) return structPTORefusal{14, g_fPTOString(14), F::ParamName};
    if (execName.empty()) return structPTORefusal{14, g_fPTOString(14), F::ExecName};
    if (hasBadCharacter(paramName)) return structPTORefusal{15, g_fPTOString(15), F::ParamName};
    if (hasBadCharacter(execName)) return structPTORefusal{16, g_fPTOString(16), F::ExecName};
    // Names are compared without regard to ASCII case, here and against the captions, but stored
    // below as they were typed.
    if (lower(paramName) == lower(execName)) return structPTORefusal{17, g_fPTOString(17), F::ExecName};
    // The captions are searched for the parameter name first, so when both names are taken the
    // refusal points to ParamName.
    for (const std::string& caption : context.Captions)
        if (lower(caption) == lower(paramName))
            return structPTORefusal{18, g_fPTOFormat(18, paramName.c_str()), F::ParamName};
    for (const std::string& caption : context.Captions)
        if (lower(caption) == lower(execName))
            return structPTORefusal{18, g_fPTOFormat(18, execName.c_str()), F::ExecName};
    config.ParamSubName = paramName;
    config.ExecSubName = execName;
    return std::nullopt;
}

std::vector<std::string> SummaryLines(const structPTOGuideData& config)
{
    // g_fPTOFormat takes C variadic arguments, so the names must go in as char pointers, not as
    // std::string.
    return {g_fPTOFormat(26, config.ParamSubName.c_str()), g_fPTOFormat(27, config.ExecSubName.c_str())};
}

} // namespace pto
