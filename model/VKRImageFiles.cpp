// The image forms of the project's tables that go into the download image:
// the program-unit table "PLCAPP.POU", the global variables "PLCAPP.GVT",
// the system block "PLCAPP.SSC" and the data-block source "DatBlock.DB".
// Each is framed by the compiled-file head and tail (CPLCFile); the layouts
// are described with the classes.

#include "model/LinkedData.h"
#include "model/PLCFile.h"
#include "model/POUTable.h"
#include "model/SysBlockData.h"
#include "model/TextBaseData.h"
#include "model/VarTable.h"

#include "platform/AtomicFile.h"
#include "platform/ByteStream.h"
#include "platform/TextCodec.h"

#include <algorithm>

using platform::CByteReader;
using platform::CByteWriter;

namespace {

// The head writer, the tail writer and the head reader all get this one value; changing it for
// only one of them would set written and read images apart.
constexpr int k_nImageHeadByte = 2;
// 16 bytes of salt and 32 of verifier, 48 in all. The sum is also stored as the single length byte
// ahead of a lock, so it has to stay within 255.
constexpr size_t k_nLockSize = 16 + 32;

// A text in GBK behind a length of `width` bytes (1 or 2).
bool putText(CByteWriter& w, const std::string& utf8, int width, const char* what, std::string* error)
{
    // The conversion and the length test come before anything is written, so a refused text leaves
    // the writer as it was.
    std::optional<std::string> gbk = platform::g_fUtf8ToGbk(utf8);
    // The limit counts GBK bytes, not characters: with width 1, 127 Chinese characters take 254
    // bytes and pass, while 128 take 256 and are refused.
    const size_t limit = width == 1 ? 0xFF : 0xFFFF;
    if (!gbk || gbk->size() > limit) {
        if (error)
            *error = std::string(what) + " \"" + utf8 + "\" " +
                     (gbk ? "is too long" : "cannot be written in GBK");
        return false;
    }
    if (width == 1)
        w.PutU8(static_cast<uint8_t>(gbk->size()));
    else
        w.PutU16BE(static_cast<uint16_t>(gbk->size()));
    w.PutBytes(*gbk);
    return true;
}

bool getText(CByteReader& r, int width, std::string& out)
{
    // The one r.ok() test after both reads covers a missing length as well as a text that runs
    // past the end of the data.
    const size_t size = width == 1 ? r.GetU8() : r.GetU16BE();
    std::string_view bytes = r.GetBytes(size);
    if (!r.ok())
        return false;
    std::optional<std::string> utf8 = platform::g_fGbkToUtf8(bytes);
    if (!utf8) {
        // Bytes that are not GBK fail the reader too, so that loops and end checks which look only
        // at r.ok() stop as they do on a short read. out keeps its old value.
        r.Fail();
        return false;
    }
    out = std::move(*utf8);
    return true;
}

// Puts head, data and tail together in a local string and moves it to out only when both framing
// calls succeed, so a refused image leaves out unchanged. error is filled only when the tail is
// refused.
bool frame(uint16_t format, int kind, const std::string& data, std::string& out, std::string* error)
{
    CPLCFile head;
    head.m_wFormat = format;
    std::string file;
    if (!head.WriteVKRFileHead(file, kind, k_nImageHeadByte))
        return false;
    file += data;
    // The tail call has to come last, because it works on the finished head and data together.
    if (!CPLCFile::WriteVKRFileTail(file, k_nImageHeadByte)) {
        if (error)
            *error = "the image is too long for its head";
        return false;
    }
    out = std::move(file);
    return true;
}

// The data of a framed image of this kind; false when the frame is refused.
bool unframe(std::string_view bytes, int kind, std::string_view& data, uint16_t& format, std::string* error)
{
    // The head is parsed from a copy, but data is cut from bytes itself. It is therefore a view
    // that is valid only as long as the caller's buffer lives, and the loaders must finish with it
    // before that buffer goes.
    CPLCFile head;
    if (!head.ReadVKRFileHead(std::string(bytes), kind, k_nImageHeadByte)) {
        if (error)
            *error = "the file head, length or check sum is not that of this image";
        return false;
    }
    format = head.m_wFormat;
    // The length comes from the head that was just accepted, so the tail behind the data is left
    // out of the view.
    data = bytes.substr(CPLCFile::k_nHeadSize, head.GetDataLen());
    return true;
}

// The size doubles as the success flag: a framed image has at least its head, so 0 can only mean
// that the write failed.
size_t writeImage(const std::string& path, const std::string& bytes)
{
    return platform::g_fWriteFileAtomic(path, bytes) ? bytes.size() : 0;
}

bool readImage(const std::string& path, std::string& bytes, std::string* error)
{
    if (platform::g_fReadWholeFile(path, bytes))
        return true;
    if (error)
        *error = "\"" + path + "\" cannot be read";
    return false;
}

// Returns false in every case, so that a loader can report and leave in one return statement.
bool damaged(std::string* error, const std::string& what)
{
    if (error)
        *error = what + " is damaged or truncated";
    return false;
}

} // namespace

