#pragma once
// The description of a run-error code of the PLC at the other end of the
// link: the simulator numbers its errors its own way, so while the IDE
// simulates the simulator's text is taken, else the model's.

#include <string>

class IHWLexer;

// False (text untouched) when neither knows the code.
bool g_fRunErrorDescription(IHWLexer* hardware, bool simulated, int code, std::string& text);
