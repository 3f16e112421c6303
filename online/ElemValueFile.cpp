/*
 * Stores register values behind their range and reads them back, both ways insisting that the
 * number of values fits the range. On reading, each refusal comes before the first assignment to
 * the caller's structure, which then keeps its old contents.
 */
#include "online/ElemValueFile.h"

#include "platform/AtomicFile.h"
#include "platform/ByteStream.h"

bool g_fWriteElemValueFile(const std::string& path, const structElemValueFile& file, std::string* error)
{
    // The reversed range is tested first, since the unsigned difference would wrap. D100 to D102
    // needs 102 - 100 + 1 = 3 values.
    if (file.nLast < file.nFirst || file.values.size() != static_cast<size_t>(file.nLast - file.nFirst) + 1) {
        if (error) *error = "the values do not match the register range";
        return false;
    }
    platform::CByteWriter w;
    w.PutU32(file.nFirst);
    w.PutU32(file.nLast);
    for (uint16_t v : file.values) w.PutU16(v);
    return platform::g_fWriteFileAtomic(path, w.Bytes(), error);
}

bool g_fReadElemValueFile(const std::string& path, structElemValueFile& file, std::string* error)
{
    std::string content;
    if (!platform::g_fReadWholeFile(path, content, error)) return false;
    auto refuse = [&](const char* why) {
        if (error) *error = why;
        return false;
    };
    if (content.size() < 8) return refuse("the file is too short for its register range");
    platform::CByteReader r(content);
    const uint32_t first = r.GetU32();
    const uint32_t last = r.GetU32();
    if (last < first) return refuse("the register range is reversed");
    // Counted in 64 bits, since the full 32-bit range would wrap to 0. Three registers need 8 + 2
    // * 3 = 14 bytes; checking this first also keeps a false range from causing a huge allocation.
    const uint64_t count = static_cast<uint64_t>(last) - first + 1;
    if (content.size() != 8 + 2 * count) return refuse("the file's length does not match its register range");
    file.nFirst = first;
    file.nLast = last;
    file.values.assign(static_cast<size_t>(count), 0);
    for (uint16_t& v : file.values) v = r.GetU16();
    return r.ok();
}
