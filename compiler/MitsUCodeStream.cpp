/*
 * Turns the bytes of a foreign program file into IL commands, one length-framed record at a time.
 * Open or SetData supplies the bytes and ReadHead moves past the file head; then, for each
 * instruction, ReadRecord, DecodeMnemonic, DecodeOperands and ConvertCommand must run in that
 * order. They share one record buffer and a pointer to the table entry found by DecodeMnemonic,
 * which ConvertCommand still needs after the operand records have overwritten the instruction
 * record. Broken framing stops the reading, while unknown codes and operands become visible marker
 * texts.
 */
#include "compiler/MitsUCodeStream.h"

#include "compiler/RealText.h"
#include "defs/InstructionTypes.h"
#include "model/PLCFile.h"
#include "platform/AtomicFile.h"
#include "platform/TextCodec.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

// These arrays hold whole records, so the first and last byte are the record's own length: 3 here,
// 5 in the two below.
constexpr uint8_t k_arrEnd[] = {0x03, 0x34, 0x03};
constexpr uint8_t k_arrSret[] = {0x05, 0x6A, 0x01, 0x07, 0x05};
constexpr uint8_t k_arrIret[] = {0x05, 0x69, 0x01, 0x03, 0x05};

// Device codes of the operand records.
enum : uint8_t {
    DEV_M = 0x90,
    DEV_S = 0x98,
    DEV_X = 0x9C,
    DEV_Y = 0x9D,
    DEV_D = 0xA8,
    DEV_R = 0xAF,
    DEV_T = 0xC2,
    DEV_C = 0xC5,
    DEV_Z = 0xCC,
    DEV_LABEL = 0xD0,
    DEV_NUMBER = 0xD2,
    DEV_K = 0xE8,
    // The constant codes do not fix the width of the value; the record length does. This one is
    // accepted with one, two, three or four value bytes.
    DEV_K2 = 0xE9,
    DEV_K3 = 0xEA,
    DEV_K4 = 0xEB,
    DEV_REAL = 0xEC,
    DEV_STRING = 0xEE,
    PREFIX_INDEX_Z = 0xF0,
    PREFIX_DIGITS = 0xF1,
    PREFIX_BIT = 0xF2,
    PREFIX_INDEX_V = 0xF4,
};

// The first special element of the M and D areas in the foreign numbering.
constexpr uint32_t k_nSpecialBase = 8000;

// Stands in for an operand that cannot be decoded, so the import goes on and the place can be
// found in the text.
constexpr const char* k_strUnknownOperand = "UnKnownOpr";

// A prefix is a record of its own that modifies the device in the record after it, so
// DecodeOperands must read two records for one operand.
bool IsPrefix(uint8_t code)
{
    return code == PREFIX_INDEX_Z || code == PREFIX_DIGITS || code == PREFIX_BIT || code == PREFIX_INDEX_V;
}

std::string Octal(uint32_t value)
{
    // A 32-bit value has at most 11 octal digits, so the text and its terminator fit.
    char text[16];
    std::snprintf(text, sizeof text, "%o", static_cast<unsigned>(value));
    return text;
}

// X and Y are numbered in octal in this system, everything else in decimal.
std::string ElementText(const char* letter, uint32_t number, bool octal)
{
    // Number 9 gives "X11" in octal but "M9" in decimal.
    return letter + (octal ? Octal(number) : std::to_string(number));
}

// The caller owns the returned command; AppendEU and AppendED hand it to the command list at once.
structCommand* NewEdge(const char* name)
{
    auto* command = new structCommand;
    command->strName = name;
    command->strDefName = name;
    command->nOperandNum = 0;
    return command;
}

} // namespace

bool CMitsUCodeStream::Open(const std::string& path)
{
    // Resets the position and drops the old bytes, so a failed Open leaves nothing of an earlier
    // file readable.
    Close();
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error)
        return false;
    if (size > k_nMaxFileSize) {
        // The data stay empty. Returning true keeps the compile job from reporting that the file
        // could not be opened.
        m_bOpen = true; // opened, but nothing in it is a foreign program
        return true;
    }
    if (!platform::g_fReadWholeFile(path, m_strData))
        return false;
    m_bOpen = true;
    return true;
}

void CMitsUCodeStream::SetData(std::string bytes)
{
    Close();
    m_strData = std::move(bytes);
    m_bOpen = true;
}

