#include "wizards/host/ExecImageVersion.h"

#include "wizards/guide/GuideVersion.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

constexpr const char* k_strTable = "040904B0";
constexpr std::size_t k_nMaxImage = 64u << 20; // a wizard library is far smaller

template <class T> bool readAt(const std::string& image, uint64_t offset, T& value)
{
    if (offset > image.size() || image.size() - offset < sizeof(T)) return false;
    std::memcpy(&value, image.data() + offset, sizeof(T));
    return true;
}

bool inside(const std::string& image, uint64_t offset, uint64_t size)
{
    return offset <= image.size() && size <= image.size() - offset;
}

} // namespace

CExecImageVersion::CExecImageVersion(const std::string& path) { m_bRead = ReadVersionBlock(path); }

std::string CExecImageVersion::Value(const std::string& key) const
{
    auto it = m_entries.find(std::string(k_strTable) + "\\" + key);
    return it == m_entries.end() ? std::string() : it->second;
}

bool CExecImageVersion::ReadVersionBlock(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return m_strError = "cannot open " + path, false;
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    if (size < 0 || static_cast<uint64_t>(size) > k_nMaxImage) return m_strError = "file too large", false;
    in.seekg(0);
    std::string image(static_cast<std::size_t>(size), '\0');
    if (!in.read(image.data(), size)) return m_strError = "cannot read " + path, false;
    std::string block;
    if (!FindSection(image, TARVIK_VERSION_SECTION, block, m_strError)) return false;
    if (!ParseRecord(block, m_entries)) {
        m_entries.clear();
        return m_strError = "malformed version record", false;
    }
    return true;
}

bool CExecImageVersion::ParseRecord(const std::string& block, std::map<std::string, std::string>& entries)
{
    std::size_t pos = 0;
    while (pos < block.size()) {
        std::size_t end = block.find('\0', pos);
        if (end == std::string::npos) return false; // an entry without its terminator
        if (end == pos) return true;                // the closing empty entry
        std::string entry = block.substr(pos, end - pos);
        std::size_t eq = entry.find('=');
        if (eq == std::string::npos || eq == 0) return false;
        entries.emplace(entry.substr(0, eq), entry.substr(eq + 1));
        pos = end + 1;
    }
    return false; // no closing entry
}

bool CExecImageVersion::FindSection(const std::string& image, const std::string& name, std::string& contents,
                                    std::string& error)
{
    // ELF64 little-endian header fields used here.
    if (image.size() < 64 || std::memcmp(image.data(), "\x7f" "ELF", 4) != 0)
        return error = "not an ELF file", false;
    if (image[4] != 2 || image[5] != 1) return error = "not a 64-bit little-endian ELF file", false;
    uint64_t shoff = 0;
    uint16_t shentsize = 0, shnum = 0, shstrndx = 0;
    readAt(image, 0x28, shoff);
    readAt(image, 0x3A, shentsize);
    readAt(image, 0x3C, shnum);
    readAt(image, 0x3E, shstrndx);
    if (shentsize < 64 || shnum == 0 || shstrndx >= shnum || shoff > image.size()
        || !inside(image, shoff, uint64_t(shentsize) * shnum))
        return error = "bad section table", false;
    auto header = [&](uint16_t i, uint32_t& nameOff, uint32_t& type, uint64_t& offset, uint64_t& size) {
        uint64_t at = shoff + uint64_t(i) * shentsize;
        return readAt(image, at, nameOff) && readAt(image, at + 4, type) && readAt(image, at + 0x18, offset)
            && readAt(image, at + 0x20, size);
    };
    uint32_t strName = 0, strType = 0;
    uint64_t strOff = 0, strSize = 0;
    if (!header(shstrndx, strName, strType, strOff, strSize) || !inside(image, strOff, strSize))
        return error = "bad section name table", false;
    for (uint16_t i = 0; i < shnum; ++i) {
        uint32_t nameOff = 0, type = 0;
        uint64_t offset = 0, size = 0;
        if (!header(i, nameOff, type, offset, size)) return error = "bad section header", false;
        if (nameOff >= strSize) continue;
        const char* start = image.data() + strOff + nameOff;
        std::size_t room = static_cast<std::size_t>(strSize - nameOff);
        std::size_t len = strnlen(start, room);
        if (len == room || std::string(start, len) != name) continue;
        if (type == 8 /* SHT_NOBITS */ || !inside(image, offset, size)) return error = "bad section", false;
        contents.assign(image.data() + offset, static_cast<std::size_t>(size));
        return true;
    }
    return error = "no version record", false;
}
