#pragma once
// The ids of the special modules' channel modes as a project's map holds
// them (the value of an input channel's BFMModeIn), by revision of the
// shipped module definitions. Revision 2 gave the thermocouple modules the
// types K, J, E, N, T, R and S and the resistance-thermometer modules Pt100,
// Cu100 and Cu50, each in Celsius and in Fahrenheit, the closed mode after
// them, and listed N before T among the built-in thermocouple inputs as the
// modules do. A map of revision 1 is read with every channel moved to the id
// of the sensor it named (in Celsius, the only scale the lists of revision 1
// knew), a closed channel to the closed id; a sensor the modules no longer
// take (Pt1000) closes its channel, and the user is told which.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CSpecModalsMap;
namespace defs {
struct structBuiltInAnalog;
}

// The revision the sheet writes; a map stored without a revision record is
// of revision 1.
constexpr std::uint16_t k_nModuleModesRevision = 2;

// The revision record's bytes (a 16-bit number, least significant byte
// first), and back: false for bytes that are no revision.
std::string g_fModuleModesRevisionBytes();
bool g_fReadModuleModesRevision(std::string_view bytes, std::uint16_t& revision);

// Moves the mode ids of a map of an earlier revision to the current ones; a
// map of the current revision or a later one stays as it is. builtIn: the
// model's built-in analog channels (null: none known), which tell the
// thermocouple inputs of the built-in module's record. Returns, one line
// each, the channels closed because their sensor is no longer offered.
std::vector<std::string> g_fUpgradeModuleModes(CSpecModalsMap& map, std::uint16_t revision,
                                             const defs::structBuiltInAnalog* builtIn);
