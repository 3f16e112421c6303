/*
 * Holds the GPRS and SMS settings as items tied to module registers, gives them defaults and turns
 * them into file bytes and back. The constructor sets each item's kind, value and registers.
 * StoredItems fixes the order that both Store and Load walk, since the file carries no item ids.
 * Texts are UTF-8 in memory and GBK in the file. SaveFile tests that the texts convert before it
 * calls Store; OpenFile limits the size and passes the bytes to Load, which replaces the record
 * only after everything has parsed.
 */
#include "commcfg/gprs/GPRSConfigData.h"

#include "platform/AtomicFile.h"
#include "platform/ByteStream.h"
#include "platform/TextCodec.h"

#include <fstream>

namespace {

// The longest text an item may carry in a file; the module's longest text has 64 bytes.
constexpr uint32_t kMaxItemTextBytes = 4096;

structGPRSParam wordItem(int32_t value, uint16_t reg)
{
    structGPRSParam item;
    item.nKind = GPRS_KIND_WORD;
    item.nValue = value;
    item.nFirstReg = reg;
    return item;
}

// Only the first register is given. The defaults leave two for each such item: the centre IP
// starts at 59 and the next item at 61.
structGPRSParam dwordItem(int32_t value, uint16_t reg)
{
    structGPRSParam item = wordItem(value, reg);
    item.nKind = GPRS_KIND_DWORD;
    return item;
}

// The last register is inclusive: the module ID takes 0 to 12 and the SIM number starts at 13. The
// password items pass 0 as their last register.
structGPRSParam textItem(std::string text, uint16_t first, uint16_t last)
{
    structGPRSParam item;
    item.nKind = GPRS_KIND_TEXT;
    item.strText = std::move(text);
    item.nFirstReg = first;
    item.nLastReg = last;
    return item;
}

// Writes the length in the shortest of three forms, then the bytes. A text of 300 bytes gets 0xFF
// and a 16-bit 300; one of 254 needs a single byte, because 255 is the escape to the longer forms.
void putArchivedString(platform::CByteWriter& out, std::string_view bytes)
{
    if (bytes.size() < 255) {
        out.PutU8(static_cast<uint8_t>(bytes.size()));
    } else if (bytes.size() < 0xFFFE) {
        // Lengths from 0xFFFE up take the 32-bit form, since the reader treats a 16-bit 0xFFFE as
        // the mark of wide text and 0xFFFF as the escape.
        out.PutU8(0xFF);
        out.PutU16(static_cast<uint16_t>(bytes.size()));
    } else {
        out.PutU8(0xFF);
        out.PutU16(0xFFFF);
        out.PutU32(static_cast<uint32_t>(bytes.size()));
    }
    out.PutBytes(bytes);
}

// The counterpart of putArchivedString. The output is assigned only on success, and error may be
// null.
bool getArchivedString(platform::CByteReader& in, std::string& bytes, std::string* error)
{
    uint32_t length = in.GetU8();
    if (length == 0xFF) {
        length = in.GetU16();
        if (length == 0xFFFE) {
            if (error) *error = "wide text in the file";
            return false;
        }
        if (length == 0xFFFF) length = in.GetU32();
    }
    if (!in.ok()) {
        if (error) *error = "the file ends inside a text length";
        return false;
    }
    // Tested before the bytes are fetched, so a damaged 32-bit length is refused as such instead
    // of being used for a read.
    if (length > kMaxItemTextBytes) {
        if (error) *error = "a text of " + std::to_string(length) + " bytes";
        return false;
    }
    const std::string_view text = in.GetBytes(length);
    if (!in.ok()) {
        if (error) *error = "the file ends inside a text";
        return false;
    }
    bytes.assign(text);
    return true;
}

} // namespace

// The group must be 0 to 5. The bases are 591 registers apart except for the first step, 1006 to
// 1639, which is 633; hence a table and not a formula.
uint16_t g_fSMSGroupBase(int group)
{
    static constexpr uint16_t kBases[kSMSGroupCount] = {1006, 1639, 2230, 2821, 3412, 4003};
    return kBases[group];
}

