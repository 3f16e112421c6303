#pragma once
// The run-error codes the (simulated) PLC writes into SD20..SD24 when an
// instruction fails while the program runs, with what each means to the
// user. Codes 60 to 63 stop the PLC; the others are recorded and the program
// goes on.

#include <string>
#include <vector>

struct structRunError {
    int nCode;
    const char* strText;   // what happened
    bool bStops;           // the PLC stops
};

const std::vector<structRunError>& g_fRunErrors();
// The entry of a code; null for a code the table lacks.
const structRunError* g_fFindRunError(int code);
