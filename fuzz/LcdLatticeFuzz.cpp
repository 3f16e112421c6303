// The dot pattern libraries beside the program ("LcdChar.lat", "LcdWord.lat")
// as the LCD compile opens them: the first byte chooses the characters' (even)
// or the words' (odd) library, the rest is the file. A refused file says why
// and holds nothing; a file that opens gives each of its codes dots of the
// library's size, and collecting and numbering them keeps their order.
#include "FuzzInput.h"

#include "model/LCDLattice.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const int width = data[0] & 1 ? 16 : 8;
    const std::string path = g_fFuzzFolder() + "/Fuzz.lat";
    g_fFuzzCheck(platform::g_fWriteFileAtomic(path, g_fFuzzBytes(data + 1, size - 1)), "the library file is written");
    CLCDLatticeLib library(width);
    std::string error;
    if (!library.OpenLibFile(path, &error)) {
        g_fFuzzCheck(!error.empty(), "a refused library says why");
        g_fFuzzCheck(!library.IsOpen(), "a refused library holds nothing");
        return 0;
    }
    // The codes a text of the input would use: every pair of its bytes.
    for (size_t at = 1; at + 1 < size && at < 64; ++at) {
        const uint16_t code = static_cast<uint16_t>(data[at] | data[at + 1] << 8);
        const CLCDLatticeLib::Dots* dots = library.Find(code);
        g_fFuzzCheck(!dots || dots->size() == library.DotBytes(), "a lattice has the library's size");
        g_fFuzzCheck(library.AddLattice(code) == (dots != nullptr), "a code is collected when the file has it");
    }
    const int next = library.Number(1);
    g_fFuzzCheck(next == 1 + static_cast<int>(library.GetCount()), "the collected lattices are numbered on");
    int previous = 0;
    for (const auto& [code, numbered] : library.Used()) {
        g_fFuzzCheck(numbered.first > previous && library.NumberOf(code) == numbered.first,
                     "numbers follow the codes' order");
        previous = numbered.first;
    }
    return 0;
}
