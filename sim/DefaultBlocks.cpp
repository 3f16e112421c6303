/*
 * Assembles the built-in blocks from big-endian 16-bit words and wraps them with g_fMakeBlock. The
 * constructor makes the data, POU and variable blocks, which are the same for every model; Select
 * makes the program, system and data-source blocks for a model code, and Block finds a finished
 * one by number. Until Select has seen a code it knows, those three are empty strings.
 */
#include "sim/DefaultBlocks.h"

#include "sim/FlashBlock.h"

#include "defs/InstructionTable.h"

#include <vector>

namespace sim {

namespace {

std::string Carried(bool zero)
{
    // Sixteen bytes passed as the last argument of g_fMakeBlock: all zero, or counting from 0 to
    // 15.
    std::string bytes(16, '\0');
    if (!zero)
        for (int i = 0; i < 16; ++i)
            bytes[i] = static_cast<char>(i);
    return bytes;
}

void Word(std::string& out, uint16_t v)
{
    // High byte first: 200 becomes 0x00 0xC8.
    out.push_back(static_cast<char>(v >> 8));
    out.push_back(static_cast<char>(v));
}

void Words(std::string& out, std::initializer_list<uint16_t> words)
{
    for (uint16_t w : words)
        Word(out, w);
}

void Zeros(std::string& out, int words)
{
    out.append(static_cast<size_t>(words) * 2, '\0');
}

std::string EmptyProgram(uint16_t layout)
{
    std::string payload;
    // Layout 2 has a zero word ahead of FEND and END, so its payload is 6 bytes instead of 4.
    if (layout == 2)
        Word(payload, 0);
    Words(payload, {inst::Opcode::FEND, inst::Opcode::END});
    return g_fMakeBlock(0, layout, payload, Carried(false));
}

} // namespace

std::string CDefaultBlocks::SystemBlock(char layout)
{
    std::string r;
    Word(r, 1); Zeros(r, 20);                 // retained ranges
    Words(r, {2, 1}); Zeros(r, 8);            // output mode 1, pattern all off
    Words(r, {3, 200});
    Words(r, {4, 0});
    Words(r, {5, static_cast<uint16_t>(layout == 'A' ? 20 : 10)});
    Words(r, {6, 0, 0});
    Words(r, {7, 0});
    Words(r, {8, 0});
    Word(r, 9); Zeros(r, 8);
    Word(r, 10); Zeros(r, 8);
    // Layout B stops after record 10 with 62 words, 124 bytes. Layout A adds 30 words and reaches
    // 184 bytes; C adds record 15 as well and reaches 188.
    if (layout == 'A' || layout == 'C') {
        Words(r, {11, 0});
        Words(r, {12, 4, 0, 0});
        Words(r, {13, 40}); Zeros(r, 20);
        Words(r, {14, 0});
    }
    if (layout == 'C')
        Words(r, {15, 0});
    return g_fMakeBlock(1, 1, r, Carried(layout == 'C'));
}

std::string CDefaultBlocks::System(char layout) const
{
    if (m_strSystemRecords.empty())
        return SystemBlock(layout);
    // Own records replace the payload only; the layout still decides the carried bytes.
    return g_fMakeBlock(1, 1, m_strSystemRecords, Carried(layout == 'C'));
}

CDefaultBlocks::CDefaultBlocks()
{
    m_strData = g_fMakeBlock(2, 1, {}, Carried(false));
    m_strPou = g_fMakeBlock(3, 2, {}, Carried(false));
    m_strVariables = g_fMakeBlock(4, 1, {}, Carried(false));
}

void CDefaultBlocks::Select(uint16_t modelCode)
{
    switch (modelCode) {
    case 10:
    case 110:
        m_strProgram = EmptyProgram(2);
        m_strSystem = System('A');
        m_strDataSource.clear();
        break;
    case 20:
        m_strProgram = EmptyProgram(1);
        m_strSystem = System('B');
        m_strDataSource = g_fMakeBlock(5, 1, {}, Carried(false));
        break;
    case 201:
        m_strProgram = EmptyProgram(2);
        m_strSystem = System('C');
        m_strDataSource = g_fMakeBlock(5, 1, {}, Carried(false));
        break;
    default:
        break;
    }
}

const std::string& CDefaultBlocks::Block(uint16_t number) const
{
    // These numbers differ from the first argument given to g_fMakeBlock: the data block is made
    // with 2 but found under 8, and the variable table is made with 4 but found under 16. The
    // result refers to a member, so a later Select can change its contents.
    switch (number) {
    case 1: return m_strProgram;
    case 2: return m_strSystem;
    case 8: return m_strData;
    case 4: return m_strPou;
    case 16: return m_strVariables;
    case 31: return m_strDataSource;
    default: return m_strNone;
    }
}

} // namespace sim