// Rows are 57 registers apart, but group 0 has 42 more after its first row: rows 0, 1 and 2 are at
// 1015, 1114 and 1171. In group 1 they are at 1648, 1705 and 1762.
uint16_t g_fSMSRowRegister(int group, int row)
{
    if (group == 0) return row == 0 ? 1015 : static_cast<uint16_t>(1114 + 57 * (row - 1));
    return static_cast<uint16_t>(g_fSMSGroupBase(group) + 9 + 57 * row);
}

// Copies values and texts only. Kinds, flags and registers of the target stay, so it must already
// have its layout.
void CopySMSConfig(const structSMSConfig& from, structSMSConfig& to)
{
    auto copy = [](const structGPRSParam& a, structGPRSParam& b) {
        b.nValue = a.nValue;
        b.strText = a.strText;
    };
    copy(from.password, to.password);
    copy(from.triggerElement, to.triggerElement);
    copy(from.wordD1004, to.wordD1004);
    for (int g = 0; g < kSMSGroupCount; ++g) {
        const structSMSGroup& a = from.groups[g];
        structSMSGroup& b = to.groups[g];
        copy(a.name, b.name);
        copy(a.sendCount, b.sendCount);
        copy(a.triggerValue, b.triggerValue);
        copy(a.enable, b.enable);
        for (int r = 0; r < kSMSRowCount; ++r) {
            copy(a.rowNumbers[r], b.rowNumbers[r]);
            copy(a.rowTexts[r], b.rowTexts[r]);
        }
    }
}

// The default password goes into three items: the module password, the configuration password and
// the SMS password.
CGPRSConfigData::CGPRSConfigData(const std::string& defaultPassword)
{
    m_SerialInfo.nBaudRate = 19200;
    auto& it = m_Items;
    it[GPRS_MODULE_ID] = textItem("VessmarID0001", 0, 12);
    it[GPRS_SIM_NUMBER] = textItem("XXXXXXXXX", 13, 25);
    it[GPRS_MODULE_PASSWORD] = textItem(defaultPassword, 26, 0);
    it[GPRS_MODULE_KIND] = wordItem(1, 30);
    it[GPRS_PLC_TYPE] = wordItem(2, 350);
    it[GPRS_HW_VERSION] = wordItem(0, 31);
    it[GPRS_SW_VERSION] = wordItem(0, 40);
    it[GPRS_CFG_VERSION] = wordItem(0, 49);
    it[GPRS_ADDRESS_MODE] = wordItem(1, 58);
    it[GPRS_DOMAIN_NAME] = textItem("gprs.example.com", 65, 89);
    it[GPRS_DOMAIN_PORT] = wordItem(9990, 90);
    it[GPRS_CENTRE_IP] = dwordItem(0, 59);
    it[GPRS_IP_PORT] = wordItem(0, 61);
    it[GPRS_BACKUP_IP] = dwordItem(0, 62);
    it[GPRS_BACKUP_PORT] = wordItem(0, 64);
    it[GPRS_APN] = textItem("cmnet", 91, 103);
    it[GPRS_IDLE_TIME] = wordItem(300, 105);
    it[GPRS_RECONNECT] = wordItem(5, 106);
    it[GPRS_LINK_MODE] = wordItem(1, 107);
    it[GPRS_WAKE_UP] = wordItem(1, 104);
    // The default of 10 is also the lowest signal limit the dialog accepts.
    it[GPRS_SIGNAL_LIMIT] = wordItem(10, 108);
    it[GPRS_HEARTBEAT] = wordItem(1, 109);
    it[GPRS_HEARTBEAT_TEXT] = textItem("Halvex-Vessmar", 111, 143);
    it[GPRS_HEARTBEAT_PERIOD] = wordItem(40, 110);
    it[GPRS_COVER_COUNT] = wordItem(0, 144);
    it[GPRS_COVER_RECORD] = wordItem(0, 145);
    it[GPRS_ANTENNA] = wordItem(1, 146);
    it[GPRS_PHONE_NUMBER] = textItem("13800000000", 147, 171);
    for (int i = 0; i < 5; ++i) {
        // Each number has 25 registers: the first takes 172 to 196 and the fifth 272 to 296,
        // directly below the upgrade items at 297.
        const auto first = static_cast<uint16_t>(172 + 25 * i);
        it[GPRS_CADMIN + i] = textItem("", first, static_cast<uint16_t>(first + 24));
    }
    // The four upgrade list items count their entries from 1, so 3 is the third entry; the
    // automatic exit item holds minutes instead.
    it[GPRS_UPGRADE_BAUD] = wordItem(3, 297);
    it[GPRS_UPGRADE_DATABITS] = wordItem(4, 298);
    it[GPRS_UPGRADE_PARITY] = wordItem(3, 299);
    it[GPRS_UPGRADE_STOPBITS] = wordItem(1, 300);
    it[GPRS_AUTO_EXIT] = wordItem(5, 301);
    it[GPRS_WORD_D307] = wordItem(0, 307);
    it[GPRS_WORD_D308] = wordItem(1, 308);
    it[GPRS_CFG_PASSWORD] = textItem(defaultPassword, 309, 0);

    m_SMS.password = textItem(defaultPassword, 1000, 0);
    m_SMS.triggerElement = wordItem(1000, 1005);
    m_SMS.wordD1004 = wordItem(15, 1004);
    for (int g = 0; g < kSMSGroupCount; ++g) {
        structSMSGroup& group = m_SMS.groups[g];
        // A group begins with enable at the base, then the trigger value, six registers of name
        // and the send count, with the first row at base + 9. For group 1 these are 1639, 1640,
        // 1641 to 1646, 1647 and 1648.
        const uint16_t base = g_fSMSGroupBase(g);
        group.name = textItem("", static_cast<uint16_t>(base + 2), static_cast<uint16_t>(base + 7));
        group.sendCount = wordItem(2, static_cast<uint16_t>(base + 8));
        group.triggerValue = wordItem(0, static_cast<uint16_t>(base + 1));
        group.enable = wordItem(0, base);
        for (int r = 0; r < kSMSRowCount; ++r) {
            // A row is its number followed by six registers of text: group 0, row 0 has 1015 and
            // 1016 to 1021.
            const uint16_t reg = g_fSMSRowRegister(g, r);
            group.rowNumbers[r] = wordItem(0, reg);
            group.rowTexts[r] = textItem("", static_cast<uint16_t>(reg + 1), static_cast<uint16_t>(reg + 6));
        }
    }
}

