// Program library files (".EXP") as the import reads them: the first byte
// chooses the program kind (IL, LD, SFC), the rest is the library file. The
// import list's reading of the library properties agrees with the program's
// own read; a refused file leaves the program as it was; a file that reads
// is written again as a library file that reads to the same program and
// properties, and as the project's program file the import writes.
#include "FuzzInput.h"

#include "model/DataObjectFactory.h"
#include "model/FileProp.h"

#include <iterator>

namespace {

struct structLibraryInfo {
    std::string tag, description;
    uint16_t kind = 0, type = 0;
    bool operator==(const structLibraryInfo&) const = default;
};

structLibraryInfo InfoOf(const CBaseData& program)
{
    structLibraryInfo info;
    program.GetLibPrgInfo(info.tag, info.description, info.kind, info.type);
    return info;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static constexpr int k_arrKinds[] = {k_nFileIL, k_nFileLD, k_nFileSFC};
    if (size < 1)
        return 0;
    const int kind = k_arrKinds[data[0] % std::size(k_arrKinds)];
    const std::string bytes = g_fFuzzBytes(data + 1, size - 1);
    const std::string folder = g_fFuzzFolder();
    const std::string library = folder + "/Fuzz.EXP";
    g_fFuzzCheck(platform::g_fWriteFileAtomic(library, bytes), "the library file is written");

    auto program = g_fCreateDataObject(kind);
    program->SetLibOprMod();
    const std::string empty = program->SaveToBytes();
    structLibraryInfo listed;
    const bool hasInfo = CBaseData::ReadLibPrgInfo(library, listed.tag, listed.description, listed.kind, listed.type);
    if (!program->OpenFile(library)) {
        g_fFuzzCheck(!program->GetLastError().empty(), "a refused library file says why");
        g_fFuzzCheck(program->SaveToBytes() == empty, "a refused library file changes nothing");
        return 0;
    }
    g_fFuzzCheck(hasInfo, "a library file that reads has properties the import list reads");
    g_fFuzzCheck(InfoOf(*program) == listed, "both reads agree on the properties");

    // Exported again (an encrypted program stays encrypted) and read back.
    const std::string read = program->SaveToBytes();
    const std::string again = folder + "/Again.EXP";
    g_fFuzzCheck(program->SaveFile(again) != 0, "a read program is written as a library file");
    auto back = g_fCreateDataObject(kind);
    back->SetLibOprMod();
    g_fFuzzCheck(back->OpenFile(again) != 0, "the written library file reads");
    g_fFuzzCheck(back->SaveToBytes() == read, "the library file keeps the program");
    g_fFuzzCheck(InfoOf(*back) == listed, "the library file keeps its properties");
    g_fFuzzCheck(back->IsEncrypted() == program->IsEncrypted(), "an encrypted program stays encrypted");

    // Imported: written as a program file of the project, which opens as one.
    const std::string imported = folder + "/Imported.prg";
    program->SetLibOprMod(false);
    g_fFuzzCheck(program->SaveFile(imported) != 0, "the imported program is written");
    auto opened = g_fCreateDataObject(kind);
    g_fFuzzCheck(opened->OpenFile(imported) != 0, "the imported program opens");
    g_fFuzzCheck(opened->SaveToBytes() == read, "the import keeps the program");
    g_fFuzzCheck(opened->IsEncrypted() == program->IsEncrypted(), "the import keeps the encryption");
    return 0;
}
