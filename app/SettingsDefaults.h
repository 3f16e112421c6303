#pragma once
// The defaults of the settings store: every key below that the store lacks
// (or holds with another type) gets its default; values the user has set
// are never changed. Run once while the main frame is created.

#include <functional>
#include <string>
#include <vector>

class CSimpleDatas;

// What the defaults depend on outside the store.
struct structSettingsEnvironment {
    // Colours of the desktop scheme (0x00BBGGRR) at the moment of the check.
    unsigned long clrWindow = 0xFFFFFFul;
    unsigned long clrHighlight = 0xD77800ul;
    unsigned long clrHighlightText = 0xFFFFFFul;
    unsigned long clrMenuText = 0x000000ul;
    // The first model library's identifier; asked only when the key is missing.
    std::function<std::string()> fnFirstModel;
    // The user's documents folder, "" when unknown.
    std::string strDocumentsPath;
};

// An RGB colour as the store keeps it.
constexpr unsigned long g_fRGB(unsigned r, unsigned g, unsigned b)
{
    return static_cast<unsigned long>(r) | (static_cast<unsigned long>(g) << 8) | (static_cast<unsigned long>(b) << 16);
}

// The keys that get a default, in the order they are tested.
const std::vector<std::string>& g_fDefaultedSettingKeys();
// Writes the default of every missing key.
void g_fInitDefaultSettings(CSimpleDatas& store, const structSettingsEnvironment& environment);
