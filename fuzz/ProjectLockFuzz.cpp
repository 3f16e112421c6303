// The project lock file (".<name>.tvp.lock"), as an IDE reads it when it
// opens a project: another user's file in a shared folder. What it says of
// its holder is shown to the user: every value is valid UTF-8 of a bounded
// length without a control or direction-changing character, and a process
// number is one a process here can have or unknown (0). What an IDE writes
// of a holder reads back as that holder. A lock file holding the input,
// which no process holds locked, is taken over and emptied when released.
#include "FuzzInput.h"

#include "project/ProjectLock.h"

#include <climits>
#include <fstream>

namespace {

// Whether the text is valid UTF-8 holding no character a shown value may not
// hold (decoded here on its own, apart from the reader's decoding).
bool isShowable(const std::string& text)
{
    for (size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const size_t length = lead < 0x80 ? 1 : (lead & 0xe0) == 0xc0 ? 2 : (lead & 0xf0) == 0xe0 ? 3
                            : (lead & 0xf8) == 0xf0                      ? 4
                                                                         : 0;
        if (length == 0 || at + length > text.size()) return false;
        char32_t c = length == 1 ? lead : lead & (0xff >> (length + 1));
        for (size_t i = 1; i < length; ++i) {
            const auto next = static_cast<unsigned char>(text[at + i]);
            if ((next & 0xc0) != 0x80) return false;
            c = (c << 6) | (next & 0x3f);
        }
        if (c < 0x20 || (c >= 0x7f && c <= 0x9f) || (c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069)
            || c == 0x200e || c == 0x200f || c == 0x061c)
            return false;
        at += length;
    }
    return true;
}

void checkShown(const structProjectHolder& holder)
{
    for (const std::string* value : {&holder.strUser, &holder.strHost, &holder.strSince}) {
        g_fFuzzCheck(value->size() <= 64, "a shown value is cut to its length");
        g_fFuzzCheck(isShowable(*value), "a shown value holds only characters that show as themselves");
    }
    g_fFuzzCheck(holder.nProcess >= 0 && holder.nProcess <= INT_MAX, "a process number is one a process can have");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes = g_fFuzzBytes(data, size);
    structProjectHolder holder;
    const bool names = CProjectLock::ParseHolder(bytes, holder);
    checkShown(holder);
    g_fFuzzCheck(names == (holder.nProcess > 0 || !holder.strUser.empty() || !holder.strHost.empty()),
                 "a file names a holder when it gives a user, a computer or a process");

    // What an IDE writes of this holder reads back as the same holder.
    structProjectHolder back;
    g_fFuzzCheck(CProjectLock::ParseHolder(CProjectLock::HolderText(holder), back) == names,
                 "a holder written names as it did");
    g_fFuzzCheck(back.strUser == holder.strUser && back.strHost == holder.strHost && back.strSince == holder.strSince
                     && back.nProcess == holder.nProcess,
                 "a holder written reads back as itself");

    // The file beside a project, locked by nobody: taken over, emptied on release.
    const std::string project = g_fFuzzFolder() + "/Pump.tvp";
    const std::string lockFile = CProjectLock::LockPathOf(project);
    g_fFuzzCheck(platform::g_fWriteFileAtomic(lockFile, bytes), "the lock file is written");
    CProjectLock lock;
    g_fFuzzCheck(lock.Take(project) == EnumProjectLock::Taken, "a lock file nobody holds is taken");
    g_fFuzzCheck(lock.TookOverStale() == names, "a lock naming a holder that is gone is taken over as such");
    lock.Release();
    std::string left;
    g_fFuzzCheck(platform::g_fReadWholeFile(lockFile, left) && left.empty(), "a released lock names nobody");
    return 0;
}
