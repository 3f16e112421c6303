#include "model/BaseData.h"

#include "platform/AtomicFile.h"
#include "platform/ByteStream.h"
#include "platform/TextCodec.h"

#include <cstring>

namespace {

constexpr char k_szMagic[] = "TVKD";
constexpr char k_szLibMagic[8] = {'T', 'V', 'K', 'L', 'I', 'B', 0, 0};

uint32_t Sum(std::string_view bytes)
{
    uint32_t sum = 0;
    for (unsigned char c : bytes) sum += c;
    return sum;
}

} // namespace

void CBaseData::PutText(platform::CByteWriter& w, const std::string& text) { w.PutSizedBytes(text); }

bool CBaseData::ReadSizedText(platform::CByteReader& r, std::string& text, uint32_t maxBytes)
{
    std::string_view bytes = r.GetSizedBytes(maxBytes);
    if (!r.ok() || !platform::g_fIsValidUtf8(bytes)) {
        r.Fail();
        return false;
    }
    text.assign(bytes);
    return true;
}

bool CBaseData::GetItemCount(platform::CByteReader& r, uint32_t& count, size_t minItemBytes)
{
    count = r.GetU32();
    if (!r.ok() || count > k_nMaxItems || (minItemBytes && count > r.Remaining() / minItemBytes)) {
        r.Fail();
        return false;
    }
    return true;
}

void CBaseData::SetLibPrgProp(uint16_t progKind, uint16_t fileType, const std::string& description)
{
    m_nLibProgKind = progKind;
    m_nLibFileType = fileType;
    m_strLibDescription = description;
    m_strLibTag = k_strLibraryTag;
}

void CBaseData::GetLibPrgInfo(std::string& tag, std::string& description, uint16_t& progKind,
                              uint16_t& fileType) const
{
    tag = m_strLibTag;
    description = m_strLibDescription;
    progKind = m_nLibProgKind;
    fileType = m_nLibFileType;
}

void CBaseData::SetPassword(const std::string& password)
{
    if (password.empty()) m_lock.reset();
    else m_lock = CCrypter::MakeLock(password);
}

std::string CBaseData::SaveToBytes() const
{
    platform::CByteWriter body;
    WriteBody(body);
    platform::CByteWriter w;
    w.PutBytes(std::string_view(k_szMagic, 4));
    w.PutBytes(std::string_view(FormatTag(), 4));
    w.PutU16(FormatVersion());
    w.PutU16(0);
    w.PutSizedBytes(body.Bytes());
    w.PutU32(Sum(body.Bytes()));
    return w.Take();
}

bool CBaseData::ReadPlain(std::string_view bytes, std::string& error)
{
    platform::CByteReader r(bytes);
    std::string_view magic = r.GetBytes(4);
    std::string_view tag = r.GetBytes(4);
    if (!r.ok() || magic != std::string_view(k_szMagic, 4)) {
        error = "not a program or table file of this system";
        return false;
    }
    if (tag != std::string_view(FormatTag(), 4)) {
        error = "the file holds another kind of data (\"" + std::string(tag) + "\")";
        return false;
    }
    uint16_t version = r.GetU16();
    r.GetU16();
    std::string_view body = r.GetSizedBytes(k_nMaxText * 4);
    uint32_t sum = r.GetU32();
    if (!r.ok()) {
        error = "the file is truncated";
        return false;
    }
    if (!r.AtEnd()) {
        error = "the file has unexpected bytes after its end";
        return false;
    }
    if (version == 0 || version > FormatVersion()) {
        error = "unsupported format version " + std::to_string(version);
        return false;
    }
    if (sum != Sum(body)) {
        error = "the file is damaged (check sum mismatch)";
        return false;
    }
    platform::CByteReader br(body);
    std::string bodyError;
    if (!ReadBody(br, version, bodyError) || !br.ok()) {
        error = bodyError.empty() ? "the file is damaged (bad field or length)" : bodyError;
        return false;
    }
    if (!br.AtEnd()) {
        error = "the file is damaged (unexpected bytes in its body)";
        return false;
    }
    m_nReadVersion = version;
    return true;
}

bool CBaseData::ReadLibPrgInfo(const std::string& path, std::string& tag, std::string& description,
                               uint16_t& progKind, uint16_t& fileType, std::string* error)
{
    std::string bytes, why;
    if (!platform::g_fReadWholeFile(path, bytes, &why)) {
        if (error) *error = "cannot read " + path + ": " + why;
        return false;
    }
    platform::CByteReader r(bytes);
    std::string_view magic = r.GetBytes(8);
    if (!r.ok() || magic != std::string_view(k_szLibMagic, 8)) {
        if (error) *error = path + ": not a program library file";
        return false;
    }
    uint16_t version = r.GetU16();
    std::string t, d;
    bool fields = ReadSizedText(r, t, 256) && ReadSizedText(r, d, 4096);
    uint16_t kind = r.GetU16();
    uint16_t type = r.GetU16();
    if (!r.ok() || !fields || version != 1) {
        if (error) *error = path + ": the library file is truncated or damaged";
        return false;
    }
    tag = t;
    description = d;
    progKind = kind;
    fileType = type;
    return true;
}

