// Element value backups (".dval") read back for a restore; a file that
// reads writes back to the same bytes.
#include "FuzzInput.h"

#include "online/ElemValueFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = g_fFuzzFile(".dval");
    const std::string bytes = g_fFuzzBytes(data, size);
    if (!platform::g_fWriteFileAtomic(path, bytes))
        return 0;
    structElemValueFile file;
    std::string error;
    if (!g_fReadElemValueFile(path, file, &error))
        return 0;
    g_fFuzzCheck(file.values.size() == size_t(file.nLast - file.nFirst + 1), "the values match the range");
    g_fFuzzCheck(g_fWriteElemValueFile(path, file, &error), "a read backup writes back");
    std::string back;
    g_fFuzzCheck(platform::g_fReadWholeFile(path, back) && back == bytes, "a backup keeps its bytes");
    return 0;
}
