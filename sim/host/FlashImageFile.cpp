/*
 * Packs the simulator's flash buffers into one byte string and back, and moves that string to and
 * from disk. Serialize and Deserialize walk the same block list in the same order, so both agree
 * on where each size and each block lies. Deserialize works in two passes: it first checks the
 * whole input and notes where the parts are, then copies them. Save and Load add the file access
 * around these two.
 */
#include "sim/host/FlashImageFile.h"

#include "platform/AtomicFile.h"
#include "platform/ByteStream.h"
#include "sim/FlashBlock.h"

#include <cstring>

namespace sim {

namespace {

constexpr std::string_view k_strMagic = "TVSIMFL1";
// The order here is the order of the blocks in the file, so changing it or the set of numbers
// changes the format. The copy loop at the end of Deserialize counts to 6 by hand and must follow.
constexpr uint16_t k_blocks[6] = {1, 2, 8, 31, 4, 16};

std::string_view SaveArea(CFlashBuffers& buffers)
{
    return {reinterpret_cast<const char*>(buffers.flash.save_image), buffers.flash.save_capacity};
}

} // namespace

std::string CFlashImageFile::Serialize(CFlashBuffers& buffers)
{
    platform::CByteWriter out;
    out.PutBytes(k_strMagic);
    for (uint16_t number : k_blocks) {
        const std::vector<uint8_t>& block = *buffers.Buffer(number);
        out.PutU32(static_cast<uint32_t>(block.size()));
        out.PutBytes({reinterpret_cast<const char*>(block.data()), block.size()});
    }
    const std::string_view save = SaveArea(buffers);
    out.PutU32(static_cast<uint32_t>(save.size()));
    out.PutBytes(save);
    const std::string& body = out.Bytes();
    out.PutU16(g_fCrc16Xmodem(reinterpret_cast<const uint8_t*>(body.data()), body.size()));
    return out.Take();
}

bool CFlashImageFile::Deserialize(std::string_view bytes, CFlashBuffers& buffers, std::string* error)
{
    auto fail = [&](const char* why) {
        if (error)
            *error = why;
        return false;
    };
    // The + 2 is the checksum. With 8 bytes of magic the shortest input let through is 10 bytes,
    // so the subtraction below cannot wrap.
    if (bytes.size() < k_strMagic.size() + 2 || bytes.substr(0, k_strMagic.size()) != k_strMagic)
        return fail("not a simulator flash image");
    const size_t bodySize = bytes.size() - 2;
    // Low byte first: 34 12 gives 0x1234. The casts to uint8_t keep a char above 0x7F from being
    // sign-extended.
    const uint16_t stored = static_cast<uint16_t>(static_cast<uint8_t>(bytes[bodySize]) |
                                                  (static_cast<uint8_t>(bytes[bodySize + 1]) << 8));
    if (g_fCrc16Xmodem(reinterpret_cast<const uint8_t*>(bytes.data()), bodySize) != stored)
        return fail("the flash image is damaged (checksum)");
    platform::CByteReader in(bytes.substr(0, bodySize));
    in.Skip(k_strMagic.size());
    std::vector<std::string_view> parts;
    for (uint16_t number : k_blocks) {
        const uint32_t size = in.GetU32();
        // The exact match keeps the later memcpy, which takes its length from the file, inside the
        // block.
        if (!in.ok() || size != buffers.Buffer(number)->size())
            return fail("the flash image has another layout");
        parts.push_back(in.GetBytes(size));
    }
    const uint32_t saveSize = in.GetU32();
    if (!in.ok() || saveSize != buffers.flash.save_capacity)
        return fail("the flash image has another layout");
    const std::string_view save = in.GetBytes(saveSize);
    if (!in.ok() || !in.AtEnd())
        return fail("the flash image is truncated");
    for (size_t i = 0; i < 6; ++i)
        std::memcpy(buffers.Buffer(k_blocks[i])->data(), parts[i].data(), parts[i].size());
    std::memcpy(buffers.flash.save_image, save.data(), save.size());
    return true;
}

bool CFlashImageFile::Save(const std::string& path, CFlashBuffers& buffers, std::string* error)
{
    return platform::g_fWriteFileAtomic(path, Serialize(buffers), error);
}

bool CFlashImageFile::Load(const std::string& path, CFlashBuffers& buffers, std::string* error)
{
    std::string bytes;
    if (!platform::g_fReadWholeFile(path, bytes, error))
        return false;
    return Deserialize(bytes, buffers, error);
}

} // namespace sim
