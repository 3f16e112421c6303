// The project file (".tvp") as the open command reads it. The first byte
// chooses the form of the rest: odd, the file's text (written as the program
// writes its files, UTF-16LE with a byte-order mark), so that mutations work
// on the XML; even, the file's bytes as they are. A refused file leaves the
// centre empty and the file as it was; a file that reads is saved, reads
// again to the same project, and takes a new file under an id of its own.
#include "FuzzInput.h"

#include "platform/Prompter.h"
#include "platform/TextCodec.h"
#include "project/ProjCenter.h"

#include <set>

namespace {

// Everything the centre read, in one text.
std::string Listing(const CProjCenter& centre)
{
    std::string text = centre.GetDescription() + "|" + centre.GetPLCModel() + "|" + centre.GetCPUVersion() + "|" +
                       centre.GetHardwareFileName() + "|" + centre.GetPasswordVerifier() + "|" +
                       std::to_string(centre.GetDefaultEditor()) + "|" + std::to_string(centre.GetCapability()) + "|" +
                       std::to_string(centre.GetNextFileID()) + "|" + std::to_string(centre.GetSubCounter()) + "|" +
                       std::to_string(centre.GetIntCounter()) + "\n";
    for (const structFileProp& e : centre.GetFileList())
        text += std::to_string(e.nFileID) + "|" + std::to_string(e.FileType) + "|" + std::to_string(e.ProgType) + "|" +
                e.FileName + "|" + e.Caption + "|" + e.Author + "|" + e.CreateTime + "|" + e.LastModifyTime + "|" +
                e.FileDesc + "|" + std::to_string(e.POUID) + "|" + std::to_string(e.bCrypted) + "\n";
    return text;
}

// A centre over the project file, with the answers a user gives: yes to an
// upgrade, "1234" for a password.
bool Open(CProjCenter& centre, const std::string& path)
{
    platform::CScriptedPrompter prompter;
    prompter.Push(platform::EnumPromptAnswer::Yes);
    prompter.PushText("1234");
    platform::g_fSetPrompter(&prompter);
    centre.SetProjectFilePath(path);
    int version = 0;
    const bool read = centre.Read(path, version);
    platform::g_fSetPrompter(nullptr);
    return read;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The model libraries the project may name are those of the build.
    ::setenv("TARVIK_CONFIG_DIR", TARVIK_CONFIG_DIR, 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    std::string bytes = g_fFuzzBytes(data + 1, size - 1);
    if (data[0] & 1)
        bytes = platform::g_fUtf8ToUtf16LEWithBom(bytes);
    const std::string path = g_fFuzzFolder() + "/Fuzz.tvp";
    g_fFuzzCheck(platform::g_fWriteFileAtomic(path, bytes), "the project file is written");

    CProjCenter centre;
    if (!Open(centre, path)) {
        g_fFuzzCheck(!centre.GetLastError().empty(), "a refused project file says why");
        g_fFuzzCheck(centre.GetFileList().empty() && centre.GetPLCModel().empty(), "a refused file reads nothing");
        g_fFuzzCheck(!centre.IsProjectFileHeld(), "a refused file is not held");
        std::string after;
        g_fFuzzCheck(platform::g_fReadWholeFile(path, after) && after == bytes, "a refused file is left as it was");
        return 0;
    }
    std::set<int> ids;
    for (const structFileProp& e : centre.GetFileList()) {
        g_fFuzzCheck(e.nFileID > 0 && ids.insert(e.nFileID).second, "file ids are positive and unique");
        g_fFuzzCheck(e.nFileID < centre.GetNextFileID(), "the next id lies above every id");
    }

    const std::string read = Listing(centre);
    centre.SetModified(true);
    g_fFuzzCheck(centre.Save(), "a project that reads is saved");
    CProjCenter again;
    g_fFuzzCheck(Open(again, path), "a saved project reads again");
    g_fFuzzCheck(Listing(again) == read, "the saved project is the project read");

    for (auto [type, kind] : {std::pair{k_nFileMonitor, k_nProgNone}, std::pair{k_nFileIL, k_nProgSubroutine},
                              std::pair{k_nFileLD, k_nProgInterrupt}}) {
        const int added = centre.AddFile(type, kind);
        if (added) {
            g_fFuzzCheck(ids.insert(added).second, "a new file gets an id of its own");
            g_fFuzzCheck(centre.GetNextFileID() > added, "the next id moves past the new one");
        }
    }
    centre.Close();
    again.Close();
    return 0;
}