// The table entry is only pointed to, not owned, so it is dropped without a delete. The error
// offset is left alone.
int CMitsUCodeStream::Close()
{
    m_strData.clear();
    m_nPos = 0;
    m_nRecordLen = 0;
    m_bOpen = false;
    m_pInstruction = nullptr;
    return 1;
}

// Must succeed before the first ReadRecord: until then the position is 0 and the head's bytes
// would be taken for records. A refused head leaves the position unchanged.
bool CMitsUCodeStream::ReadHead()
{
    CPLCFile head;
    if (!m_bOpen || !head.ReadMitsFileHead(m_strData, PLCFILE_FOREIGN, 2))
        return false;
    m_nPos = CPLCFile::k_nHeadSize;
    return true;
}

CMitsUCodeStream::EnumRead CMitsUCodeStream::ReadRecord()
{
    // Set to 0 first, so that after a failed read no old record can match in IsRecord or be
    // decoded.
    m_nRecordLen = 0;
    // Taken before the checks, so it names the start of the record that failed, not a place inside
    // it.
    m_nErrorOffset = m_nPos;
    if (!m_bOpen || m_nPos >= m_strData.size())
        return READ_END_OF_FILE;
    const auto* bytes = reinterpret_cast<const uint8_t*>(m_strData.data()) + m_nPos;
    const size_t length = bytes[0];
    // The order matters: the closing byte may be looked at only once the length is known to fit in
    // the remaining data. The subtraction cannot wrap because the position is below the size here.
    if (length < k_nMinRecord || length > k_nRecordBuffer || length > m_strData.size() - m_nPos ||
        bytes[length - 1] != length)
        return READ_DAMAGED;
    std::memcpy(m_arrRecord.data(), bytes, length);
    m_nRecordLen = length;
    m_nPos += length;
    return READ_OK;
}

bool CMitsUCodeStream::IsRecord(const uint8_t* bytes, size_t count) const
{
    // The length is compared first because the buffer may still hold bytes of a longer, earlier
    // record behind the current one.
    return m_nRecordLen == count && std::memcmp(m_arrRecord.data(), bytes, count) == 0;
}

bool CMitsUCodeStream::IsEnd() const { return IsRecord(k_arrEnd, sizeof k_arrEnd); }
bool CMitsUCodeStream::IsSret() const { return IsRecord(k_arrSret, sizeof k_arrSret); }
bool CMitsUCodeStream::IsIret() const { return IsRecord(k_arrIret, sizeof k_arrIret); }

// The operand count set here decides how many operands DecodeOperands reads. An unknown code gets
// 0, so whatever record follows it is read as the next instruction.
void CMitsUCodeStream::DecodeMnemonic(structCommand& command)
{
    m_pInstruction = nullptr;
    // Guards the unsigned subtraction against wrapping when no record is loaded.
    const size_t payload = m_nRecordLen >= k_nMinRecord ? m_nRecordLen - k_nMinRecord : 0;
    if (m_nRecordLen >= k_nMinRecord && payload <= 4)
        m_pInstruction = g_fFindMitsInstruction(m_arrRecord.data() + 1, payload);
    command.nOperandNum = 0;
    if (m_pInstruction) {
        command.strName = m_pInstruction->strName;
        command.nOperandNum = m_pInstruction->nOperands;
    } else if (m_nRecordLen == 3 || m_nRecordLen == 4) {
        command.strName = "MITSU Unkown";
    } else if (m_nRecordLen == 5) {
        // The two names differ only in the number of spaces after "MITSU".
        command.strName = m_arrRecord[1] == 0x5A ? "MITSU Unkown" : "MITSU  Unkown";
    } else if (m_nRecordLen == 6) {
        command.strName = "MITSU  Unkown";
    } else {
        command.strName = "MITSU SU";
    }
    command.strDefName = command.strName;
}

// Reads a little-endian number: the bytes 0x40 0x1F give 0x1F40, which is 8000. If the record is
// too short, the value is 0 and the result false.
bool CMitsUCodeStream::Value(size_t count, uint32_t& value) const
{
    value = 0;
    // The value lies between the device code and the trailing length byte.
    if (m_nRecordLen < count + 3)
        return false;
    for (size_t i = 0; i < count; ++i)
        value |= static_cast<uint32_t>(m_arrRecord[2 + i]) << (8 * i);
    return true;
}

