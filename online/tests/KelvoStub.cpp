// A stand-in for the temperature-controller library: its one export notes
// each call in the file named by TARVIK_KELVO_MARK.
#include <cstdio>
#include <cstdlib>

extern "C" __attribute__((visibility("default"))) void Instruction()
{
    const char* mark = std::getenv("TARVIK_KELVO_MARK");
    if (!mark) return;
    if (std::FILE* file = std::fopen(mark, "a")) {
        std::fputs("Instruction\n", file);
        std::fclose(file);
    }
}
