/*
 * Copies the configuration between the record and the module's registers, item by item in a fixed
 * order. Download and Upload call small helpers per item kind, which end in the common read and
 * write functions. The first failure is latched in m_nFailures and turns the later accesses into
 * no-ops, so the long item lists need not check each result. Completed work is counted in steps,
 * which drive the progress callback.
 */
#include "commcfg/gprs/GPRSTransfer.h"

#include "platform/TextCodec.h"

#include <algorithm>

namespace {

// The registers a text may use: from its first register up to its length register.
uint16_t textRange(const structGPRSParam& item)
{
    // With first register 100 and length register 112 a text has 12 registers, or 24 bytes. The
    // comparison keeps the subtraction from wrapping when there is no length register.
    return item.nLastReg > item.nFirstReg ? static_cast<uint16_t>(item.nLastReg - item.nFirstReg) : 0;
}

bool toUtf16Units(const std::string& utf8, std::vector<uint16_t>& units)
{
    std::string bytes;
    if (!platform::g_fEncodeText(utf8, platform::EnumTextEncoding::Utf16LE, bytes)) return false;
    units.clear();
    // Joins each byte pair low byte first: 2D 4E becomes 0x4E2D. A character beyond the 16-bit
    // range takes two units.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        units.push_back(static_cast<uint16_t>(static_cast<uint8_t>(bytes[i]) |
                                              (static_cast<uint8_t>(bytes[i + 1]) << 8)));
    return true;
}

// Longest UTF-16 text of an SMS item.
constexpr size_t kMaxWideUnits = 128;

} // namespace

// All three arguments are kept by reference and must outlive the transfer. The password string is
// also written to, so the caller sees the new one.
CGPRSTransfer::CGPRSTransfer(IGPRSRegisters& registers, CGPRSConfigData& data, std::string& currentPassword)
    : m_registers(registers), m_data(data), m_strCurrentPassword(currentPassword)
{
}

// A hidden step is counted but not reported, so the next reported number jumps over it. The pause
// follows in both cases.
void CGPRSTransfer::step(bool showStep)
{
    ++m_nSteps;
    if (showStep && onStep) onStep(m_nSteps);
    m_registers.Pause(10);
}

bool CGPRSTransfer::fail()
{
    ++m_nFailures;
    return false;
}

bool CGPRSTransfer::read(uint16_t first, uint16_t count, std::vector<uint16_t>& words)
{
    if (m_nFailures) return false;
    words.clear();
    // A short answer counts as a failure, so callers may index count words without checking. Steps
    // are left to the callers, because one item can need two reads.
    if (m_registers.ReadWords(first, count, words) != 1 || words.size() < count) return fail();
    return true;
}

bool CGPRSTransfer::write(uint16_t first, const std::vector<uint16_t>& words, bool showStep)
{
    if (m_nFailures) return false;
    if (m_registers.WriteWords(first, words) != 1) return fail();
    step(showStep);
    return true;
}

// Sends the current password outside the step and failure counts. An empty password, or one that
// GBK cannot express, returns false before the module is addressed.
bool CGPRSTransfer::SendConfigPassword()
{
    const auto bytes = platform::g_fUtf8ToGbk(m_strCurrentPassword);
    if (!bytes || bytes->empty()) return false;
    return m_registers.WriteWords(m_data.m_Items[GPRS_CFG_PASSWORD].nFirstReg, g_fPackTextWords(*bytes)) == 1;
}

bool CGPRSTransfer::writeWord(const structGPRSParam& item)
{
    // The low 16 bits are sent, so -1 goes out as 0xFFFF.
    return write(item.nFirstReg, {static_cast<uint16_t>(item.nValue & 0xFFFF)});
}

bool CGPRSTransfer::writeDWord(const structGPRSParam& item)
{
    const auto value = static_cast<uint32_t>(item.nValue);
    // The high word goes first: 0xC0A80001 is sent as 0xC0A8, 0x0001. ReadWord joins them in the
    // same order.
    return write(item.nFirstReg, {static_cast<uint16_t>(value >> 16), static_cast<uint16_t>(value & 0xFFFF)});
}

bool CGPRSTransfer::writeText(const structGPRSParam& item)
{
    if (m_nFailures) return false;
    const auto bytes = platform::g_fUtf8ToGbk(item.strText);
    if (!bytes) return fail();
    // An empty text still writes one zero word, which clears the first register.
    std::vector<uint16_t> words = bytes->empty() ? std::vector<uint16_t>{0} : g_fPackTextWords(*bytes);
    // A text never runs into its length register or the next item.
    const uint16_t range = item.nLastReg ? textRange(item) : 4;
    // An item without a length register may use 4 registers, as many as readPassword reads. A
    // longer text fails before anything is written.
    if (words.size() > range) return fail();
    return write(item.nFirstReg, words);
}