// The record length selects the width of the value and the device code selects its text. Failure
// is not reported as an error but returned as the unknown-operand text.
std::string CMitsUCodeStream::DecodeOneOperand(structCommand& command) const
{
    if (m_nRecordLen < 3)
        return k_strUnknownOperand;
    const uint8_t device = m_arrRecord[1];
    if (device == DEV_STRING) {
        // Three bytes are not text: the two length bytes and the device code.
        std::string bytes(reinterpret_cast<const char*>(m_arrRecord.data()) + 2, m_nRecordLen - 3);
        bool ascii = true;
        // The unsigned type is needed: as signed values, bytes from 0x80 up would be negative and
        // be refused as control characters.
        for (unsigned char c : bytes) {
            // A line break or a quotation mark would end the operand or the line.
            if (c < 0x20 || c == '"' || c == 0x7F)
                return k_strUnknownOperand;
            if (c >= 0x80)
                ascii = false;
        }
        if (!ascii) {
            auto text = platform::g_fGbkToUtf8(bytes);
            if (!text)
                return k_strUnknownOperand;
            bytes = *text;
        }
        return "\"" + bytes + "\"";
    }
    uint32_t v = 0;
    switch (m_nRecordLen) {
    case 4:
        Value(1, v);
        switch (device) {
        case DEV_M: return ElementText("M", v, false);
        case DEV_S: return ElementText("S", v, false);
        case DEV_X: return ElementText("X", v, true);
        case DEV_Y: return ElementText("Y", v, true);
        case DEV_D: return ElementText("D", v, false);
        case DEV_R: return ElementText("R", v, false);
        case DEV_T: return ElementText("T", v, false);
        case DEV_C: return ElementText("C", v, false);
        case DEV_Z: command.nLine = static_cast<int>(v); return ElementText("Z", v, false);
        // The text is the bare number; ConvertCommand puts "SBR_" before it for calls, so label 5
        // becomes "SBR_5".
        case DEV_LABEL: command.nLine = static_cast<int>(v); return std::to_string(v);
        case DEV_NUMBER:
        case DEV_K:
        case DEV_K2:
        case DEV_K3:
        case DEV_K4: return std::to_string(v);
        default: return k_strUnknownOperand;
        }
    case 5:
        Value(2, v);
        switch (device) {
        // Special elements are renumbered from 0: M8013 becomes "SM13", while M7999 keeps its
        // name. A one-byte number ends at 255 and never needs this.
        case DEV_M: return v < k_nSpecialBase ? ElementText("M", v, false) : ElementText("SM", v - k_nSpecialBase, false);
        case DEV_S: return ElementText("S", v, false);
        case DEV_D: return v < k_nSpecialBase ? ElementText("D", v, false) : ElementText("SD", v - k_nSpecialBase, false);
        case DEV_R: return ElementText("R", v, false);
        case DEV_T: return ElementText("T", v, false);
        case DEV_K:
        case DEV_K2:
        // Two-byte constants are signed, so 0xFFFF becomes "-1"; the one-byte and three-byte forms
        // are unsigned.
        case DEV_K3: return std::to_string(static_cast<int16_t>(v));
        default: return k_strUnknownOperand;
        }
    case 6:
        Value(3, v);
        return device == DEV_K2 ? std::to_string(v) : k_strUnknownOperand;
    case 7:
        Value(4, v);
        if (device == DEV_K2)
            return std::to_string(static_cast<int32_t>(v));
        if (device == DEV_REAL) {
            float real = 0;
            // Reinterprets the four bytes as a float; a cast would convert the integer's value
            // instead.
            std::memcpy(&real, &v, sizeof real);
            // An infinity or not-a-number has no IL text: it stays visible as unknown.
            return std::isfinite(real) ? g_fRealConstantText(real) : k_strUnknownOperand;
        }
        return k_strUnknownOperand;
    default: return k_strUnknownOperand;
    }
}

