#include "compiler/UCodeStream.h"

#include "defs/InstructionTable.h"
#include "defs/InstructionTypes.h"
#include "model/DCenter.h"
#include "platform/AtomicFile.h"
#include "platform/TextCodec.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

using ucode::k_nKindDBit;
using ucode::k_nMask16Bit;
using ucode::k_nMask32Bit;
constexpr unsigned k_nStringCode = ucode::k_nStringClass;

// The operand word: the element number, or number and bit of an F or H bit.
uint16_t OperandWord(const structOperand* operand)
{
    if (operand->strElement == "F")
        return static_cast<uint16_t>(((operand->nNumber & 0xFF) << 8) + static_cast<unsigned>(operand->nBitF));
    if (operand->strElement == "H")
        return static_cast<uint16_t>(((operand->nNumber & 0xFF) << 8) + static_cast<unsigned>(operand->nBitH));
    return static_cast<uint16_t>(operand->nNumber & 0xFFFF);
}

const structOperand* OperandAt(const structCommand* command, unsigned position)
{
    auto it = command->mapOperand.find(position);
    return it == command->mapOperand.end() ? nullptr : it->second;
}

} // namespace

CUCodeStream::CUCodeStream(CDCenter* dataCenter)
    : m_pDCenter(dataCenter), m_bBigEndian(dataCenter && dataCenter->m_nByteOrder != 0)
{
}

CUCodeStream::CUCodeStream(bool bigEndian) : m_bBigEndian(bigEndian) {}

CUCodeStream::~CUCodeStream() = default;

bool CUCodeStream::Open(const std::string& path, EnumOpenMode mode)
{
    m_strPath = path;
    m_nMode = mode;
    m_strData.clear();
    m_nReadPos = 0;
    m_nBytesLeft = 0;
    m_bOpen = false;
    if (mode == MODE_READ) {
        if (!platform::g_fReadWholeFile(path, m_strData))
            return false;
        m_nBytesLeft = static_cast<int>(m_strData.size());
    }
    m_bOpen = true;
    return true;
}

int CUCodeStream::Close()
{
    if (!m_bOpen)
        return 1;
    m_bOpen = false;
    if (m_nMode == MODE_WRITE && !m_strPath.empty())
        return platform::g_fWriteFileAtomic(m_strPath, m_strData) ? 1 : 0;
    return 1;
}

void CUCodeStream::SetData(const std::string& bytes)
{
    m_strData = bytes;
    m_nReadPos = 0;
    m_nBytesLeft = static_cast<int>(bytes.size());
    m_nMode = MODE_READ;
}

void CUCodeStream::WriteBytes(uint32_t value, int n)
{
    for (int i = 0; i < n; ++i) {
        const int shift = m_bBigEndian ? 8 * (n - 1 - i) : 8 * i;
        m_strData.push_back(static_cast<char>((value >> shift) & 0xFF));
    }
}

bool CUCodeStream::ReadBytes(uint32_t& value, int n)
{
    value = 0;
    if (n <= 0 || m_nBytesLeft < n || m_nReadPos + static_cast<size_t>(n) > m_strData.size())
        return false;
    for (int i = 0; i < n; ++i) {
        const uint32_t byte = static_cast<uint8_t>(m_strData[m_nReadPos++]);
        const int shift = m_bBigEndian ? 8 * (n - 1 - i) : 8 * i;
        value |= byte << shift;
    }
    m_nBytesLeft -= n;
    return true;
}

bool CUCodeStream::ReadRaw(std::string& bytes, size_t n)
{
    bytes.clear();
    if (static_cast<size_t>(m_nBytesLeft) < n || m_nReadPos + n > m_strData.size())
        return false;
    bytes = m_strData.substr(m_nReadPos, n);
    m_nReadPos += n;
    m_nBytesLeft -= static_cast<int>(n);
    return true;
}

bool CUCodeStream::ReadWord(uint16_t& value)
{
    uint32_t v = 0;
    const bool ok = ReadBytes(v, 2);
    value = static_cast<uint16_t>(v);
    return ok;
}

void CUCodeStream::WriteLong(uint32_t value)
{
    WriteWord(static_cast<uint16_t>(value >> 16));
    WriteWord(static_cast<uint16_t>(value & 0xFFFF));
}

void CUCodeStream::WriteOperand(const structOperand* operand, unsigned sizeMask)
{
    if (!operand->strElement.empty()) {
        WriteWord(OperandWord(operand));
        if (sizeMask & k_nMask32Bit)
            WriteWord(0);
        if ((operand->nCastInfo & 0xFFFF) == k_nKindDBit)
            WriteWord(static_cast<uint16_t>(operand->nBitD));
        return;
    }
    if (sizeMask & k_nMask16Bit)
        WriteWord(static_cast<uint16_t>(operand->nValue & 0xFFFF));
    else
        WriteLong(operand->nValue);
}