// --- program-unit table
bool CPOUTable::BuildVKRPOU(const std::vector<structPOUItem>& items, int bEncrypt, int bWithParams,
                            std::string& out, std::string* error)
{
    // The count is stored in 16 bits. This test and the range tests below return false without
    // touching error; a text that cannot be stored and an overlong image do set it.
    if (items.size() > 0xFFFF)
        return false;
    CByteWriter w;
    w.PutU16BE(static_cast<uint16_t>(items.size()));
    for (const structPOUItem& item : items) {
        if (item.nProgKind < 0 || item.nProgKind > 2)
            return false;
        // Kind 2 is stored with its event number and kinds 0 and 1 with their unit id, in the same
        // 16-bit field. The loader uses the kind to put the number back in the right member.
        const int number = item.nProgKind == 2 ? item.nEvent : item.nPOUID;
        // 0xFFFF is reserved as the stored form of -1, so the highest number that can be written
        // is 0xFFFE (65534).
        if (number < -1 || number >= 0xFFFF)
            return false;
        w.PutU8(static_cast<uint8_t>(item.nProgKind));
        w.PutU16BE(number < 0 ? 0xFFFF : static_cast<uint16_t>(number));
        if (!putText(w, item.strName, 1, "the program unit", error))
            return false;
        // Nothing in the image records whether parameters were written. LoadVKRPOU has to be given
        // the same bWithParams, or it takes parameter bytes for the next field.
        if (bWithParams) {
            if (item.vecParams.size() > 0xFF)
                return false;
            w.PutU8(static_cast<uint8_t>(item.vecParams.size()));
            for (const structPOUParamItem& param : item.vecParams) {
                if (param.nKind < 0 || param.nKind > 2 || param.nDataType > 0xFFFF)
                    return false;
                w.PutU8(static_cast<uint8_t>(param.nKind));
                w.PutU16BE(static_cast<uint16_t>(param.nDataType));
                if (!putText(w, param.strName, 1, "the parameter", error))
                    return false;
            }
        }
        if (bEncrypt) {
            // A unit without a lock still gets a length byte of 0, so each unit has the field and
            // the reader stays in step. A locked unit takes 49 bytes here: the length byte and 48
            // of lock.
            if (!item.lock) {
                w.PutU8(0);
            } else {
                w.PutU8(static_cast<uint8_t>(k_nLockSize));
                w.PutBytes(std::string_view(reinterpret_cast<const char*>(item.lock->salt.data()), 16));
                w.PutBytes(std::string_view(reinterpret_cast<const char*>(item.lock->verifier.data()), 32));
            }
        }
    }
    // The format word tells the loader whether lock fields are present, which is why LoadVKRPOU
    // has no bEncrypt argument.
    return frame(bEncrypt ? CPLCFile::k_wFormatSecond : CPLCFile::k_wFormatPlain, PLCFILE_POUTABLE, w.Bytes(), out,
                 error);
}

size_t CPOUTable::SaveAsVKRPOU(const std::string& path, int bEncrypt, int bWithParams) const
{
    std::string bytes;
    // The image is built completely in memory first, so a table that is refused never touches the
    // file at path.
    return BuildVKRPOU(m_vecItems, bEncrypt, bWithParams, bytes) ? writeImage(path, bytes) : 0;
}

