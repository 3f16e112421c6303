#pragma once
// CMitsUCodeStream: the reader of a foreign program file (".wpg"). The file
// is a 24-byte head (CPLCFile, kind 7) followed by records. Every record is
// framed by its length: byte 0 is the record length L (counting both length
// bytes), bytes 1 to L-2 are the payload, byte L-1 repeats L. One instruction
// is an instruction record followed by its operand records; the program ends
// with the record END (03 34 03).
//
// The file is outside input. Every record is checked before it is used: a
// length below 2, a record longer than the 128-byte record buffer, a record
// that runs past the end of the file and a trailing byte that does not repeat
// the length end the reading as a damaged file; the end of the file before
// END is reported as such, never read past. The reader decodes instructions
// and operands through the foreign code table (MitsCodeTable.h) and rewrites
// them into this system's IL commands.

#include "compiler/MitsCodeTable.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <list>
#include <string>

struct structCommand;
struct structOperand;

class CMitsUCodeStream {
public:
    enum EnumRead {
        READ_OK = 0,
        READ_END_OF_FILE, // no record left: the file ends before END
        READ_DAMAGED,     // a record that cannot be one (GetErrorOffset tells where)
    };

    static constexpr size_t k_nRecordBuffer = 128; // the longest record read
    static constexpr size_t k_nMinRecord = 2;      // the two length bytes
    // A foreign program is small; a larger file is not one.
    static constexpr size_t k_nMaxFileSize = 1u << 20;

    CMitsUCodeStream() = default;
    CMitsUCodeStream(const CMitsUCodeStream&) = delete;
    CMitsUCodeStream& operator=(const CMitsUCodeStream&) = delete;

    // Reads the file (read only). False when it cannot be read; a file larger
    // than k_nMaxFileSize opens empty, so its head is refused.
    bool Open(const std::string& path);
    // Reads from the given bytes instead of a file.
    void SetData(std::string bytes);
    // Forgets the file; 1.
    int Close();
    bool IsOpen() const { return m_bOpen; }

    // Checks the file head (kind 7, head byte 2) and places the reader at the
    // first record; false when the head is refused.
    bool ReadHead();

    // Reads the next record into the record buffer. On anything but READ_OK
    // the buffer is empty (it never keeps the previous record).
    EnumRead ReadRecord();
    // The current record: its length and its bytes (length byte first).
    size_t GetRecordLength() const { return m_nRecordLen; }
    uint8_t GetRecordByte(size_t i) const { return i < m_nRecordLen ? m_arrRecord[i] : 0; }
    // Byte offset in the file of the record being read when reading failed.
    size_t GetErrorOffset() const { return m_nErrorOffset; }

    // The current record is END, SRET or IRET, byte for byte.
    bool IsEnd() const;
    bool IsSret() const;
    bool IsIret() const;

    // Sets strName and nOperandNum from the current record.
    void DecodeMnemonic(structCommand& command);
    // Reads and decodes the command's nOperandNum operand records (a prefix
    // record and the device it applies to make one operand).
    EnumRead DecodeOperands(structCommand& command);
    // Appends the command (taking it) to the list, rewritten as the table
    // says for the instruction DecodeMnemonic found; may add an EU or ED
    // command before or after it.
    void ConvertCommand(std::list<structCommand*>& commands, structCommand* command);
    static void AppendEU(std::list<structCommand*>& commands);
    static void AppendED(std::list<structCommand*>& commands);

    // The operand text of the current record (no prefix handling).
    std::string DecodeOneOperand(structCommand& command) const;

private:
    bool IsRecord(const uint8_t* bytes, size_t count) const;
    // The text of a prefix record (code, value) applied to the current record.
    std::string ApplyPrefix(uint8_t prefix, unsigned value) const;
    // The payload value of the current record: count bytes from byte 2,
    // least significant first; false when the record is too short.
    bool Value(size_t count, uint32_t& value) const;

    std::string m_strData;
    size_t m_nPos = 0;
    bool m_bOpen = false;
    std::array<uint8_t, k_nRecordBuffer> m_arrRecord{};
    size_t m_nRecordLen = 0;
    size_t m_nErrorOffset = 0;
    // The table's entry of the instruction decoded last; null for a marker.
    const structMitsInstruction* m_pInstruction = nullptr;
};
