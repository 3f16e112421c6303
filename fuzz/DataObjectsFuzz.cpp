// Program and table files (IL, LD, SFC, variable tables, data block, system
// block, monitor, cross reference, linked devices, LCD screen and
// configuration): the first byte chooses the kind, the rest is the file. A
// file that loads saves to bytes that load again to the same bytes.
#include "FuzzInput.h"

#include "model/DataObjectFactory.h"

#include <iterator>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static constexpr int k_arrKinds[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 12};
    if (size < 1)
        return 0;
    const int kind = k_arrKinds[data[0] % std::size(k_arrKinds)];
    auto object = g_fCreateDataObject(kind);
    std::string error;
    if (!object->LoadFromBytes(g_fFuzzBytes(data + 1, size - 1), &error)) {
        g_fFuzzCheck(!error.empty(), "a refused file says why");
        return 0;
    }
    const std::string saved = object->SaveToBytes();
    auto again = g_fCreateDataObject(kind);
    g_fFuzzCheck(again->LoadFromBytes(saved, &error), "a saved file loads again");
    g_fFuzzCheck(again->SaveToBytes() == saved, "load and save keep the bytes");
    return 0;
}