// Parses into a local vector and replaces m_vecItems only after the whole data has been read and
// used up; a refused image leaves the table as it was.
bool CPOUTable::LoadVKRPOU(std::string_view bytes, int bWithParams, std::string* error)
{
    std::string_view data;
    uint16_t format = 0;
    if (!unframe(bytes, PLCFILE_POUTABLE, data, format, error))
        return false;
    CByteReader r(data);
    const unsigned count = r.GetU16BE();
    std::vector<structPOUItem> items;
    // The count may claim up to 65535 units, so the loop also ends at the first failed read, and
    // the vector grows only by units that were read.
    for (unsigned i = 0; i < count && r.ok(); ++i) {
        structPOUItem item;
        item.nProgKind = r.GetU8();
        const uint16_t number = r.GetU16BE();
        const int value = number == 0xFFFF ? -1 : number;
        if (item.nProgKind == 2) {
            // An event-driven unit has no unit id of its own in the image, so the id is set to -1
            // rather than left at its default.
            item.nPOUID = -1;
            item.nEvent = value;
        } else {
            item.nPOUID = value;
        }
        if (item.nProgKind > 2 || !getText(r, 1, item.strName))
            return damaged(error, "program unit " + std::to_string(i));
        if (bWithParams) {
            const unsigned params = r.GetU8();
            for (unsigned p = 0; p < params && r.ok(); ++p) {
                structPOUParamItem param;
                param.nKind = r.GetU8();
                param.nDataType = r.GetU16BE();
                if (param.nKind > 2 || !getText(r, 1, param.strName))
                    return damaged(error, "a parameter of program unit " + std::to_string(i));
                item.vecParams.push_back(param);
            }
        }
        // Lock fields exist only under this format word; reading a length byte in a plain image
        // would swallow the kind of the next unit.
        if (format == CPLCFile::k_wFormatSecond) {
            const size_t lockSize = r.GetU8();
            // Only 48 and 0 are accepted as lengths. Any other value is refused rather than
            // skipped, so a lock is never dropped silently.
            if (lockSize == k_nLockSize) {
                structProgramLock lock;
                std::string_view salt = r.GetBytes(16);
                std::string_view verifier = r.GetBytes(32);
                // The views may be short after a failed read, so they must not be copied. Leaving
                // the loop is enough, as the test behind it reports the damage.
                if (!r.ok())
                    break;
                std::copy(salt.begin(), salt.end(), lock.salt.begin());
                std::copy(verifier.begin(), verifier.end(), lock.verifier.begin());
                item.lock = lock;
            } else if (lockSize != 0) {
                return damaged(error, "the lock of program unit " + std::to_string(i));
            }
        }
        items.push_back(std::move(item));
    }
    // Left-over bytes are refused as well as missing ones. A wrong bWithParams may show up only
    // here, when the units happened to parse.
    if (!r.ok() || !r.AtEnd())
        return damaged(error, "the program-unit table");
    m_vecItems = std::move(items);
    return true;
}

int CPOUTable::OpenVKRPOU(const std::string& path, int bWithParams)
{
    std::string bytes;
    return platform::g_fReadWholeFile(path, bytes) && LoadVKRPOU(bytes, bWithParams) ? 1 : 0;
}