// This order is the file layout: adding, removing or moving an entry makes existing files
// unreadable. The pointers lead into this record and are valid only while it exists.
std::vector<structGPRSParam*> CGPRSConfigData::StoredItems()
{
    std::vector<structGPRSParam*> items;
    items.reserve(k_nStoredItems);
    // The PLC type is left out, so it is neither saved nor changed by opening a file.
    for (int i = 0; i < GPRS_ITEM_COUNT; ++i)
        if (i != GPRS_PLC_TYPE) items.push_back(&m_Items[i]);
    items.push_back(&m_SMS.password);
    items.push_back(&m_SMS.triggerElement);
    items.push_back(&m_SMS.wordD1004);
    for (structSMSGroup& group : m_SMS.groups) {
        items.push_back(&group.name);
        items.push_back(&group.sendCount);
        items.push_back(&group.triggerValue);
        items.push_back(&group.enable);
        for (int r = 0; r < kSMSRowCount; ++r) {
            items.push_back(&group.rowNumbers[r]);
            items.push_back(&group.rowTexts[r]);
        }
    }
    return items;
}

std::vector<const structGPRSParam*> CGPRSConfigData::StoredItems() const
{
    // The cast is sound because the other overload only collects addresses; the returned pointers
    // are const again.
    auto items = const_cast<CGPRSConfigData*>(this)->StoredItems();
    return {items.begin(), items.end()};
}

// The sequence and widths written here must match the reads in Load one for one.
std::string CGPRSConfigData::Store() const
{
    platform::CByteWriter out;
    putArchivedString(out, k_strSignature);
    const structMSerialInfo& s = m_SerialInfo;
    out.PutI32(s.nPort);
    out.PutI32(s.nBaudRate);
    out.PutI32(s.nDataBits);
    out.PutI32(s.nStopBits);
    out.PutI32(s.nParity);
    out.PutI32(s.nRetry);
    out.PutU8(static_cast<uint8_t>(s.nStation));
    // Three filler bytes bring the one-byte station to four; Load skips them.
    out.PutU8(0);
    out.PutU16(0);
    out.PutI32(s.nTimeOut);
    out.PutU32(s.nIPAddress);
    out.PutI32(s.nTCPPort);
    for (const structGPRSParam* item : StoredItems()) {
        out.PutU8(item->nFlag);
        out.PutU8(item->nKind);
        out.PutI32(item->nValue);
        // A text the code page cannot hold is stored as far as it is representable: never;
        // SaveFile refuses such a record before this point.
        putArchivedString(out, platform::g_fUtf8ToGbk(item->strText).value_or(std::string()));
        out.PutU16(item->nFirstReg);
        out.PutU16(item->nLastReg);
    }
    return out.Take();
}

