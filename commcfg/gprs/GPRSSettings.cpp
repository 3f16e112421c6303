/*
 * Loads two passwords from the registry, keeping the initial value of whichever is absent or fails
 * its check.
 */
#include "commcfg/gprs/GPRSSettings.h"

#include "platform/Registry.h"

#include <algorithm>

structGPRSSettings structGPRSSettings::Load(const platform::CRegistry& registry)
{
    structGPRSSettings settings;
    std::string text;
    if (registry.QueryString(k_strKey, k_strDefaultPasswordValue, text) && g_fIsGPRSPassword(text))
        settings.strDefaultPassword = text;
    // Cleared so the first password cannot pass for the second.
    text.clear();
    // Here 8 characters of any kind will do, not just digits.
    if (registry.QueryString(k_strKey, k_strAlternativePasswordValue, text) && text.size() == 8)
        settings.strAlternativePassword = text;
    return settings;
}

structGPRSSettings structGPRSSettings::Load() { return Load(platform::CRegistry::CurrentUser()); }

bool g_fIsGPRSPassword(const std::string& text)
{
    return text.size() == 8 && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}