// Works on the device record read after the prefix, so the prefix code and its value come in as
// arguments. With M100 and digits 4 the result is "K4M100"; with D10, index V 2 gives "D10V2" and
// bit 3 gives "D10.3".
std::string CMitsUCodeStream::ApplyPrefix(uint8_t prefix, unsigned value) const
{
    const std::string number = std::to_string(value);
    // The device the prefix applies to; C always carries a one-byte number,
    // the others one byte in a record of length 4 and 16 bits otherwise.
    std::string device;
    bool isBitDevice = false; // X, Y, M, S
    bool isWordDevice = false; // D, T, C
    if (m_nRecordLen >= 4) {
        const uint8_t code = m_arrRecord[1];
        uint32_t v = 0;
        if (code == DEV_C)
            Value(1, v);
        else if (!Value(m_nRecordLen == 4 ? 1 : 2, v))
            v = 0;
        switch (code) {
        case DEV_X: device = ElementText("X", v, true); isBitDevice = true; break;
        case DEV_Y: device = ElementText("Y", v, true); isBitDevice = true; break;
        case DEV_M: device = ElementText("M", v, false); isBitDevice = true; break;
        case DEV_S: device = ElementText("S", v, false); isBitDevice = true; break;
        case DEV_D: device = ElementText("D", v, false); isWordDevice = true; break;
        case DEV_T: device = ElementText("T", v, false); isWordDevice = true; break;
        case DEV_C: device = ElementText("C", v, false); isWordDevice = true; break;
        default: break;
        }
    }
    switch (prefix) {
    case PREFIX_INDEX_Z: return isBitDevice || isWordDevice ? device + "Z" + number : k_strUnknownOperand;
    case PREFIX_INDEX_V: return isBitDevice || isWordDevice ? device + "V" + number : "V" + number;
    case PREFIX_DIGITS: return isBitDevice ? "K" + number + device : "K" + number;
    case PREFIX_BIT: return isWordDevice ? device + "." + number : "." + number;
    default: return k_strUnknownOperand;
    }
}

// On a failed read the operands decoded so far stay in the command, and the caller has to delete
// it.
CMitsUCodeStream::EnumRead CMitsUCodeStream::DecodeOperands(structCommand& command)
{
    for (unsigned i = 0; i < command.nOperandNum; ++i) {
        EnumRead read = ReadRecord();
        if (read != READ_OK)
            return read;
        std::string text;
        if (m_nRecordLen == 4 && IsPrefix(m_arrRecord[1])) {
            const uint8_t prefix = m_arrRecord[1];
            const unsigned value = m_arrRecord[2];
            read = ReadRecord();
            if (read != READ_OK)
                return read;
            text = ApplyPrefix(prefix, value);
        } else {
            text = DecodeOneOperand(command);
        }
        auto* operand = new structOperand;
        operand->strText = std::move(text);
        // A new map position holds null, for which delete does nothing; an operand already there
        // is freed before it is replaced.
        delete command.mapOperand[i];
        command.mapOperand[i] = operand;
    }
    return READ_OK;
}

void CMitsUCodeStream::AppendEU(std::list<structCommand*>& commands) { commands.push_back(NewEdge("EU")); }
void CMitsUCodeStream::AppendED(std::list<structCommand*>& commands) { commands.push_back(NewEdge("ED")); }

// Takes over the command and puts it into the list, with its edge command beside it where the
// table asks for one.
void CMitsUCodeStream::ConvertCommand(std::list<structCommand*>& commands, structCommand* command)
{
    if (!command)
        return;
    const structMitsInstruction* entry = m_pInstruction;
    // Cleared so that the entry cannot be applied to a later command that was not decoded.
    m_pInstruction = nullptr;
    if (!entry) {
        commands.push_back(command);
        return;
    }
    if (!entry->strResult.empty()) {
        command->strName = entry->strResult;
        command->strDefName = entry->strResult;
    }
    if (entry->nOperandRule == MITS_DROP_SECOND && command->mapOperand.count(1)) {
        // Closes the gap left by position 1: of operands 0, 1 and 2, the last moves to 1. The
        // operand count must follow the map.
        std::map<unsigned, structOperand*> kept;
        for (auto& [position, operand] : command->mapOperand) {
            if (position == 1)
                delete operand;
            else
                kept[position > 1 ? position - 1 : position] = operand;
        }
        command->mapOperand = std::move(kept);
        command->nOperandNum = static_cast<unsigned>(command->mapOperand.size());
    } else if (entry->nOperandRule == MITS_SBR_PREFIX && command->mapOperand.count(0) && command->mapOperand[0]) {
        command->mapOperand[0]->strText = "SBR_" + command->mapOperand[0]->strText;
    }
    if (entry->nEdge == MITS_EU_BEFORE)
        AppendEU(commands);
    else if (entry->nEdge == MITS_ED_BEFORE)
        AppendED(commands);
    commands.push_back(command);
    if (entry->nEdge == MITS_EU_AFTER)
        AppendEU(commands);
    else if (entry->nEdge == MITS_ED_AFTER)
        AppendED(commands);
}
