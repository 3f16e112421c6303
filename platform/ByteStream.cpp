#include "ByteStream.h"

namespace platform {

void CByteWriter::PutU16(uint16_t v)
{
    PutU8(static_cast<uint8_t>(v));
    PutU8(static_cast<uint8_t>(v >> 8));
}

void CByteWriter::PutU32(uint32_t v)
{
    PutU16(static_cast<uint16_t>(v));
    PutU16(static_cast<uint16_t>(v >> 16));
}

void CByteWriter::PutU64(uint64_t v)
{
    PutU32(static_cast<uint32_t>(v));
    PutU32(static_cast<uint32_t>(v >> 32));
}

void CByteWriter::PutU16BE(uint16_t v)
{
    PutU8(static_cast<uint8_t>(v >> 8));
    PutU8(static_cast<uint8_t>(v));
}

void CByteWriter::PutU32BE(uint32_t v)
{
    PutU16BE(static_cast<uint16_t>(v >> 16));
    PutU16BE(static_cast<uint16_t>(v));
}

void CByteWriter::PutSizedBytes(std::string_view bytes)
{
    PutU32(static_cast<uint32_t>(bytes.size()));
    PutBytes(bytes);
}

void CByteWriter::PatchU32(size_t offset, uint32_t v)
{
    if (offset + 4 > m_bytes.size())
        return;
    for (int i = 0; i < 4; ++i)
        m_bytes[offset + i] = static_cast<char>(v >> (8 * i));
}

bool CByteReader::take(size_t count)
{
    if (m_failed || count > m_bytes.size() - m_pos) {
        m_failed = true;
        return false;
    }
    return true;
}

uint8_t CByteReader::GetU8()
{
    if (!take(1)) return 0;
    return static_cast<uint8_t>(m_bytes[m_pos++]);
}

uint16_t CByteReader::GetU16()
{
    if (!take(2)) return 0;
    uint16_t v = static_cast<uint8_t>(m_bytes[m_pos]) | (static_cast<uint8_t>(m_bytes[m_pos + 1]) << 8);
    m_pos += 2;
    return v;
}

uint32_t CByteReader::GetU32()
{
    if (!take(4)) return 0;
    uint32_t lo = GetU16();
    uint32_t hi = GetU16();
    return lo | (hi << 16);
}

uint64_t CByteReader::GetU64()
{
    if (!take(8)) return 0;
    uint64_t lo = GetU32();
    uint64_t hi = GetU32();
    return lo | (hi << 32);
}

uint16_t CByteReader::GetU16BE()
{
    if (!take(2)) return 0;
    uint16_t v = (static_cast<uint8_t>(m_bytes[m_pos]) << 8) | static_cast<uint8_t>(m_bytes[m_pos + 1]);
    m_pos += 2;
    return v;
}

uint32_t CByteReader::GetU32BE()
{
    if (!take(4)) return 0;
    uint32_t hi = GetU16BE();
    uint32_t lo = GetU16BE();
    return (hi << 16) | lo;
}

std::string_view CByteReader::GetBytes(size_t count)
{
    if (!take(count)) return {};
    std::string_view v = m_bytes.substr(m_pos, count);
    m_pos += count;
    return v;
}

std::string_view CByteReader::GetSizedBytes(size_t maxSize)
{
    uint32_t size = GetU32();
    if (size > maxSize) {
        m_failed = true;
        return {};
    }
    return GetBytes(size);
}

} // namespace platform
