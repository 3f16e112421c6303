#pragma once
// The model with the built-in display, by the module name that its projects
// record as their model: its projects carry the display's screens
// (PLCAPP.LCD) and their configuration, and offer the commands for them.
// Projects of the second family recorded it under its twin's name. The
// project's recorded name decides, so that a project of it is one whether
// or not its model library is at hand.

#include "platform/TextCodec.h"

#include <string_view>

inline constexpr const char* k_strDisplayModel = "QXNR-4410KG";
inline constexpr const char* k_strDisplayModelTwin = "RVNR-4410KG";

// Whether a project's model is the display model (ASCII case ignored).
inline bool g_fIsDisplayModel(std::string_view model)
{
    return platform::g_fEqualsNoCase(model, k_strDisplayModel);
}

// The same, the twin's name counted too.
inline bool g_fIsDisplayModelOrTwin(std::string_view model)
{
    return g_fIsDisplayModel(model) || platform::g_fEqualsNoCase(model, k_strDisplayModelTwin);
}