bool CBaseData::LoadFromBytes(std::string_view bytes, std::string* error)
{
    std::string backup = SaveToBytes();
    std::string why;
    bool ok = false;
    std::string libTag, libDesc;
    uint16_t libKind = 0, libType = 0;
    std::optional<structProgramLock> libLock;
    if (m_bLibMode) {
        platform::CByteReader r(bytes);
        std::string_view magic = r.GetBytes(8);
        if (!r.ok() || magic != std::string_view(k_szLibMagic, 8)) {
            why = "not a program library file";
        } else {
            uint16_t version = r.GetU16();
            bool fields = ReadSizedText(r, libTag, 256) && ReadSizedText(r, libDesc, 4096);
            libKind = r.GetU16();
            libType = r.GetU16();
            if (!r.ok() || !fields) why = "the library file is truncated or damaged";
            else if (version != 1) why = "unsupported library format version " + std::to_string(version);
            else {
                // The program of an encrypted library file stays enciphered under its lock.
                std::string payload(bytes.substr(r.Position()));
                if (CCrypter::IsCryptedBytes(payload)) {
                    std::string plain;
                    structProgramLock lock;
                    if (!CCrypter::GetLockBytes(payload, lock) ||
                        !CCrypter::DecryptBytes(payload, g_fGetProgramCipherParameter(), plain)) {
                        why = "the encrypted program of the library file cannot be read (damaged or another key)";
                    } else if ((ok = ReadPlain(plain, why))) {
                        libLock = lock;
                    }
                } else {
                    ok = ReadPlain(payload, why);
                }
            }
        }
    } else {
        ok = ReadPlain(bytes, why);
    }
    if (!ok) {
        // Give back what the object held: a failed read never leaves it half-loaded.
        std::string ignored;
        Clear();
        ReadPlain(backup, ignored);
        if (error) *error = why;
        return false;
    }
    if (m_bLibMode) {
        m_strLibTag = libTag;
        m_strLibDescription = libDesc;
        m_nLibProgKind = libKind;
        m_nLibFileType = libType;
        m_lock = libLock;
        m_bLocked = libLock.has_value();
    }
    return true;
}

int CBaseData::OpenFile(const std::string& path)
{
    m_strError.clear();
    std::string raw;
    std::string why;
    if (!platform::g_fReadWholeFile(path, raw, &why)) {
        m_strError = "cannot read " + path + ": " + why;
        return 0;
    }
    std::optional<structProgramLock> lock;
    std::string plain;
    if (CCrypter::IsCryptedBytes(raw)) {
        std::string password;
        if (!CCrypter::DecryptProg(path, plain, g_fGetProgramCipherParameter(), 0, password)) {
            m_strError = path + ": the encrypted program cannot be read (damaged or another key)";
            return 0;
        }
        structProgramLock l;
        if (CCrypter::GetLock(path, l)) lock = l;
    } else {
        plain = std::move(raw);
    }
    if (!LoadFromBytes(plain, &why)) {
        m_strError = path + ": " + why;
        return 0;
    }
    if (!m_bLibMode) {
        m_lock = lock;
        m_bLocked = lock.has_value();
    }
    return 1;
}

int CBaseData::SaveFile(const std::string& path)
{
    m_strError.clear();
    std::string bytes = SaveToBytes();
    if (m_lock) {
        // An encrypted program is written enciphered, in a library file as well.
        std::string cipher;
        if (!CCrypter::EncryptBytes(bytes, *m_lock, g_fGetProgramCipherParameter(), cipher)) {
            m_strError = path + ": the program cannot be encrypted";
            return 0;
        }
        bytes = std::move(cipher);
    }
    if (m_bLibMode) {
        platform::CByteWriter w;
        w.PutBytes(std::string_view(k_szLibMagic, 8));
        w.PutU16(1);
        PutText(w, m_strLibTag);
        PutText(w, m_strLibDescription);
        w.PutU16(m_nLibProgKind);
        w.PutU16(m_nLibFileType);
        w.PutBytes(bytes);
        bytes = w.Take();
    }
    std::string why;
    if (!platform::g_fWriteFileAtomic(path, bytes, &why)) {
        m_strError = "cannot write " + path + ": " + why;
        return 0;
    }
    return 1;
}