// Empty input counts as success and changes nothing. Any failure returns false with the record as
// it was.
bool CGPRSConfigData::Load(std::string_view bytes, std::string* error)
{
    if (bytes.empty()) return true;
    platform::CByteReader in(bytes);
    std::string signature;
    if (!getArchivedString(in, signature, error)) return false;
    if (signature != k_strSignature) {
        if (error) *error = "not a GPRS configuration file";
        return false;
    }
    // Parsing fills a copy, so an error halfway leaves this record untouched. It starts from the
    // current record, not from defaults, so that the PLC type, which the file lacks, keeps its
    // value.
    CGPRSConfigData loaded = *this;
    structMSerialInfo& s = loaded.m_SerialInfo;
    s.nPort = in.GetI32();
    s.nBaudRate = in.GetI32();
    s.nDataBits = in.GetI32();
    s.nStopBits = in.GetI32();
    s.nParity = in.GetI32();
    s.nRetry = in.GetI32();
    s.nStation = in.GetU8();
    in.Skip(3);
    s.nTimeOut = in.GetI32();
    s.nIPAddress = in.GetU32();
    s.nTCPPort = in.GetI32();
    if (!in.ok()) {
        if (error) *error = "the file ends inside the serial settings";
        return false;
    }
    // Counts in StoredItems order for the messages; past the skipped PLC type it differs from the
    // item id.
    int index = 0;
    for (structGPRSParam* item : loaded.StoredItems()) {
        // Kind and registers are read as well, so the file's register mapping replaces the one
        // from the constructor.
        item->nFlag = in.GetU8();
        item->nKind = in.GetU8();
        item->nValue = in.GetI32();
        std::string text;
        if (!getArchivedString(in, text, error)) {
            if (error) *error += " (item " + std::to_string(index) + ")";
            return false;
        }
        auto utf8 = platform::g_fGbkToUtf8(text);
        if (!utf8) {
            if (error) *error = "a text that is not in the system code page (item " + std::to_string(index) + ")";
            return false;
        }
        item->strText = std::move(*utf8);
        item->nFirstReg = in.GetU16();
        item->nLastReg = in.GetU16();
        if (!in.ok()) {
            if (error) *error = "the file ends inside item " + std::to_string(index);
            return false;
        }
        ++index;
    }
    *this = std::move(loaded);
    return true;
}

// All texts are tested before anything is written, so a refused record leaves a file already at
// that path alone.
bool CGPRSConfigData::SaveFile(const std::string& path, std::string* error) const
{
    for (const structGPRSParam* item : StoredItems()) {
        if (!platform::g_fUtf8ToGbk(item->strText)) {
            if (error) *error = "the text \"" + item->strText + "\" cannot be written in the system code page";
            return false;
        }
    }
    return platform::g_fWriteFileAtomic(path, Store(), error);
}

bool CGPRSConfigData::OpenFile(const std::string& path, std::string* error)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        if (error) *error = "cannot open " + path;
        return false;
    }
    // One byte over the limit is requested, which tells a file of exactly the limit from a larger
    // one without reading the rest.
    std::string bytes(kMaxNetFileBytes + 1, '\0');
    file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Only bad() is tested: a file shorter than the buffer sets the fail and end flags, which is
    // the normal case here.
    if (file.bad()) {
        if (error) *error = "cannot read " + path;
        return false;
    }
    bytes.resize(static_cast<size_t>(file.gcount()));
    if (bytes.size() > kMaxNetFileBytes) {
        if (error) *error = path + " is too large for a GPRS configuration";
        return false;
    }
    return Load(bytes, error);
}

// The total behind the progress bar. It must equal the steps a complete download counts, because
// Finish compares the two for equality; the upload total below follows the same rule.
int CGPRSConfigData::GetDownloadSteps() { return 191; }

int CGPRSConfigData::GetUploadSteps() { return 138; }
