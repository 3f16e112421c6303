#pragma once
// Little-endian byte writer and bounds-checked reader for the binary files and
// wire formats. The reader never reads past its end: a short read sets a sticky
// failure flag and yields zeros, so a parser checks `ok()` once at the end.

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

class CByteWriter {
public:
    void PutU8(uint8_t v) { m_bytes.push_back(static_cast<char>(v)); }
    void PutU16(uint16_t v);
    void PutU32(uint32_t v);
    void PutU64(uint64_t v);
    void PutI16(int16_t v) { PutU16(static_cast<uint16_t>(v)); }
    void PutI32(int32_t v) { PutU32(static_cast<uint32_t>(v)); }
    void PutI64(int64_t v) { PutU64(static_cast<uint64_t>(v)); }
    void PutU16BE(uint16_t v);
    void PutU32BE(uint32_t v);
    void PutBytes(std::string_view bytes) { m_bytes.append(bytes); }
    // A 32-bit length followed by the bytes.
    void PutSizedBytes(std::string_view bytes);
    // Overwrites a 32-bit value written earlier at `offset`.
    void PatchU32(size_t offset, uint32_t v);

    size_t Size() const { return m_bytes.size(); }
    const std::string& Bytes() const { return m_bytes; }
    std::string Take() { return std::move(m_bytes); }

private:
    std::string m_bytes;
};

class CByteReader {
public:
    explicit CByteReader(std::string_view bytes) : m_bytes(bytes) {}

    uint8_t GetU8();
    uint16_t GetU16();
    uint32_t GetU32();
    uint64_t GetU64();
    int16_t GetI16() { return static_cast<int16_t>(GetU16()); }
    int32_t GetI32() { return static_cast<int32_t>(GetU32()); }
    int64_t GetI64() { return static_cast<int64_t>(GetU64()); }
    uint16_t GetU16BE();
    uint32_t GetU32BE();
    std::string_view GetBytes(size_t count);
    // A 32-bit length followed by at most `maxSize` bytes.
    std::string_view GetSizedBytes(size_t maxSize = 1u << 30);
    void Skip(size_t count) { (void)GetBytes(count); }

    bool ok() const { return !m_failed; }
    void Fail() { m_failed = true; }
    size_t Position() const { return m_pos; }
    size_t Remaining() const { return m_failed ? 0 : m_bytes.size() - m_pos; }
    bool AtEnd() const { return Remaining() == 0; }

private:
    bool take(size_t count);
    std::string_view m_bytes;
    size_t m_pos = 0;
    bool m_failed = false;
};

} // namespace platform
