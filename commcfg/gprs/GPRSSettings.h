#pragma once
// What the GPRS module dialogs take from the IDE's settings: the password a
// new configuration starts with and an optional alternative configuration
// password of the module link. Nothing of either is built into the program
// beyond the factory default of the first.

#include <string>

namespace platform {
class CRegistry;
}

struct structGPRSSettings {
    static constexpr const char* k_strKey = "Software\\Halvex\\Tarvik\\GPRS";
    static constexpr const char* k_strDefaultPasswordValue = "DefaultPassword";
    static constexpr const char* k_strAlternativePasswordValue = "AlternativePassword";
    static constexpr const char* k_strFactoryPassword = "90817263";

    std::string strDefaultPassword = k_strFactoryPassword;
    // Empty: no alternative is accepted.
    std::string strAlternativePassword;

    static structGPRSSettings Load(const platform::CRegistry& registry);
    static structGPRSSettings Load();
};

// The password rule of the module: exactly 8 decimal digits.
bool g_fIsGPRSPassword(const std::string& text);
