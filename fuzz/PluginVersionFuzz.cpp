// The version record of a wizard plug-in, read from the library file without
// loading it, as the wizard host looks through its folder. A file without a
// readable record gives empty values and says why; a record that is read is
// the record the file's section holds.
#include "FuzzInput.h"

#include "wizards/guide/GuideVersion.h"
#include "wizards/host/ExecImageVersion.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string image = g_fFuzzBytes(data, size);
    const std::string path = g_fFuzzFolder() + "/Fuzz.so";
    g_fFuzzCheck(platform::g_fWriteFileAtomic(path, image), "the library file is written");
    CExecImageVersion version(path);
    if (!version.HasRecord()) {
        g_fFuzzCheck(!version.GetLastError().empty(), "a file without a record says why");
        g_fFuzzCheck(version.GetCompanyName().empty() && version.GetInternalName().empty(),
                     "a file without a record gives empty values");
        return 0;
    }
    std::string block, error;
    g_fFuzzCheck(CExecImageVersion::FindSection(image, TARVIK_VERSION_SECTION, block, error),
                 "the record's section is found in the image");
    g_fFuzzCheck(block.size() <= image.size(), "the section lies inside the image");
    std::map<std::string, std::string> entries;
    g_fFuzzCheck(CExecImageVersion::ParseRecord(block, entries), "the section holds the record");
    static const std::string table = "040904B0\\";
    for (const auto& [key, value] : entries)
        if (key.compare(0, table.size(), table) == 0)
            g_fFuzzCheck(version.Value(key.substr(table.size())) == value, "the values are the record's");
    return 0;
}
