// The per-user registry file as the program reads it at start. A file that
// cannot be read is kept aside (".corrupt", its bytes whole) and the program
// starts with empty settings; a file that reads answers every value it holds
// and writes back to text that reads to the same tree.
#include "FuzzInput.h"

#include "platform/Registry.h"

#include <filesystem>

namespace {

// Every key and value of the tree, asked through the getters.
void AskAll(const platform::CRegistry& registry, const std::string& path, int depth)
{
    if (depth > 64)
        return;
    for (const std::string& name : registry.EnumValues(path)) {
        const auto type = registry.ValueType(path, name);
        g_fFuzzCheck(type.has_value(), "a listed value has a type");
        uint32_t dword = 0;
        uint64_t qword = 0;
        std::string text;
        const bool found[] = {registry.QueryDWORD(path, name, dword), registry.QueryQWORD(path, name, qword),
                              registry.QueryString(path, name, text), registry.QueryBinary(path, name, text)};
        g_fFuzzCheck(found[static_cast<int>(*type)], "a value answers for its type");
    }
    for (const std::string& key : registry.EnumSubKeys(path))
        AskAll(registry, path.empty() ? key : path + "\\" + key, depth + 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes = g_fFuzzBytes(data, size);
    const std::string path = g_fFuzzFolder() + "/registry.txt";
    std::filesystem::remove(path + ".corrupt");
    g_fFuzzCheck(platform::g_fWriteFileAtomic(path, bytes), "the registry file is written");
    platform::CRegistry registry(path);
    if (!registry.LoadError().empty()) {
        std::string kept;
        g_fFuzzCheck(!std::filesystem::exists(path), "an unreadable file is not read again");
        g_fFuzzCheck(platform::g_fReadWholeFile(path + ".corrupt", kept) && kept == bytes,
                     "an unreadable file is kept aside whole");
        g_fFuzzCheck(registry.EnumSubKeys("").empty(), "an unreadable file gives empty settings");
        return 0;
    }
    AskAll(registry, "", 0);
    const std::string text = registry.Serialize();
    const std::string again = g_fFuzzFolder() + "/again.txt";
    g_fFuzzCheck(platform::g_fWriteFileAtomic(again, text), "the tree is written");
    platform::CRegistry reread(again);
    g_fFuzzCheck(reread.LoadError().empty(), "the written tree reads");
    g_fFuzzCheck(reread.Serialize() == text, "the written tree is the tree read");
    return 0;
}
