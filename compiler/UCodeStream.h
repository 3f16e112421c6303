#pragma once
// CUCodeStream: a file of 16-bit values in the target's byte order. The
// compiler writes the program's command records through it, the data-block
// writer its blocks, and the upload conversion reads them back.
//
// A written file is collected in memory and stored atomically on Close, so a
// failed compile never leaves half a file behind. Multi-byte values follow the
// data centre's byte-order flag: most significant byte first when it is set.
// A 32-bit value is two words, the high word first, in either order, so a
// little-endian image differs from a big-endian one only by the exchanged
// bytes of each word (string contents excepted).

#include "compiler/DBValue.h"

#include <cstdint>
#include <list>
#include <string>

class CDCenter;
struct structCommand;
struct structOperand;

// Facts of the record layout that the writer and the decoder share.
namespace ucode {
constexpr unsigned k_nMask32Bit = 0x38;    // DWORD, DINT, REAL: a 32-bit operand
constexpr unsigned k_nMask16Bit = 0x07;    // BOOL, WORD, INT: a 16-bit constant
constexpr uint32_t k_nKindDBit = 0x0900;   // a D register bit: the bit number follows
constexpr unsigned k_nStringClass = 0x82;  // a string constant: its bytes follow
constexpr unsigned k_nFClass = 24;         // element "F" bit address
constexpr unsigned k_nHClass = 25;         // element "H" bit address
constexpr unsigned k_nClassMLong = 6;      // M outside every phase: the long form
constexpr unsigned k_nClassSLong = 7;      // S: the long form
constexpr unsigned k_nClassSMHigh = 0x0E;  // SM 256-511 in the short form
constexpr unsigned k_nClassCTLong = 0x0F;  // C or T above 255: the long form
constexpr unsigned k_nSubClassC = 1;
constexpr unsigned k_nSubClassT = 2;
constexpr unsigned k_nFirstWordOpcode = 0xA0; // first byte of a two-byte opcode
} // namespace ucode

class CUCodeStream {
public:
    enum EnumOpenMode { MODE_READ = 0, MODE_WRITE = 1 };

    explicit CUCodeStream(CDCenter* dataCenter);
    // A stream with an explicit byte order (no data centre).
    explicit CUCodeStream(bool bigEndian);
    ~CUCodeStream();
    CUCodeStream(const CUCodeStream&) = delete;
    CUCodeStream& operator=(const CUCodeStream&) = delete;

    // MODE_READ loads the whole file (bytes left = its size); MODE_WRITE starts empty.
    bool Open(const std::string& path, EnumOpenMode mode);
    // Stores a written file (atomically); 1, or 0 when the store failed.
    int Close();
    bool IsBigEndian() const { return m_bBigEndian; }

    // Writing.
    int WriteCommand(structCommand* command);
    void WriteEndMark();
    // n = 1, 2 or 4 bytes of value in the target order; counts nothing.
    void WriteBytes(uint32_t value, int n);
    void WriteWord(uint16_t value) { WriteBytes(value, 2); ++m_nWordCount; }
    // Raw bytes, written as they stand.
    void WriteRaw(const std::string& bytes) { m_strData += bytes; }
    int GetWordCount() const { return m_nWordCount; }
    // What has been written (and is stored on Close).
    const std::string& GetData() const { return m_strData; }

    // Reading.
    // Reads n bytes in the target order; false (value 0) when fewer are left.
    bool ReadBytes(uint32_t& value, int n);
    bool ReadWord(uint16_t& value);
    // n bytes as they stand (string contents); false when fewer are left.
    bool ReadRaw(std::string& bytes, size_t n);
    void SetByteCount(int n) { m_nBytesLeft = n; }
    int GetBytesLeft() const { return m_nBytesLeft; }
    // Reads from the given bytes instead of a file; bytes left = their size.
    void SetData(const std::string& bytes);

    // Data-block layouts: 0x100 address/value pairs, 0x200 bitmap and values.
    int WriteRecordBlock(const std::list<structDBValue*>& values);
    int WriteBitmapBlock(const std::list<structDBValue*>& values, unsigned dCount, unsigned rCount);
    bool ReadRecordBlock(std::list<structDBValue>& values);
    bool ReadBitmapBlock(std::list<structDBValue>& values, unsigned dCount, unsigned rCount);

private:
    void WriteKindWordAndOperand(structOperand* operand);
    void WriteOperand(const structOperand* operand, unsigned sizeMask);
    void WriteLong(uint32_t value); // two words, high word first
    void WriteCall(structCommand* command);
    void WriteStringOperand(structOperand* operand);

    CDCenter* m_pDCenter = nullptr;
    bool m_bBigEndian = false;
    int m_nWordCount = 0;
    int m_nBytesLeft = 0;
    std::string m_strPath;
    EnumOpenMode m_nMode = MODE_READ;
    bool m_bOpen = false;
    std::string m_strData;
    size_t m_nReadPos = 0;
};
