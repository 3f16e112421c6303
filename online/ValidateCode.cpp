#include "ValidateCode.h"

#include "ControlTexts.h"
#include "platform/Prompter.h"

#include <chrono>
#include <memory>
#include <random>

CValidateCode::CValidateCode(const RandomSource& random)
{
    const RandomSource source = random ? random : TimeSeededSource();
    const int first = source();
    const int second = source();
    m_strCode = MakeCode(first, second);
}

std::string CValidateCode::MakeCode(int first, int second)
{
    const std::string joined = std::to_string(first) + std::to_string(second);
    return joined.size() > 4 ? joined.substr(joined.size() - 4) : joined;
}

CValidateCode::RandomSource CValidateCode::TimeSeededSource()
{
    const auto seed = static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count());
    auto engine = std::make_shared<std::minstd_rand>(seed);
    return [engine] { return static_cast<int>((*engine)() % 32768u); };
}

bool CValidateCode::Accept(const std::string& typed) const
{
    if (typed == m_strCode) return true;
    platform::g_fPrompter().Message(control_text::kValidateWrong, platform::EnumPromptIcon::Warning);
    return false;
}