void CUCodeStream::WriteKindWordAndOperand(structOperand* operand)
{
    WriteWord(static_cast<uint16_t>(operand->nCastInfo & 0xFFFF));
    WriteOperand(operand, operand->nDataType);
}

void CUCodeStream::WriteStringOperand(structOperand* operand)
{
    std::string text = operand->strText;
    if (!text.empty() && text.front() == '"')
        text.erase(0, 1);
    if (!text.empty() && text.back() == '"')
        text.pop_back();
    // The PLC counts string bytes in its own code page.
    text = platform::g_fUtf8ToGbk(text).value_or(text);
    uint32_t kind = operand->nCastInfo & 0xFFFF;
    if (kind & 1) {
        ++kind;
        operand->nCastInfo = (operand->nCastInfo & ~0xFFFFu) | kind;
    }
    const size_t length = kind & 0xFF;
    text.resize(length, '\0');
    WriteWord(static_cast<uint16_t>(kind));
    WriteRaw(text);
    m_nWordCount += static_cast<int>(length / 2);
}

void CUCodeStream::WriteCall(structCommand* command)
{
    const structOperand* target = OperandAt(command, 0);
    if (!target)
        return;
    WriteWord(static_cast<uint16_t>(command->nCode));
    WriteWord(static_cast<uint16_t>(target->nValue & 0xFFFF));
    WriteWord(static_cast<uint16_t>(target->nKn));
    WriteWord(static_cast<uint16_t>(target->nIoType));
    WriteWord(static_cast<uint16_t>(target->nIndex));
    // Inputs, then in-outs, then outputs, each in line order. The size of a
    // parameter follows the type the subroutine declares for it.
    for (int kind : {0, 2, 1}) {
        for (unsigned i = 1; i < command->nOperandNum; ++i) {
            auto it = command->mapOperand.find(i);
            if (it == command->mapOperand.end() || !it->second || it->second->nIoType != kind)
                continue;
            structOperand* parameter = it->second;
            WriteWord(static_cast<uint16_t>(parameter->nValueType & 0xFFFF));
            WriteWord(static_cast<uint16_t>(parameter->nCastInfo & 0xFFFF));
            WriteOperand(parameter, parameter->nValueType);
        }
    }
}

int CUCodeStream::WriteCommand(structCommand* command)
{
    if (!command)
        return 0;
    const structOperand* first = OperandAt(command, 0);
    switch (command->nInsType) {
    case 1:
    case 11: {
        if (!first)
            return 0;
        const std::string letters = platform::g_fAsciiUpper(first->strElement);
        const bool shortForm = command->nInsType == 1 || letters == "SM";
        if (shortForm) {
            // Opcode byte and address byte, the opcode in the word's high half.
            unsigned opcode = command->nCode & 0xFF;
            unsigned address = first->nNumber;
            if (command->nInsType == 11 && address > 255) {
                // SM 256-511 have a class of their own.
                opcode = (opcode & 0xF0) | ucode::k_nClassSMHigh;
                address -= 256;
            }
            WriteWord(static_cast<uint16_t>((opcode << 8) | (address & 0xFF)));
        } else {
            // Operation and class, then the sub-class (0 M and S, 1 C, 2 T).
            const unsigned code = command->nCode & 0xFFFF;
            WriteWord(static_cast<uint16_t>(((code & 0xFF) << 8) | (code >> 8)));
            WriteWord(OperandWord(first));
        }
        return 0;
    }
    case 8:
        WriteWord(static_cast<uint16_t>(command->nCode));
        return 0;
    case 5:
    case 6:
    case 7:
        if (!first)
            return 0;
        WriteWord(static_cast<uint16_t>(command->nCode));
        WriteWord(static_cast<uint16_t>(first->nValue & 0xFFFF));
        return 0;
    case 2:
    case 4:
    case 9:
        WriteWord(static_cast<uint16_t>(command->nCode));
        for (unsigned i = 0; i < command->nOperandNum; ++i) {
            auto it = command->mapOperand.find(i);
            if (it == command->mapOperand.end() || !it->second)
                continue;
            structOperand* operand = it->second;
            if (command->nInsType == 9 && ((operand->nCastInfo >> 8) & 0xFF) == k_nStringCode)
                WriteStringOperand(operand);
            else
                // The bit number of a register bit follows in every kind:
                // without it the PLC (and the decoder) would take the next
                // word for it.
                WriteKindWordAndOperand(operand);
        }
        if (command->nInsType == 4)
            WriteWord(static_cast<uint16_t>(command->nLine));
        return 0;
    case 3:
        if (command->nCode == inst::Opcode::CALL)
            WriteCall(command);
        return 0;
    default:
        return 0;
    }
}

