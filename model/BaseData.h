#pragma once
// Base of every program and table object that is stored in a file of its own.
//
// File layout (little-endian):
//   "TVKD", 4-character kind tag, u16 format version, u16 reserved 0,
//   u32 body length, body (the kind's own fields), u32 check sum of the body
//   (the sum of its bytes).
// In library mode (program library files ".EXP") the file is:
//   "TVKLIB\0\0", u16 format version 1, sized tag text ("Tarvik"), u16
//   program kind, u16 file type, sized description, then the normal file
//   above.
// Texts are sized UTF-8 (u32 length, bytes). A reader checks every length
// and range; a truncated, foreign or damaged file is refused with a clear
// error and the object keeps what it held before. Saving goes through an
// atomic write; an encrypted program is written encrypted again under its lock.

#include "model/Crypter.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {
class CByteWriter;
class CByteReader;
} // namespace platform

class CBaseData {
public:
    virtual ~CBaseData() = default;

    // FileType of the file this object stores (0 IL, 1 LD ... 12 LCD configuration).
    virtual int GetFileType() const = 0;
    // Empties the object.
    virtual void Clear() = 0;

    // Reads the file (decrypting an encrypted program); non-zero on success.
    int OpenFile(const std::string& path);
    // Writes the file atomically; non-zero on success.
    int SaveFile(const std::string& path);
    // What went wrong in the last OpenFile or SaveFile.
    const std::string& GetLastError() const { return m_strError; }

    // The object as file bytes (no encryption) and back.
    std::string SaveToBytes() const;
    bool LoadFromBytes(std::string_view bytes, std::string* error = nullptr);

    // Library mode: the next OpenFile/SaveFile reads or writes a library file.
    void SetLibOprMod(bool bLibrary = true) { m_bLibMode = bLibrary; }
    bool IsLibOprMod() const { return m_bLibMode; }
    void SetLibPrgProp(uint16_t progKind, uint16_t fileType, const std::string& description);
    // The tag, description, program kind and file type of the library file read last.
    void GetLibPrgInfo(std::string& tag, std::string& description, uint16_t& progKind, uint16_t& fileType) const;
    static constexpr const char* k_strLibraryTag = "Tarvik";
    // The library properties of a library file without reading its program
    // (the import list); false with a reason for any other or a damaged file.
    static bool ReadLibPrgInfo(const std::string& path, std::string& tag, std::string& description,
                               uint16_t& progKind, uint16_t& fileType, std::string* error = nullptr);

    // Encryption: a program read from an encrypted file keeps its lock and is
    // saved encrypted under it; SetPassword locks it with a new password, an
    // empty password removes the encryption on the next save.
    void SetPassword(const std::string& password);
    bool IsEncrypted() const { return m_lock.has_value(); }
    // A locked program may be shown but not changed until it is unlocked.
    bool IsLocked() const { return m_bLocked; }
    void SetLocked(bool bLocked) { m_bLocked = bLocked; }
    // True when the last file read had format version 1.
    bool IsVersion1Dot0() const { return m_nReadVersion == 1; }

    // Sanity limits of the readers.
    static constexpr uint32_t k_nMaxText = 16u << 20;
    static constexpr uint32_t k_nMaxItems = 1u << 20;

    // Helpers for the kinds' bodies.
    static void PutText(platform::CByteWriter& w, const std::string& text);
    // A sized UTF-8 text; false (and the reader failed) on a bad length or bytes.
    static bool ReadSizedText(platform::CByteReader& r, std::string& text, uint32_t maxBytes = k_nMaxText);
    // A count no larger than the items the remaining bytes could hold.
    static bool GetItemCount(platform::CByteReader& r, uint32_t& count, size_t minItemBytes);

protected:
    // The kind's 4-character tag and current format version.
    virtual const char* FormatTag() const = 0;
    virtual uint16_t FormatVersion() const { return 1; }
    virtual void WriteBody(platform::CByteWriter& w) const = 0;
    // Reads the body of the given format version. On false the object may be
    // partly filled; the caller restores it.
    virtual bool ReadBody(platform::CByteReader& r, uint16_t version, std::string& error) = 0;

private:
    bool ReadPlain(std::string_view bytes, std::string& error);
    std::string m_strError;
    bool m_bLibMode = false;
    std::string m_strLibTag = k_strLibraryTag;
    std::string m_strLibDescription;
    uint16_t m_nLibProgKind = 0;
    uint16_t m_nLibFileType = 0;
    std::optional<structProgramLock> m_lock;
    bool m_bLocked = false;
    uint16_t m_nReadVersion = 0;
};
