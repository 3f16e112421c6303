#include "model/LCDLattice.h"

#include "platform/AtomicFile.h"
#include "platform/ByteStream.h"

namespace {
constexpr std::string_view k_svMagic = "TVLT";
constexpr int k_nHeight = 16;
} // namespace

bool CLCDLatticeLib::OpenLibFile(const std::string& path, std::string* error)
{
    auto fail = [&](const std::string& why) {
        if (error)
            *error = path + ": " + why;
        return false;
    };
    std::string bytes, why;
    if (!platform::g_fReadWholeFile(path, bytes, &why))
        return fail(why);
    platform::CByteReader r(bytes);
    const std::string_view magic = r.GetBytes(4);
    const int width = r.GetU8();
    const int height = r.GetU8();
    const uint32_t count = r.GetU32();
    if (!r.ok() || magic != k_svMagic || width != m_nWidth || height != k_nHeight)
        return fail("not a lattice library of " + std::to_string(m_nWidth) + " by 16 dots");
    if (count > 0x10000 || count > r.Remaining() / (2 + DotBytes()))
        return fail("the lattice library is truncated");
    std::map<uint16_t, Dots> source;
    for (uint32_t i = 0; i < count; ++i) {
        const uint16_t code = r.GetU16();
        const std::string_view dots = r.GetBytes(DotBytes());
        source[code] = Dots(dots.begin(), dots.end());
    }
    if (!r.ok() || !r.AtEnd() || source.size() != count)
        return fail("the lattice library is damaged");
    m_mapSource = std::move(source);
    return true;
}

const CLCDLatticeLib::Dots* CLCDLatticeLib::Find(uint16_t code) const
{
    auto it = m_mapSource.find(code);
    return it == m_mapSource.end() ? nullptr : &it->second;
}

bool CLCDLatticeLib::AddLattice(uint16_t code)
{
    if (m_mapUsed.count(code))
        return true;
    const Dots* dots = Find(code);
    if (!dots)
        return false;
    m_mapUsed.emplace(code, std::make_pair(-1, *dots));
    return true;
}

int CLCDLatticeLib::Number(int first)
{
    for (auto& [code, lattice] : m_mapUsed)
        lattice.first = first++;
    return first;
}

int CLCDLatticeLib::NumberOf(uint16_t code) const
{
    auto it = m_mapUsed.find(code);
    return it == m_mapUsed.end() ? -1 : it->second.first;
}

std::string CLCDLatticeLib::MakeLibFile(int width, const std::map<uint16_t, Dots>& lattices)
{
    platform::CByteWriter w;
    w.PutBytes(k_svMagic);
    w.PutU8(static_cast<uint8_t>(width));
    w.PutU8(k_nHeight);
    w.PutU32(static_cast<uint32_t>(lattices.size()));
    const size_t size = static_cast<size_t>(width / 8 * k_nHeight);
    for (const auto& [code, dots] : lattices) {
        w.PutU16(code);
        Dots fitted = dots;
        fitted.resize(size, 0);
        w.PutBytes(std::string_view(reinterpret_cast<const char*>(fitted.data()), fitted.size()));
    }
    return w.Take();
}