// --- global variables
bool CGVTTable::BuildVKRFile(const CGVTList& list, const CLinkedData* linked, std::string& out, std::string* error)
{
    // A named empty list for devices to refer to. Without a CLinkedData the image still carries a
    // device count of 0, which the loader expects.
    const std::vector<structLinkedDevice> none;
    const std::vector<structLinkedDevice>& devices = linked ? linked->Devices() : none;
    if (list.Items().size() > 0xFFFF || list.Tables().size() > 0xFFFF || devices.size() > 0xFFFF)
        return false;
    CByteWriter w;
    w.PutU16BE(static_cast<uint16_t>(list.Items().size()));
    for (const CGVTItem& item : list.Items()) {
        // The fields go out in the order LoadVKRBytes reads them. The id is tested before the cast
        // below, which would otherwise store 65536 as 0 and move the variable to the default
        // table.
        if (!putText(w, item.strName, 1, "the variable", error) ||
            !putText(w, item.strAddress, 1, "the address", error) ||
            !putText(w, item.strComment, 2, "the comment", error) || item.nTableID < 0 || item.nTableID > 0xFFFF)
            return false;
        w.PutU16BE(static_cast<uint16_t>(item.nTableID));
    }
    w.PutU16BE(static_cast<uint16_t>(list.Tables().size()));
    for (const structGVTTableInfo& table : list.Tables()) {
        if (table.nID < 0 || table.nID > 0xFFFF)
            return false;
        w.PutU16BE(static_cast<uint16_t>(table.nID));
        if (!putText(w, table.strName, 1, "the table", error))
            return false;
    }
    w.PutU16BE(static_cast<uint16_t>(devices.size()));
    for (const structLinkedDevice& device : devices) {
        // Port and station are one byte each, so both must lie in 0 to 255 before they are cast.
        if (!putText(w, device.strName, 1, "the device", error) ||
            !putText(w, device.strModel, 1, "the device model", error) || device.nPort < 0 || device.nPort > 255 ||
            device.nStation < 0 || device.nStation > 255)
            return false;
        w.PutU8(static_cast<uint8_t>(device.nPort));
        w.PutU8(static_cast<uint8_t>(device.nStation));
    }
    return frame(CPLCFile::k_wFormatPlain, PLCFILE_GVTTABLE, w.Bytes(), out, error);
}

size_t CGVTTable::SaveVKRFile(const std::string& path, const CLinkedData* linked) const
{
    std::string bytes;
    return BuildVKRFile(m_list, linked, bytes) ? writeImage(path, bytes) : 0;
}

bool CGVTTable::LoadVKRBytes(std::string_view bytes, CLinkedData* linked, std::string* error)
{
    std::string_view data;
    uint16_t format = 0;
    if (!unframe(bytes, PLCFILE_GVTTABLE, data, format, error))
        return false;
    CByteReader r(data);
    // The vector is sized before any entry is read, but a 16-bit count limits it to 65535 entries,
    // and the first text that cannot be read ends the loading.
    std::vector<CGVTItem> items(r.GetU16BE());
    for (CGVTItem& item : items) {
        if (!getText(r, 1, item.strName) || !getText(r, 1, item.strAddress) || !getText(r, 2, item.strComment))
            return damaged(error, "a global variable");
        item.nTableID = r.GetU16BE();
    }
    std::vector<structGVTTableInfo> tables(r.GetU16BE());
    for (structGVTTableInfo& table : tables) {
        table.nID = r.GetU16BE();
        if (!getText(r, 1, table.strName))
            return damaged(error, "a variable table");
    }
    std::vector<structLinkedDevice> devices(r.GetU16BE());
    for (structLinkedDevice& device : devices) {
        if (!getText(r, 1, device.strName) || !getText(r, 1, device.strModel))
            return damaged(error, "an inverter entry");
        device.nPort = r.GetU8();
        device.nStation = r.GetU8();
    }
    if (!r.ok() || !r.AtEnd())
        return damaged(error, "the global variable table");

    // The tables go through the list's own reader, which holds the rules
    // (the default table first, ids unique, every variable in a table).
    CGVTList list;
    // The variables must be in the list before ReadTables runs, because it compares its id count
    // with them and writes each id into the entry at the same position.
    for (const CGVTItem& item : items)
        list.Add(item);
    // Rewrites both parts in the layout of CGVTList::WriteTables: the table count, each id and
    // name, then the variable count and one table id per variable. An image with 0 tables is
    // therefore refused by ReadTables.
    CByteWriter section;
    section.PutU32(static_cast<uint32_t>(tables.size()));
    for (const structGVTTableInfo& table : tables) {
        section.PutI32(table.nID);
        CBaseData::PutText(section, table.strName);
    }
    section.PutU32(static_cast<uint32_t>(items.size()));
    for (const CGVTItem& item : items)
        section.PutI32(item.nTableID);
    CByteReader sectionReader(section.Bytes());
    if (!list.ReadTables(sectionReader))
        return damaged(error, "the table list of the global variables");
    // Both targets change only here, after the last check. Without linked the devices are still
    // parsed and checked, then dropped.
    m_list = std::move(list);
    if (linked)
        linked->Devices() = std::move(devices);
    return true;
}