bool CGPRSTransfer::writeLength(const structGPRSParam& item)
{
    if (m_nFailures) return false;
    const auto bytes = platform::g_fUtf8ToGbk(item.strText);
    if (!bytes) return fail();
    // The length counts GBK bytes, not characters: two Chinese characters give 4.
    return write(item.nLastReg, {static_cast<uint16_t>(bytes->size())});
}

// An empty password is not sent but counts one step; a sent one counts two, in write and here. The
// current password changes after a successful write, so SendConfigPassword uses the new one from
// then on.
bool CGPRSTransfer::writePassword(const structGPRSParam& item, bool makeCurrent)
{
    if (item.strText.empty()) {
        if (m_nFailures) return false;
        step();
        return true;
    }
    if (!writeText(item)) return false;
    step();
    if (makeCurrent) m_strCurrentPassword = item.strText;
    return true;
}

bool CGPRSTransfer::writeWideText(const structGPRSParam& item)
{
    if (m_nFailures) return false;
    std::vector<uint16_t> units;
    if (!toUtf16Units(item.strText, units) || units.size() > kMaxWideUnits || units.size() > textRange(item))
        return fail();
    // Nothing is written for an empty text, since the zero length that follows makes readWideText
    // ignore old characters. The step still counts, so a group's total does not depend on its
    // texts.
    if (units.empty()) {
        step(false);
        return true;
    }
    return write(item.nFirstReg, units);
}

bool CGPRSTransfer::writeWideLength(const structGPRSParam& item)
{
    if (m_nFailures) return false;
    std::vector<uint16_t> units;
    if (!toUtf16Units(item.strText, units)) return fail();
    // The length is in bytes, so 5 units are stored as 10 and readWideText halves it again.
    return write(item.nLastReg, {static_cast<uint16_t>(2 * units.size())});
}

bool CGPRSTransfer::ReadWord(structGPRSParam& item, bool withStep)
{
    const uint16_t count = item.nKind == GPRS_KIND_DWORD ? 2 : 1;
    std::vector<uint16_t> words;
    if (!read(item.nFirstReg, count, words)) return false;
    // A single word comes back as 0 to 65535, so it is never negative, while a double word may be.
    item.nValue = count == 2 ? static_cast<int32_t>((uint32_t{words[0]} << 16) | words[1]) : words[0];
    if (withStep) step();
    return true;
}

bool CGPRSTransfer::readText(structGPRSParam& item)
{
    std::vector<uint16_t> words;
    if (!read(item.nLastReg, 1, words)) return false;
    // The length is the module's word; the text never reaches past its registers.
    size_t length = std::min<size_t>(words[0], 2u * textRange(item));
    std::string bytes;
    if (length) {
        // An odd length is rounded up: 5 bytes take 3 registers. The loop below then drops the low
        // byte of the last one, because 5 is less than 6.
        const auto count = static_cast<uint16_t>((length + 1) / 2);
        if (!read(item.nFirstReg, count, words)) return false;
        for (size_t i = 0; i < count; ++i) {
            bytes.push_back(static_cast<char>(words[i] >> 8));
            if (length >= 2 * i + 2) bytes.push_back(static_cast<char>(words[i] & 0xFF));
        }
    }
    auto utf8 = platform::g_fGbkToUtf8(bytes);
    // On a failed conversion the item keeps its former text.
    if (!utf8) return fail();
    item.strText = std::move(*utf8);
    step();
    return true;
}

bool CGPRSTransfer::readPassword(structGPRSParam& item)
{
    // The module's copy is read and counted; the password the user keeps stays as it was.
    std::vector<uint16_t> words;
    if (!read(item.nFirstReg, 4, words)) return false;
    step();
    return true;
}

bool CGPRSTransfer::readWideText(structGPRSParam& item)
{
    std::vector<uint16_t> words;
    if (!read(item.nLastReg, 1, words)) return false;
    // The smallest of the three limits wins; a stored length of 10 gives at most 5 units.
    const size_t units = std::min<size_t>({words[0] / 2u, textRange(item), kMaxWideUnits});
    std::string bytes;
    // words[0] is still the length here; the read below replaces it with text.
    if (words[0] > 1 && units) {
        if (!read(item.nFirstReg, static_cast<uint16_t>(units), words)) return false;
        for (size_t i = 0; i < units; ++i) {
            bytes.push_back(static_cast<char>(words[i] & 0xFF));
            bytes.push_back(static_cast<char>(words[i] >> 8));
        }
    }
    std::string utf8;
    if (!platform::g_fUtf16LEToUtf8(bytes, utf8)) return fail();
    item.strText = std::move(utf8);
    step();
    return true;
}

