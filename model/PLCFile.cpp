/*
 * Frames compiled files and checks the frame when they are read. Writing takes three steps in a
 * fixed order: WriteVKRFileHead, then the caller's data, then WriteVKRFileTail, which needs the
 * finished size. The readers compare the whole file with its head first and set the format word
 * and data length only when everything agrees. Both directions share the same shape check of the
 * head.
 */
#include "model/PLCFile.h"

#include "platform/AtomicFile.h"

namespace {

constexpr uint8_t k_cHead = 0xAA;
constexpr uint8_t k_cTrail = 0x55;

uint8_t At(const std::string& s, size_t i) { return static_cast<uint8_t>(s[i]); }

void PutBE16(std::string& s, size_t i, uint16_t v)
{
    s[i] = static_cast<char>(v >> 8);
    s[i + 1] = static_cast<char>(v);
}

uint16_t GetBE16(const std::string& s, size_t i) { return static_cast<uint16_t>((At(s, i) << 8) | At(s, i + 1)); }

// The length field of a head of this head byte.
uint32_t StoredLength(const std::string& s, int headByte)
{
    if (headByte == 4)
        return (static_cast<uint32_t>(GetBE16(s, 20)) << 16) | GetBE16(s, 22);
    return GetBE16(s, 22);
}

bool HeadShapeOk(const std::string& s, int headByte)
{
    // The size is tested before any byte is looked at, so the indexed reads below stay inside the
    // string.
    if ((headByte != 2 && headByte != 4) || s.size() < CPLCFile::k_nHeadSize)
        return false;
    if (At(s, 0) != k_cHead || At(s, 1) != k_cHead || At(s, 6) != headByte)
        return false;
    // Bytes 7..19 and, for head byte 2, the unused high half of the length are zero.
    const size_t zeroEnd = headByte == 4 ? 20 : 22;
    for (size_t i = 7; i < zeroEnd; ++i)
        if (At(s, i) != 0)
            return false;
    return true;
}

} // namespace

uint16_t CPLCFile::g_fCrc16(const uint8_t* bytes, size_t count)
{
    uint16_t crc = 0;
    for (size_t i = 0; i < count; ++i) {
        // Each byte enters at the high end of the register, and its bits are shifted out most
        // significant first.
        crc ^= static_cast<uint16_t>(bytes[i] << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? static_cast<uint16_t>((crc << 1) ^ 0x1021) : static_cast<uint16_t>(crc << 1);
    }
    return crc;
}

bool CPLCFile::WriteVKRFileHead(std::string& file, int kind, int headByte) const
{
    if ((headByte != 2 && headByte != 4) || kind < 0 || kind > 0xFFFF)
        return false;
    std::string head(k_nHeadSize, '\0');
    head[0] = head[1] = static_cast<char>(k_cHead);
    PutBE16(head, 2, static_cast<uint16_t>(kind));
    // Unlike the other numbers, the format word goes low byte first: 0x100 is stored as 00 01.
    head[4] = static_cast<char>(m_wFormat & 0xFF);
    head[5] = static_cast<char>(m_wFormat >> 8);
    head[6] = static_cast<char>(headByte);
    file += head;
    return true;
}

bool CPLCFile::WriteVKRFileTail(std::string& file, int headByte)
{
    if (!HeadShapeOk(file, headByte))
        return false;
    // The length counts head, data and tail: 100 data bytes give 24 + 100 + 4 = 128, stored as 00
    // 80 in bytes 22..23. Head byte 2 therefore allows at most 65535 - 28 = 65507 data bytes.
    const uint64_t total = file.size() + k_nTailSize;
    if (total > (headByte == 4 ? 0xFFFFFFFFull : 0xFFFFull))
        return false;
    if (headByte == 4)
        PutBE16(file, 20, static_cast<uint16_t>(total >> 16));
    PutBE16(file, 22, static_cast<uint16_t>(total));
    // The CRC covers the head too, so it is taken after the length is filled in and before the
    // tail is appended.
    const uint16_t crc = g_fCrc16(reinterpret_cast<const uint8_t*>(file.data()), file.size());
    file.push_back(static_cast<char>(crc >> 8));
    file.push_back(static_cast<char>(crc));
    file.push_back(static_cast<char>(k_cTrail));
    file.push_back(static_cast<char>(k_cTrail));
    return true;
}

bool CPLCFile::ReadVKRFileHead(const std::string& file, int kind, int headByte)
{
    // At least 28 bytes are required, which keeps the subtractions from the length below from
    // wrapping.
    if (!HeadShapeOk(file, headByte) || file.size() < k_nHeadSize + k_nTailSize)
        return false;
    if (GetBE16(file, 2) != static_cast<uint16_t>(kind))
        return false;
    const size_t length = StoredLength(file, headByte);
    if (length != file.size())
        return false;
    if (At(file, length - 2) != k_cTrail || At(file, length - 1) != k_cTrail)
        return false;
    // The CRC sits in the first two tail bytes, so it is computed over everything up to length - 4
    // and compared with the number stored there.
    if (g_fCrc16(reinterpret_cast<const uint8_t*>(file.data()), length - 4) != GetBE16(file, length - 4))
        return false;
    m_wFormat = static_cast<uint16_t>(At(file, 4) | (At(file, 5) << 8));
    m_nDataLen = length - k_nHeadSize - k_nTailSize;
    return true;
}

bool CPLCFile::ReadMitsFileHead(const std::string& file, int kind, int headByte)
{
    if (!HeadShapeOk(file, headByte) || GetBE16(file, 2) != static_cast<uint16_t>(kind))
        return false;
    if (StoredLength(file, headByte) != file.size())
        return false;
    // There is no tail to take off here, so everything after the head counts as data.
    m_wFormat = static_cast<uint16_t>(At(file, 4) | (At(file, 5) << 8));
    m_nDataLen = file.size() - k_nHeadSize;
    return true;
}

bool CPLCFile::GetFileCRCValue(const std::string& path, uint16_t& crc)
{
    std::string file;
    if (!platform::g_fReadWholeFile(path, file) || file.size() < k_nHeadSize + k_nTailSize)
        return false;
    const int headByte = file.size() > 6 ? At(file, 6) : 0;
    CPLCFile reader;
    // The kind is taken from the file itself, so a file of any kind passes this test; the length,
    // CRC and trailer still have to agree.
    if (!reader.ReadVKRFileHead(file, GetBE16(file, 2), headByte))
        return false;
    crc = GetBE16(file, file.size() - 4);
    return true;
}