int CGVTTable::LoadVKRFile(const std::string& path, CLinkedData* linked)
{
    std::string bytes;
    return platform::g_fReadWholeFile(path, bytes) && LoadVKRBytes(bytes, linked) ? 1 : 0;
}

// --- system block
bool CSysBlockData::BuildVKRFile(std::string& out, std::string* error) const
{
    std::string data;
    // The records are joined in map order with neither names nor lengths between them, so the
    // image alone cannot tell where one ends.
    for (const auto& [name, bytes] : m_mapRecords) {
        if (IsProjectOnly(name))
            continue;
        // An empty record or one of odd size, such as 3 bytes, stops the whole build instead of
        // being left out, since it would shift the pairing of all bytes after it.
        if (bytes.size() < 2 || bytes.size() % 2 != 0) {
            if (error)
                *error = "the system-block record \"" + name + "\" is not a whole PLC record";
            return false;
        }
        data += bytes;
    }
    return frame(CPLCFile::k_wFormatPlain, PLCFILE_SYSBLOCK, data, out, error);
}

bool CSysBlockData::SaveVKRFile(const std::string& path, std::string* error) const
{
    std::string bytes;
    if (!BuildVKRFile(bytes, error))
        return false;
    if (!platform::g_fWriteFileAtomic(path, bytes)) {
        if (error)
            *error = "\"" + path + "\" cannot be written";
        return false;
    }
    return true;
}

bool CSysBlockData::LoadVKRBytes(std::string_view bytes, std::string* error)
{
    std::string_view data;
    uint16_t format = 0;
    if (!unframe(bytes, PLCFILE_SYSBLOCK, data, format, error))
        return false;
    if (data.size() % 2 != 0)
        return damaged(error, "the system block");
    // The image has no record names, so its data is kept as one record and all earlier ones go,
    // project-only ones included. Empty data leaves no record, as an empty one would fail the
    // two-byte minimum in BuildVKRFile.
    m_mapRecords.clear();
    if (!data.empty())
        m_mapRecords[k_strImageRecord] = std::string(data);
    return true;
}

int CSysBlockData::LoadVKRFile(const std::string& path, std::string* error)
{
    std::string bytes;
    return readImage(path, bytes, error) && LoadVKRBytes(bytes, error) ? 1 : 0;
}

// --- data-block source
size_t CDBData::SaveAsVkrFile(const std::string& path) const
{
    // The text goes in without a length of its own, since the data length in the head bounds it.
    // Each failure, be it conversion, framing or writing, comes back as 0.
    std::optional<std::string> gbk = platform::g_fUtf8ToGbk(m_strText);
    std::string bytes;
    if (!gbk || !frame(CPLCFile::k_wFormatPlain, PLCFILE_DBSOURCE, *gbk, bytes, nullptr))
        return 0;
    return writeImage(path, bytes);
}

bool CDBData::LoadVkrBytes(std::string_view bytes, std::string* error)
{
    std::string_view data;
    uint16_t format = 0;
    if (!unframe(bytes, PLCFILE_DBSOURCE, data, format, error))
        return false;
    std::optional<std::string> text = platform::g_fGbkToUtf8(data);
    if (!text) {
        if (error)
            *error = "the data-block source is not GBK text";
        return false;
    }
    // The markers are dropped together with the text they were held with; on a refusal both stay.
    m_strText = std::move(*text);
    m_vecMarkers.clear();
    return true;
}

int CDBData::OpenAsVkrFile(const std::string& path, std::string* error)
{
    std::string bytes;
    // The file is parsed only if it could be read, so error describes the step that failed.
    return readImage(path, bytes, error) && LoadVkrBytes(bytes, error) ? 1 : 0;
}