// Module kind, hardware and software versions and the configuration password are not written.
void CGPRSTransfer::Download()
{
    ResetCounts();
    auto& it = m_data.m_Items;
    auto textAndLength = [this](const structGPRSParam& item) {
        writeText(item);
        writeLength(item);
    };
    writeWord(it[GPRS_PLC_TYPE]);
    textAndLength(it[GPRS_MODULE_ID]);
    textAndLength(it[GPRS_SIM_NUMBER]);
    writeWord(it[GPRS_CFG_VERSION]);
    writePassword(it[GPRS_MODULE_PASSWORD], true);
    writeWord(it[GPRS_ADDRESS_MODE]);
    textAndLength(it[GPRS_DOMAIN_NAME]);
    writeWord(it[GPRS_DOMAIN_PORT]);
    writeDWord(it[GPRS_CENTRE_IP]);
    writeWord(it[GPRS_IP_PORT]);
    writeDWord(it[GPRS_BACKUP_IP]);
    writeWord(it[GPRS_BACKUP_PORT]);
    textAndLength(it[GPRS_APN]);
    for (int i : {GPRS_IDLE_TIME, GPRS_RECONNECT, GPRS_LINK_MODE, GPRS_WAKE_UP, GPRS_SIGNAL_LIMIT, GPRS_HEARTBEAT})
        writeWord(it[i]);
    textAndLength(it[GPRS_HEARTBEAT_TEXT]);
    for (int i : {GPRS_HEARTBEAT_PERIOD, GPRS_COVER_COUNT, GPRS_COVER_RECORD, GPRS_ANTENNA}) writeWord(it[i]);
    // This loop and the next rely on the order of EnumGPRSItem, so an item inserted between their
    // bounds would be transferred too.
    for (int i = GPRS_PHONE_NUMBER; i <= GPRS_CMD; ++i) textAndLength(it[i]);
    for (int i = GPRS_UPGRADE_BAUD; i <= GPRS_WORD_D307; ++i) writeWord(it[i]);
    downloadSMS();
    // Because failures are latched, this last word is written only when everything before it has
    // succeeded.
    writeWord(it[GPRS_WORD_D308]);
}

void CGPRSTransfer::downloadSMS()
{
    structSMSConfig& sms = m_data.m_SMS;
    writePassword(sms.password, false);
    writeWord(sms.wordD1004);
    writeWord(sms.triggerElement);
    // A group takes 23 steps: 5 for its own items and 3 for each of the 6 rows.
    for (const structSMSGroup& group : sms.groups) {
        writeWord(group.enable);
        writeWord(group.triggerValue);
        writeWideText(group.name);
        writeWideLength(group.name);
        writeWord(group.sendCount);
        for (int r = 0; r < kSMSRowCount; ++r) {
            writeWord(group.rowNumbers[r]);
            writeWideText(group.rowTexts[r]);
            writeWideLength(group.rowTexts[r]);
        }
    }
}

// Values go straight into the record, so a failure midway leaves the earlier items new and the
// later ones old. A text counts one step here but two in Download, where its length is a separate
// write.
void CGPRSTransfer::Upload()
{
    ResetCounts();
    auto& it = m_data.m_Items;
    ReadWord(it[GPRS_PLC_TYPE], true);
    readText(it[GPRS_MODULE_ID]);
    readText(it[GPRS_SIM_NUMBER]);
    readPassword(it[GPRS_MODULE_PASSWORD]);
    for (int i : {GPRS_MODULE_KIND, GPRS_HW_VERSION, GPRS_SW_VERSION, GPRS_CFG_VERSION, GPRS_ADDRESS_MODE})
        ReadWord(it[i], true);
    readText(it[GPRS_DOMAIN_NAME]);
    for (int i : {GPRS_DOMAIN_PORT, GPRS_CENTRE_IP, GPRS_IP_PORT, GPRS_BACKUP_IP, GPRS_BACKUP_PORT})
        ReadWord(it[i], true);
    readText(it[GPRS_APN]);
    for (int i : {GPRS_IDLE_TIME, GPRS_RECONNECT, GPRS_LINK_MODE, GPRS_WAKE_UP, GPRS_SIGNAL_LIMIT, GPRS_HEARTBEAT})
        ReadWord(it[i], true);
    readText(it[GPRS_HEARTBEAT_TEXT]);
    for (int i : {GPRS_HEARTBEAT_PERIOD, GPRS_COVER_COUNT, GPRS_COVER_RECORD, GPRS_ANTENNA}) ReadWord(it[i], true);
    for (int i = GPRS_PHONE_NUMBER; i <= GPRS_CMD; ++i) readText(it[i]);
    for (int i = GPRS_UPGRADE_BAUD; i <= GPRS_WORD_D307; ++i) ReadWord(it[i], true);
    uploadSMS();
}

void CGPRSTransfer::uploadSMS()
{
    structSMSConfig& sms = m_data.m_SMS;
    readPassword(sms.password);
    ReadWord(sms.wordD1004, true);
    ReadWord(sms.triggerElement, true);
    // A group takes 16 steps here, 4 for its own items and 2 for each row, because readWideText
    // fetches the length itself.
    for (structSMSGroup& group : sms.groups) {
        ReadWord(group.enable, true);
        ReadWord(group.triggerValue, true);
        readWideText(group.name);
        ReadWord(group.sendCount, true);
        for (int r = 0; r < kSMSRowCount; ++r) {
            ReadWord(group.rowNumbers[r], true);
            readWideText(group.rowTexts[r]);
        }
    }
}
