#include "sim/InstructionLengths.h"

#include "sim/FlashBlock.h"

#include "defs/InstructionTable.h"

namespace sim {

namespace {

using namespace inst::Opcode;

// Further codes the program check knows that the instruction definition
// does not name.
constexpr uint16_t k_codeNoHandler = 0xF0B8;
constexpr uint16_t k_codeSkip18a = 0xF0BB;
constexpr uint16_t k_codeSkip18b = 0xF0BC;
constexpr uint16_t k_codeSkip20a = 0xF0E9;
constexpr uint16_t k_codeSkip20b = 0xF0EA;
constexpr uint16_t k_codeSkip10 = 0xF2D5;

// The length of a link instruction (Modbus, inverter and CAN links) from
// its definition: the code, one operand per defined operand (6 bytes for a
// 32-bit type, else 4) and the link number the compiler gives each.
// (The entry is looked for by value, not by pointer: a constant expression
// that compares pointers does not hold under the sanitizers' null checks.)
constexpr uint8_t LinkLength(uint16_t code)
{
    unsigned length = 2 + 2;
    for (const inst::structInstructionEntry& entry : inst::k_arrInstructions) {
        if (entry.nCode != code)
            continue;
        for (unsigned i = 0; i < entry.nOperandNum; ++i)
            length += (entry.arrDataType[i] & 0x38) ? 6 : 4;
        break;
    }
    return static_cast<uint8_t>(length);
}
static_assert(LinkLength(MODBUS) == 16 && LinkLength(VQFWD) == 12 && LinkLength(VQSTOP) == 16 &&
              LinkLength(VQWRT) == 20);

constexpr structInstructionLength k_arrLengths[] = {
    {CIRET, 2, false}, {EI, 2, false}, {DI, 2, false}, {WDT, 2, false}, {FEND, 2, false}, {RET, 2, false},
    {NEXT, 2, false}, {CSRET, 2, false}, {SRET, 2, false}, {IRET, 2, false}, {STOP, 2, false}, {CFEND, 2, false},

    {SBR, 4, false}, {INTR, 4, false}, {EU, 4, false}, {ED, 4, false},

    {LBL, 6, false}, {LDLM, 6, false}, {LDILM, 6, false}, {ANDLM, 6, false}, {ANILM, 6, false},
    {ORLM, 6, false}, {ORILM, 6, false}, {OUTLM, 6, false}, {SETLM, 6, false}, {RSTLM, 6, false},
    {STL, 6, false}, {RSTSA, 6, false}, {SETSA, 6, false}, {OUTSA, 6, false}, {RSTTA, 6, false},
    {RSTCA, 6, false}, {MC, 6, false}, {MCR, 6, false}, {CJ, 6, false}, {FOR, 6, false}, {SWAP, 6, false},
    {INC, 6, false}, {DEC, 6, false}, {REFF, 6, false}, {TRD, 6, false}, {TWR, 6, false}, {ALT, 6, false},

    {DINC, 8, false}, {DDEC, 8, false},

    {TON, 10, false}, {TOF, 10, false}, {TONR, 10, false}, {CTU, 10, false}, {CTR, 10, false},
    {MOV, 10, false}, {XCH, 10, false}, {LD0, 10, false}, {LD2, 10, false}, {LD1, 10, false},
    {LD12, 10, false}, {LD10, 10, false}, {LD20, 10, false}, {AND0, 10, false}, {AND2, 10, false},
    {AND1, 10, false}, {AND12, 10, false}, {AND10, 10, false}, {AND20, 10, false}, {OR0, 10, false},
    {OR2, 10, false}, {OR1, 10, false}, {OR12, 10, false}, {OR10, 10, false}, {OR20, 10, false},
    {SQT, 10, false}, {VABS, 10, false}, {NEG, 10, false}, {WINV, 10, false}, {BCD, 10, false},
    {BIN, 10, false}, {GRY, 10, false}, {GBIN, 10, false}, {SEG, 10, false}, {REF, 10, false},
    {DECO, 10, false}, {ENCO, 10, false}, {ZRST, 10, false}, {ZSET, 10, false}, {BLD, 10, false},
    {BLDI, 10, false}, {BAND, 10, false}, {BANI, 10, false}, {BOR, 10, false}, {BORI, 10, false},
    {BSET, 10, false}, {BRST, 10, false}, {BOUT, 10, false}, {VRRD, 10, false}, {BITS, 10, false},
    {k_codeNoHandler, 10, false}, {k_codeSkip10, 10, true},

    {FLT, 12, false}, {INT, 12, false}, {EROMWR, 12, false}, {ITD, 12, false}, {DTI, 12, false},
    {TMON, 12, false}, {DBITS, 12, false},

    {DCNT, 14, false}, {DMOV, 14, false}, {BMOV, 14, false}, {FMOV, 14, false}, {DXCH, 14, false},
    {PUSH, 14, false}, {LDD0, 14, false}, {LDD2, 14, false}, {LDD1, 14, false}, {LDD12, 14, false},
    {LDD10, 14, false}, {LDD20, 14, false}, {ANDD0, 14, false}, {ANDD2, 14, false}, {ANDD1, 14, false},
    {ANDD12, 14, false}, {ANDD10, 14, false}, {ANDD20, 14, false}, {ORD0, 14, false}, {ORD2, 14, false},
    {ORD1, 14, false}, {ORD12, 14, false}, {ORD10, 14, false}, {ORD20, 14, false}, {LDR0, 14, false},
    {LDR2, 14, false}, {LDR1, 14, false}, {LDR12, 14, false}, {LDR10, 14, false}, {LDR20, 14, false},
    {ANDR0, 14, false}, {ANDR2, 14, false}, {ANDR1, 14, false}, {ANDR12, 14, false}, {ANDR10, 14, false},
    {ANDR20, 14, false}, {ORR0, 14, false}, {ORR2, 14, false}, {ORR1, 14, false}, {ORR12, 14, false},
    {ORR10, 14, false}, {ORR20, 14, false}, {ADD, 14, false}, {SUB, 14, false}, {DIV, 14, false},
    {DSQT, 14, false}, {DVABS, 14, false}, {DNEG, 14, false}, {RSQT, 14, false}, {SIN, 14, false},
    {COS, 14, false}, {TAN, 14, false}, {LN, 14, false}, {EXP, 14, false}, {RNEG, 14, false},
    {RVABS, 14, false}, {WAND, 14, false}, {WOR, 14, false}, {WXOR, 14, false}, {DWINV, 14, false},
    {ROR, 14, false}, {ROL, 14, false}, {RCR, 14, false}, {RCL, 14, false}, {SHR, 14, false},
    {SHL, 14, false}, {DFLT, 14, false}, {DINT, 14, false}, {DBCD, 14, false}, {DBIN, 14, false},
    {DGRY, 14, false}, {DGBIN, 14, false}, {ITA, 14, false}, {ATI, 14, false}, {XMT, 14, false},
    {TADD, 14, false}, {TSUB, 14, false}, {FIFO, 14, false}, {LIFO, 14, false}, {PWM, 14, false},
    {SPD, 14, false}, {HCNT, 14, false}, {RMOV, 14, false}, {RCV, 14, false}, {DCMP0, 14, false},
    {DCMP2, 14, false}, {DCMP1, 14, false}, {DCMP12, 14, false}, {DCMP10, 14, false}, {DCMP20, 14, false},
    {TCMP0, 14, false}, {TCMP2, 14, false}, {TCMP1, 14, false}, {TCMP12, 14, false}, {TCMP10, 14, false},
    {TCMP20, 14, false}, {CCITT, 14, false}, {CRC16, 14, false}, {LRC, 14, false}, {PLS, 14, false},
    {k_codeCMP, 14, false},

    {MUL, 16, false}, {HOUR, 16, false}, {SUM, 16, false}, {ABS, 16, false}, {PLSV, 16, false},

    {DFMOV, 18, false}, {WSFL, 18, false}, {WSFR, 18, false}, {DROR, 18, false}, {DROL, 18, false},
    {DRCR, 18, false}, {DRCL, 18, false}, {DSHR, 18, false}, {DSHL, 18, false}, {SFTR, 18, false},
    {SFTL, 18, false}, {PID, 18, false}, {PLSY, 18, false}, {DSUM, 18, false}, {RSUM, 18, false},
    {DSZR, 18, false}, {k_codeLCNV, 18, false}, {k_codeLCMP, 18, false}, {k_codeRCMP, 18, false},
    {k_codeABSD, 18, false}, {k_codeSkip18a, 18, true}, {k_codeSkip18b, 18, true},

    {DADD, 20, false}, {DSUB, 20, false}, {DMUL, 20, false}, {DDIV, 20, false}, {RADD, 20, false},
    {RSUB, 20, false}, {RMUL, 20, false}, {RDIV, 20, false}, {POWER, 20, false}, {DWAND, 20, false},
    {DWOR, 20, false}, {DWXOR, 20, false}, {DHSCS, 20, false}, {DHSCR, 20, false}, {DHSCI, 20, false},
    {DHST, 20, false}, {DHSP, 20, false}, {PLSR, 20, false}, {k_codeSkip20a, 20, true},
    {k_codeSkip20b, 20, true},

    {ZRN, 22, false}, {DRVI, 22, false}, {DRVA, 22, false}, {k_codePR, 22, false}, {k_codeDABSD, 22, false},
    {LIN, 22, false}, {CW, 22, false}, {CCW, 22, false},
    {RAMP, 24, false}, {HACKLE, 24, false}, {TRIANGLE, 24, false}, {PLSB, 24, false},
    {DHSZ, 26, false},
    {MODRW, 28, false},
    {ASC, 38, false},

    // Links whose partners the simulated PLC does not have: stepped over.
    {MODBUS, LinkLength(MODBUS), true},
    {VQFWD, LinkLength(VQFWD), true}, {VQREV, LinkLength(VQREV), true}, {VQDFWD, LinkLength(VQDFWD), true},
    {VQDREV, LinkLength(VQDREV), true}, {VQSTOP, LinkLength(VQSTOP), true}, {VQFRQ, LinkLength(VQFRQ), true},
    {VQWRT, LinkLength(VQWRT), true}, {VQRDST, LinkLength(VQRDST), true}, {VQRD, LinkLength(VQRD), true},
};

} // namespace

const structInstructionLength* g_fInstructionLengths(size_t& count)
{
    count = sizeof k_arrLengths / sizeof k_arrLengths[0];
    return k_arrLengths;
}

bool g_fEngineAcceptsCode(uint16_t code)
{
    if (code == CALL)
        return true;
    for (const structInstructionLength& entry : k_arrLengths)
        if (entry.code == code)
            return true;
    return false;
}

size_t g_fCallParamLength(const uint8_t* param, size_t available)
{
    // {value-type word, kind word, operand}: a constant is 2 bytes, or 4
    // when its type is 32-bit; an element is its number word, a zero word
    // after it for 32-bit types, and a bit-number word for a register bit
    // (kind word 0x0900).
    if (available < 4)
        return 0;
    const uint16_t valueType = g_fReadBE16(param);
    const uint16_t kind = g_fReadBE16(param + 2);
    size_t length = 4;
    if ((kind >> 8) == inst::CastCode::K)
        length += (valueType & 0x07) ? 2 : 4;
    else
        length += 2 + ((valueType & 0x38) ? 2 : 0) + (kind == 0x0900 ? 2 : 0);
    return length <= available ? length : 0;
}

size_t g_fCallLength(const uint8_t* ip, size_t available)
{
    // CALL: code, subroutine number, the counts of input, output and in-out
    // parameters, then the parameters.
    if (available < k_nCallHead)
        return 0;
    const unsigned parameters = g_fReadBE16(ip + 4) + g_fReadBE16(ip + 6) + g_fReadBE16(ip + 8);
    size_t length = k_nCallHead;
    for (unsigned i = 0; i < parameters; ++i) {
        const size_t one = g_fCallParamLength(ip + length, available - length);
        if (one == 0)
            return 0;
        length += one;
    }
    return length;
}

} // namespace sim
