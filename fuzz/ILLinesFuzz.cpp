// IL text as the editors check it line by line (the verifier in its editor
// and conversion modes) and as the compiler compiles it, against the
// shipped QX310KA model.
#include "FuzzModel.h"

#include "compiler/Lexer.h"
#include "model/ErrorCenter.h"

#include <sstream>


extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CFuzzModel model;
    static CLexer verifier(0, &model.dc);
    const std::string text = g_fFuzzBytes(data, std::min<size_t>(size, 2048));
    {
        std::istringstream in(text);
        int lines = 0;
        for (std::string line; std::getline(in, line) && lines < 32; ++lines) {
            for (unsigned mode : {0u, 2u}) {
                structCheckResult result;
                verifier.ExecuteVerify(line.c_str(), &result, mode);
            }
        }
    }
    {
        CLexer compiler(0, &model.dc);
        compiler.BeginUnit("MAIN.il");
        std::istringstream in(text);
        int lines = 0;
        for (std::string line; std::getline(in, line) && lines < 32; ++lines)
            compiler.CompileLine(line);
    }
    CErrorCenter::ClearAllMessage();
    return 0;
}