void CUCodeStream::WriteEndMark()
{
    WriteWord(inst::Opcode::END);
}

namespace {

unsigned RegistersOf(const structDBValue* value)
{
    if (value->nType == 2 || value->nType == 4)
        return 1;
    if (value->nType == 8 || value->nType == 16 || value->nType == 32)
        return 2;
    return 0;
}

} // namespace

int CUCodeStream::WriteRecordBlock(const std::list<structDBValue*>& values)
{
    for (const structDBValue* value : values) {
        const unsigned registers = RegistersOf(value);
        if (registers == 1) {
            WriteWord(static_cast<uint16_t>(value->nAddress));
            WriteWord(static_cast<uint16_t>(value->nValue));
        } else if (registers == 2) {
            WriteWord(static_cast<uint16_t>(value->nAddress));
            WriteWord(static_cast<uint16_t>(value->nValue >> 16));
            WriteWord(static_cast<uint16_t>(value->nAddress + 1));
            WriteWord(static_cast<uint16_t>(value->nValue & 0xFFFF));
        }
    }
    return 1;
}

int CUCodeStream::WriteBitmapBlock(const std::list<structDBValue*>& values, unsigned dCount, unsigned rCount)
{
    // One bit per register, rounded up to whole words so that every register
    // of either area has its bit.
    std::vector<uint16_t> bitmap((static_cast<size_t>(dCount) + rCount + 15) / 16, 0);
    std::vector<const structDBValue*> sorted;
    for (const structDBValue* value : values)
        if (RegistersOf(value))
            sorted.push_back(value);
    // D before R, ascending addresses; among equal addresses the later value first.
    std::stable_sort(sorted.begin(), sorted.end(), [](const structDBValue* a, const structDBValue* b) {
        if (a->nArea != b->nArea)
            return a->nArea < b->nArea;
        return a->nAddress < b->nAddress;
    });
    for (size_t i = 0; i + 1 < sorted.size(); ++i) {
        size_t j = i;
        while (j + 1 < sorted.size() && sorted[j + 1]->nArea == sorted[i]->nArea &&
               sorted[j + 1]->nAddress == sorted[i]->nAddress)
            ++j;
        std::reverse(sorted.begin() + static_cast<long>(i), sorted.begin() + static_cast<long>(j) + 1);
        i = j;
    }
    for (const structDBValue* value : sorted) {
        const size_t base = value->nArea == 1 ? dCount + value->nAddress : value->nAddress;
        for (unsigned r = 0; r < RegistersOf(value); ++r) {
            const size_t index = base + r;
            if (index / 16 < bitmap.size())
                bitmap[index / 16] = static_cast<uint16_t>(bitmap[index / 16] | (1u << (index % 16)));
        }
    }
    for (uint16_t word : bitmap)
        WriteWord(word);
    for (const structDBValue* value : sorted) {
        if (RegistersOf(value) == 1) {
            WriteWord(static_cast<uint16_t>(value->nValue));
        } else {
            WriteWord(static_cast<uint16_t>(value->nValue >> 16));
            WriteWord(static_cast<uint16_t>(value->nValue & 0xFFFF));
        }
    }
    return 1;
}

bool CUCodeStream::ReadRecordBlock(std::list<structDBValue>& values)
{
    if (m_nBytesLeft == 0)
        return true;
    if (m_nBytesLeft < 4)
        return false;
    while (m_nBytesLeft >= 4) {
        uint16_t address = 0;
        uint16_t word = 0;
        if (!ReadWord(address) || !ReadWord(word))
            return false;
        structDBValue value;
        value.nAddress = address;
        value.nValue = word;
        values.push_back(value);
    }
    return m_nBytesLeft == 0;
}

bool CUCodeStream::ReadBitmapBlock(std::list<structDBValue>& values, unsigned dCount, unsigned rCount)
{
    if (m_nBytesLeft == 0)
        return true;
    if (m_nBytesLeft < 4)
        return false;
    std::vector<uint16_t> bitmap((static_cast<size_t>(dCount) + rCount + 15) / 16, 0);
    for (uint16_t& word : bitmap)
        if (!ReadWord(word))
            return false;
    for (size_t w = 0; w < bitmap.size(); ++w) {
        for (unsigned bit = 0; bit < 16; ++bit) {
            if (!(bitmap[w] & (1u << bit)))
                continue;
            const size_t index = w * 16 + bit;
            uint16_t word = 0;
            if (!ReadWord(word))
                return false;
            structDBValue value;
            value.nValue = word;
            if (index >= dCount) {
                value.nArea = 1;
                value.nAddress = static_cast<unsigned>(index - dCount);
            } else {
                value.nAddress = static_cast<unsigned>(index);
            }
            values.push_back(value);
        }
    }
    return m_nBytesLeft == 0;
}
