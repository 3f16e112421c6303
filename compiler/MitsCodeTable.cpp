/*
 * Maps the code bytes of a foreign instruction record to its mnemonic, operand count and
 * rewriting. BuildTable folds the static rows into one map whose keys combine the byte count with
 * the bytes; Decoded applies the rewriting rules, and PulseForm derives pulse variants from its
 * result. The hand-written pulse rows are entered after the derived ones and replace them where
 * keys meet. The map is built on first use and only read afterwards, and a lookup tries the exact
 * bytes before the entries that ignore b2.
 */
#include "compiler/MitsCodeTable.h"

#include <string_view>

namespace {

// Honoured for the three-byte rows only. The b2 written in such a row is ignored, and the entry
// goes under a wildcard key that a lookup tries after the exact one.
constexpr uint8_t k_nAnyB2 = 1; // the entry stands for every value of b2
constexpr uint8_t k_nPulse = 2; // the code has a pulse-executed form (b4 = 02)

// A row of the three code tables below. Bytes a table does not use are written 0 and stay out of
// the key, so the array a row stands in sets the code length. Two rows with the same key are not
// reported: the later one silently replaces the earlier.
struct structCodeRow {
    uint8_t b1, b2, b3;
    // Several codes may share one name, and b2 alone can select another instruction: 21 03 is CTU
    // while 21 05 is HCNT. A name meant for a rewriting rule must be spelled exactly as in
    // k_arrRules, prefix included.
    const char* strName;
    // Counted before any operand rule applies: MC is listed with 2 although its rule is
    // MITS_DROP_SECOND.
    uint8_t nOperands;
    uint8_t nFlags;
};

// Records of length 3: b1 alone.
constexpr structCodeRow k_arrOneByte[] = {
    {0x00, 0, 0, "LD", 1, 0},  {0x01, 0, 0, "LDI", 1, 0}, {0x06, 0, 0, "OR", 1, 0},   {0x07, 0, 0, "ORI", 1, 0},
    {0x0C, 0, 0, "AND", 1, 0}, {0x0D, 0, 0, "ANI", 1, 0}, {0x12, 0, 0, "EU", 0, 0},   {0x13, 0, 0, "ED", 0, 0},
    {0x14, 0, 0, "INV", 0, 0}, {0x18, 0, 0, "ORB", 0, 0}, {0x19, 0, 0, "ANB", 0, 0},  {0x1A, 0, 0, "MPS", 0, 0},
    {0x1B, 0, 0, "MRD", 0, 0}, {0x1C, 0, 0, "MPP", 0, 0}, {0x20, 0, 0, "OUT", 1, 0},  {0x23, 0, 0, "SET", 1, 0},
    {0x24, 0, 0, "RST", 1, 0}, {0x33, 0, 0, "FEND", 0, 0}, {0x3C, 0, 0, "LBL", 1, 0},
};

// Records of length 4: b1 b2.
constexpr structCodeRow k_arrTwoByte[] = {
    {0x00, 0x02, 0, "LD", 1, 0},          {0x00, 0x03, 0, "LD", 1, 0},
    {0x01, 0x03, 0, "LDI", 1, 0},
    {0x02, 0x02, 0, "MITSU LDP", 1, 0},   {0x02, 0x03, 0, "MITSU LDP", 1, 0},
    {0x03, 0x02, 0, "MITSU LDF", 1, 0},   {0x03, 0x03, 0, "MITSU LDF", 1, 0},
    {0x06, 0x03, 0, "OR", 1, 0},          {0x07, 0x03, 0, "ORI", 1, 0},
    {0x08, 0x02, 0, "MITSU ORP", 1, 0},   {0x08, 0x03, 0, "MITSU ORP", 1, 0},
    {0x09, 0x02, 0, "MITSU ORF", 1, 0},   {0x09, 0x03, 0, "MITSU ORF", 1, 0},
    {0x0C, 0x03, 0, "AND", 1, 0},         {0x0D, 0x03, 0, "ANI", 1, 0},
    {0x0E, 0x02, 0, "MITSU ANDP", 1, 0},  {0x0E, 0x03, 0, "MITSU ANDP", 1, 0},
    {0x0F, 0x02, 0, "MITSU ANDF", 1, 0},  {0x0F, 0x03, 0, "MITSU ANDF", 1, 0},
    {0x20, 0x03, 0, "OUT", 1, 0},         {0x20, 0x02, 0, "SET", 1, 0},
    {0x21, 0x03, 0, "CTU", 2, 0},         {0x21, 0x05, 0, "HCNT", 2, 0},
    {0x23, 0x02, 0, "SET", 1, 0},         {0x23, 0x03, 0, "SET", 1, 0},
    {0x24, 0x02, 0, "RST", 1, 0},         {0x24, 0x03, 0, "RST", 1, 0},
    {0x25, 0x02, 0, "MITSU PLS", 1, 0},   {0x26, 0x02, 0, "MITSU PLF", 1, 0},
    {0x2C, 0x03, 0, "MITSU MC", 2, 0},    {0x30, 0x02, 0, "MCR", 1, 0},
    {0x98, 0x00, 0, "OUT", 1, 0},         {0xA8, 0x00, 0, "DBKCMP=", 4, 0},
};

// Records of length 5: b1 b2 b3. k_nPulse: the record b1 b2 b3 02 of length 6
// is the pulse-executed form (an EU command, then the instruction).
constexpr structCodeRow k_arrThreeByte[] = {
    {0x48, 0x07, 0x06, "CMP", 3, k_nPulse},
    {0x48, 0x09, 0x00, "BKCMP=", 4, k_nPulse},
    {0x48, 0x09, 0x01, "BKCMP<>", 4, k_nPulse},
    {0x48, 0x09, 0x02, "BKCMP>", 4, k_nPulse},
    {0x48, 0x09, 0x03, "BKCMP>=", 4, k_nPulse},
    {0x48, 0x09, 0x04, "BKCMP<", 4, k_nPulse},
    {0x48, 0x09, 0x05, "BKCMP<=", 4, k_nPulse},
    {0x48, 0x09, 0x08, "MITSU ZCP", 4, k_nPulse},
    {0x48, 0x0D, 0x07, "LCMP", 3, k_nPulse},
    {0x48, 0x0D, 0x0A, "RCMP", 3, 0},
    {0x48, 0x11, 0x09, "DZCP", 4, 0},
    {0x48, 0x11, 0x0B, "MITSU DEZCP", 4, k_nPulse},
    {0x49, 0x07, 0x28, "ADD", 3, k_nPulse},
    {0x49, 0x07, 0x2A, "SUB", 3, k_nPulse},
    {0x49, 0x07, 0x2C, "MUL", 3, k_nPulse},
    {0x49, 0x07, 0x2E, "DIV", 3, k_nPulse},
    {0x49, 0x09, 0x26, "BKADD", 4, k_nPulse},
    {0x49, 0x09, 0x27, "BKSUB", 4, 0},
    {0x49, 0x0D, 0x29, "DADD", 3, k_nPulse},
    {0x49, 0x0D, 0x2B, "DSUB", 3, k_nPulse},
    {0x49, 0x0D, 0x2D, "DMUL", 3, k_nPulse},
    {0x49, 0x0D, 0x2F, "DDIV", 3, k_nPulse},
    {0x49, 0x0D, 0x30, "RADD", 3, k_nPulse},
    {0x49, 0x0D, 0x31, "RSUB", 3, k_nPulse},
    {0x49, 0x0D, 0x32, "RMUL", 3, k_nPulse},
    {0x49, 0x0D, 0x33, "RDIV", 3, k_nPulse},
    {0x49, 0x11, 0x34, "DBKSUB", 4, k_nPulse},
    {0x49, 0x00, 0x23, "STRADD", 3, k_nAnyB2 | k_nPulse},
    {0x4A, 0x03, 0x00, "INC", 1, k_nPulse},
    {0x4A, 0x03, 0x02, "DEC", 1, k_nPulse},
    {0x4A, 0x05, 0x01, "DINC", 1, k_nPulse},
    {0x4A, 0x05, 0x03, "DDEC", 1, k_nPulse},
    {0x4B, 0x03, 0x0E, "MITSU NEG", 1, k_nPulse},
    {0x4B, 0x05, 0x00, "BCD", 2, k_nPulse},
    {0x4B, 0x05, 0x02, "BIN", 2, 0},
    {0x4B, 0x05, 0x04, "INT", 2, 0},
    {0x4B, 0x05, 0x0A, "GRY", 2, k_nPulse},
    {0x4B, 0x05, 0x0C, "GBIN", 2, 0},
    {0x4B, 0x05, 0x0F, "DNEG", 1, k_nPulse},
    {0x4B, 0x09, 0x01, "DBCD", 2, k_nPulse},
    {0x4B, 0x09, 0x05, "INT", 2, k_nPulse},
    {0x4B, 0x09, 0x0B, "DGRY", 2, k_nPulse},
    {0x4B, 0x09, 0x0D, "DGBIN", 2, k_nPulse},
    {0x4C, 0x03, 0x0B, "SWAP", 1, k_nPulse},
    {0x4C, 0x05, 0x00, "MOV", 2, k_nPulse},
    {0x4C, 0x05, 0x04, "MITSU CML", 2, 0},
    {0x4C, 0x05, 0x08, "XCH", 2, 0},
    {0x4C, 0x07, 0x06, "BMOV", 3, k_nPulse},
    {0x4C, 0x07, 0x07, "FMOV", 3, 0},
    {0x4C, 0x09, 0x01, "DMOV", 2, k_nPulse},
    {0x4C, 0x0B, 0x0C, "MITSU SMOV", 5, 0},
    {0x4C, 0x00, 0x03, "STRMOV", 2, k_nAnyB2},
    {0x4D, 0x03, 0x00, "CJ", 1, k_nPulse},
    {0x4E, 0x03, 0x02, "REFF", 1, k_nPulse},
    {0x4E, 0x05, 0x01, "REF", 2, k_nPulse},
    {0x4E, 0x0D, 0x04, "DHSCS", 3, 0},
    {0x4E, 0x0D, 0x06, "DHSCR", 3, 0},
    {0x4E, 0x11, 0x08, "DHSZ", 4, 0},
    {0x4F, 0x07, 0x01, "WAND", 3, k_nPulse},
    {0x4F, 0x07, 0x03, "WOR", 3, k_nPulse},
    {0x4F, 0x07, 0x05, "WXOR", 3, k_nPulse},
    {0x4F, 0x0D, 0x09, "DWAND", 3, k_nPulse},
    {0x4F, 0x0D, 0x0B, "DWOR", 3, k_nPulse},
    {0x4F, 0x0D, 0x0D, "DWXOR", 3, k_nPulse},
    {0x50, 0x05, 0x00, "MITSU ROR", 2, k_nPulse},
    {0x50, 0x05, 0x01, "MITSU RCR", 2, k_nPulse},
    {0x50, 0x05, 0x02, "MITSU ROL", 2, k_nPulse},
    {0x50, 0x05, 0x03, "MITSU RCL", 2, k_nPulse},
    {0x51, 0x05, 0x00, "MITSU SFR", 2, k_nPulse},
    {0x51, 0x05, 0x01, "MITSU SFL", 2, k_nPulse},
    {0x51, 0x07, 0x0A, "PUSH", 3, k_nPulse},
    {0x51, 0x07, 0x0B, "LIFO", 3, k_nPulse},
    {0x51, 0x09, 0x06, "SFTR", 4, k_nPulse},
    {0x51, 0x09, 0x07, "SFTL", 4, k_nPulse},
    {0x51, 0x09, 0x08, "WSFR", 4, k_nPulse},
    {0x51, 0x09, 0x09, "WSFL", 4, k_nPulse},
    {0x53, 0x01, 0x21, "ANR", 0, k_nPulse},
    {0x53, 0x05, 0x19, "ZRST", 2, k_nPulse},
    {0x53, 0x05, 0x1A, "MITSU SUM", 2, k_nPulse},
    {0x53, 0x05, 0x22, "FLT", 2, 0},
    {0x53, 0x07, 0x04, "MITSU DECO", 3, k_nPulse},
    {0x53, 0x07, 0x05, "MITSU ENCO", 3, k_nPulse},
    {0x53, 0x07, 0x07, "DIS", 3, k_nPulse},
    {0x53, 0x07, 0x08, "UNI", 3, k_nPulse},
    {0x53, 0x07, 0x0B, "WTOB", 3, k_nPulse},
    {0x53, 0x07, 0x0C, "BTOW", 3, k_nPulse},
    {0x53, 0x07, 0x1C, "BON", 3, k_nPulse},
    {0x53, 0x07, 0x1E, "MEAN", 3, k_nPulse},
    {0x53, 0x07, 0x20, "ANS", 3, 0},
    {0x53, 0x09, 0x00, "SER", 4, 0},
    {0x53, 0x09, 0x1B, "DSUM", 2, k_nPulse},
    {0x53, 0x09, 0x23, "DFLT", 2, 0},
    {0x53, 0x0B, 0x11, "MITSU SORT", 5, 0},
    {0x53, 0x0B, 0x18, "MITSU ASC", 2, 0},
    {0x53, 0x0D, 0x1D, "DBON", 3, k_nPulse},
    {0x53, 0x0D, 0x1F, "DMEAN", 3, k_nPulse},
    {0x54, 0x03, 0x01, "MITSU CALL", 1, k_nPulse},
    {0x56, 0x09, 0x00, "FROM", 4, 0},
    {0x56, 0x09, 0x02, "TO", 4, 0},
    {0x57, 0x05, 0x00, "PR", 2, 0},
    {0x59, 0x05, 0x0D, "STRLEN", 2, k_nPulse},
    {0x59, 0x07, 0x15, "ATI", 3, 0},
    {0x59, 0x07, 0x16, "STRRIGHT", 3, k_nPulse},
    {0x59, 0x07, 0x17, "STRLEFT", 3, k_nPulse},
    {0x59, 0x07, 0x18, "STRMIDR", 3, k_nPulse},
    {0x59, 0x07, 0x19, "STRMIDW", 3, k_nPulse},
    {0x59, 0x07, 0x1D, "ITA", 3, k_nPulse},
    {0x59, 0x09, 0x1A, "STRINSTR", 4, k_nPulse},
    {0x5A, 0x03, 0x0B, "RND", 1, k_nPulse},
    {0x5A, 0x05, 0x08, "SQT", 2, k_nPulse},
    {0x5A, 0x09, 0x16, "RSQT", 2, k_nPulse},
    {0x5A, 0x09, 0x17, "SIN", 2, k_nPulse},
    {0x5A, 0x09, 0x18, "COS", 2, k_nPulse},
    {0x5A, 0x09, 0x19, "TAN", 2, k_nPulse},
    {0x5A, 0x09, 0x1A, "EXP", 2, k_nPulse},
    {0x5A, 0x09, 0x1B, "LOG", 2, k_nPulse},
    {0x5A, 0x09, 0x1D, "ASIN", 2, k_nPulse},
    {0x5A, 0x09, 0x1E, "ACOS", 2, k_nPulse},
    {0x5A, 0x09, 0x1F, "ATAN", 2, 0},
    {0x5A, 0x09, 0x20, "RAD", 2, k_nPulse},
    {0x5A, 0x09, 0x21, "DEG", 2, k_nPulse},
    {0x5B, 0x09, 0x00, "LIMIT", 4, k_nPulse},
    {0x5B, 0x09, 0x02, "MITSU BAND", 4, k_nPulse},
    {0x5B, 0x09, 0x04, "ZONE", 4, k_nPulse},
    {0x5B, 0x11, 0x01, "DLIMIT", 4, k_nPulse},
    {0x5B, 0x11, 0x03, "DBAND", 4, k_nPulse},
    {0x5B, 0x11, 0x05, "DZONE", 4, k_nPulse},
    {0x5D, 0x03, 0x0A, "TRD", 1, k_nPulse},
    {0x5D, 0x03, 0x0B, "TWR", 1, k_nPulse},
    {0x5D, 0x05, 0x0E, "HTOS", 2, k_nPulse},
    {0x5D, 0x05, 0x10, "STOH", 2, k_nPulse},
    {0x5D, 0x07, 0x08, "TADD", 3, k_nPulse},
    {0x5D, 0x07, 0x09, "TSUB", 3, k_nPulse},
    {0x5D, 0x07, 0x0C, "HOUR", 3, 0},
    {0x5D, 0x09, 0x07, "TZCP", 4, k_nPulse},
    {0x5D, 0x09, 0x0F, "DHTOS", 2, k_nPulse},
    {0x5D, 0x09, 0x11, "DSTOH", 2, k_nPulse},
    {0x5D, 0x0B, 0x06, "TCMP", 5, k_nPulse},
    {0x5D, 0x0D, 0x0D, "DHOUR", 3, 0},
    {0x5E, 0x09, 0x07, "PID", 4, 0},
    {0x5F, 0x05, 0x07, "MITSU SEGD", 2, 0},
    {0x5F, 0x05, 0x0B, "PRUN", 2, 0},
    {0x5F, 0x05, 0x0E, "VRRD", 2, 0},
    {0x5F, 0x05, 0x0F, "MITSU VRSC", 2, 0},
    {0x5F, 0x07, 0x02, "TKY", 3, 0},
    {0x5F, 0x07, 0x08, "MITSU SEGL", 3, 0},
    {0x5F, 0x07, 0x0D, "MITSU CCD", 3, k_nPulse},
    {0x5F, 0x07, 0x1E, "CRC16", 3, 0},
    {0x5F, 0x09, 0x04, "MITSU HKY", 4, 0},
    {0x5F, 0x09, 0x06, "MITSU DSW", 4, 0},
    {0x5F, 0x09, 0x09, "MITSU ARWS", 4, 0},
    {0x5F, 0x09, 0x0A, "MITSU RS", 4, 0},
    {0x61, 0x01, 0x00, "WDT", 0, k_nPulse},
    {0x61, 0x07, 0x01, "DUTY", 3, 0},
    {0x63, 0x03, 0x0F, "ALT", 1, k_nPulse},
    {0x63, 0x05, 0x02, "MITSU TTMR", 2, 0},
    {0x63, 0x05, 0x26, "LOADR", 2, k_nPulse},
    {0x63, 0x05, 0x28, "INITR", 2, k_nPulse},
    {0x63, 0x05, 0x2C, "MITSU RWER", 2, k_nPulse},
    {0x63, 0x05, 0x2D, "INITER", 2, k_nPulse},
    {0x63, 0x07, 0x03, "MITSU STMR", 3, 0},
    {0x63, 0x07, 0x06, "SPD", 3, 0},
    {0x63, 0x07, 0x07, "PLSY", 3, 0},
    {0x63, 0x07, 0x08, "PWM", 3, 0},
    {0x63, 0x07, 0x0B, "MITSU IST", 3, 0},
    {0x63, 0x07, 0x18, "PLSV", 3, 0},
    {0x63, 0x07, 0x24, "SCL", 3, k_nPulse},
    {0x63, 0x07, 0x27, "SAVER", 3, 0},
    {0x63, 0x09, 0x04, "MITSU ROTC", 4, 0},
    {0x63, 0x09, 0x09, "MITSU MTR", 4, 0},
    {0x63, 0x09, 0x0C, "ABSD", 4, 0},
    {0x63, 0x09, 0x0E, "MITSU INCD", 4, 0},
    {0x63, 0x09, 0x10, "MITSU RAMP", 4, 0},
    {0x63, 0x09, 0x11, "PLSR", 4, 0},
    {0x63, 0x09, 0x16, "ZRN", 4, 0},
    {0x63, 0x09, 0x1A, "DRVI", 4, 0},
    {0x63, 0x09, 0x1C, "DRVA", 4, 0},
    {0x63, 0x09, 0x20, "DSZR", 4, 0},
    {0x63, 0x09, 0x21, "DVIT", 4, 0},
    {0x63, 0x0B, 0x29, "LOGR", 5, k_nPulse},
    {0x63, 0x0D, 0x15, "ABS", 3, 0},
    {0x63, 0x0D, 0x25, "DSCL", 3, k_nPulse},
    {0x63, 0x11, 0x0D, "MITSU DABSD", 4, 0},
    {0x63, 0x11, 0x1B, "DDRVI", 4, 0},
    {0x69, 0x01, 0x00, "DI", 0, 0},
    {0x69, 0x01, 0x01, "EI", 0, 0},
    {0x6A, 0x01, 0x01, "NEXT", 0, 0},
    {0x6A, 0x01, 0x07, "SRET", 0, 0},
    {0x6A, 0x03, 0x00, "FOR", 1, 0},
    {0x6C, 0x01, 0x23, "STL", 1, 0},
    {0x6C, 0x01, 0x24, "RET", 0, 0},
};

// Pulse-executed forms that are not the plain rule (or have no three-byte code).
struct structPulseRow {
    uint8_t b1, b2, b3;
    // Stored as written. These rows do not pass through Decoded, so k_arrRules has no effect on
    // them and the edge and result have to be given in the row.
    const char* strName;
    uint8_t nOperands;
    EnumMitsEdge nEdge;
    // Null where the row names no replacement; BuildTable stores that as an empty string.
    const char* strResult;
};
// BuildTable enters these last, under the same kind of key as a derived pulse form. For 5A 09 1A
// 02 the plain rule yields an EU and EXP; the row here replaces that result with REXP.
constexpr structPulseRow k_arrPulseRows[] = {
    {0x49, 0x11, 0x34, "MITSU DBKADDP", 4, MITS_EU_BEFORE, "DBKADD"},
    {0x5A, 0x09, 0x15, "MITSU DSQRP", 2, MITS_EU_BEFORE, "DSQT"},
    {0x5A, 0x09, 0x1A, "MITSU DEXPP", 2, MITS_EU_BEFORE, "REXP"},
    {0x48, 0x11, 0x0B, "DEZCPP", 4, MITS_EDGE_NONE, nullptr},
    {0x48, 0x09, 0x08, "MITSU ZCPP", 4, MITS_EDGE_NONE, nullptr},
    {0x5D, 0x09, 0x07, "MITSU TZCPP", 4, MITS_EU_BEFORE, "MITSU TZCP"},
    {0x5F, 0x07, 0x0D, "MITSU CCDP", 3, MITS_EDGE_NONE, nullptr},
    // STRMOV has a pulse form only with b2 05.
    {0x4C, 0x05, 0x03, "MITSU STRMOVP", 2, MITS_EU_BEFORE, "STRMOV"},
};

// Comparison contacts, records of length 6: 40, the width (05 16 bits, 09 32
// bits), the comparison, the contact kind (10 load, 11 series, 12 parallel).
constexpr const char* k_arrCompareSigns[] = {"=", "<>", ">", ">=", "<", "<="};
struct structContactKind {
    // The contact values differ from the 02 of the pulse forms, which have the same record length.
    uint8_t b4;
    const char* strName;
};
// The names are the front part of the mnemonic that BuildTable puts together, so a new kind here
// gives twelve more entries: two widths by six comparisons.
constexpr structContactKind k_arrContactKinds[] = {{0x10, "LD"}, {0x11, "AND"}, {0x12, "OR"}};

// How a decoded "MITSU" name is rewritten; a name without a row is appended
// as it is.
struct structRuleRow {
    // Compared with the whole name, prefix included. Only names that pass through Decoded are
    // looked up here; derived pulse forms take over the operand rule and result of their base.
    const char* strDecoded;
    // The side matters: LDP becomes LD followed by EU, because the contact has to be loaded before
    // its edge can be taken, while PLS becomes EU followed by OUT, so that the output receives the
    // edge.
    EnumMitsEdge nEdge;
    EnumMitsOperandRule nOperandRule;
    const char* strResult;
};
constexpr structRuleRow k_arrRules[] = {
    {"MITSU LDP", MITS_EU_AFTER, MITS_OPERANDS_KEPT, "LD"},
    {"MITSU ANDP", MITS_EU_AFTER, MITS_OPERANDS_KEPT, "AND"},
    {"MITSU ORP", MITS_EU_AFTER, MITS_OPERANDS_KEPT, "OR"},
    {"MITSU LDF", MITS_ED_AFTER, MITS_OPERANDS_KEPT, "LD"},
    {"MITSU ANDF", MITS_ED_AFTER, MITS_OPERANDS_KEPT, "AND"},
    {"MITSU ORF", MITS_ED_AFTER, MITS_OPERANDS_KEPT, "OR"},
    {"MITSU PLS", MITS_EU_BEFORE, MITS_OPERANDS_KEPT, "OUT"},
    {"MITSU PLF", MITS_ED_BEFORE, MITS_OPERANDS_KEPT, "OUT"},
    {"MITSU MC", MITS_EDGE_NONE, MITS_DROP_SECOND, "MC"},
    {"MITSU CALL", MITS_EDGE_NONE, MITS_SBR_PREFIX, "CALL"},
    {"MITSU ROR", MITS_EDGE_NONE, MITS_OPERANDS_KEPT, "ROR"},
    {"MITSU ROL", MITS_EDGE_NONE, MITS_OPERANDS_KEPT, "ROL"},
    {"MITSU RCR", MITS_EDGE_NONE, MITS_OPERANDS_KEPT, "RCR"},
    {"MITSU RCL", MITS_EDGE_NONE, MITS_OPERANDS_KEPT, "RCL"},
    {"MITSU DECO", MITS_EDGE_NONE, MITS_OPERANDS_KEPT, "DECO"},
    {"MITSU ENCO", MITS_EDGE_NONE, MITS_OPERANDS_KEPT, "ENCO"},
    {"MITSU RAMP", MITS_EDGE_NONE, MITS_OPERANDS_KEPT, "RAMP"},
    // The foreign SUM counts the set bits of a word, as BITS does here.
    {"MITSU SUM", MITS_EDGE_NONE, MITS_OPERANDS_KEPT, "BITS"},
};

// The trailing blank is part of the prefix, so removing it leaves a bare mnemonic.
constexpr std::string_view k_strPrefix = "MITSU ";

std::string WithoutPrefix(std::string_view name)
{
    // substr clamps its length, so a name shorter than the prefix simply fails the comparison, and
    // the prefix is cut off only when it is really there.
    if (name.substr(0, k_strPrefix.size()) == k_strPrefix)
        name.remove_prefix(k_strPrefix.size());
    return std::string(name);
}

// Packs a code into one integer. The byte count is part of it because missing bytes are 0: without
// it an empty payload (NOP) and the single byte 00 (LD) would share a key. The wildcard mark has a
// bit of its own, so an entry for every b2 cannot be confused with one whose b2 is really 0.
uint64_t Key(size_t count, bool anyB2, uint8_t b1, uint8_t b2, uint8_t b3, uint8_t b4)
{
    // CMP, 48 07 06, gives 0x030048070600; STRADD, 49 and 23 with any b2, gives 0x030149002300.
    // The casts come before the shifts because a shift by 40 would not fit a 32-bit type.
    return (static_cast<uint64_t>(count) << 40) | (anyB2 ? (1ull << 32) : 0) | (static_cast<uint64_t>(b1) << 24) |
           (static_cast<uint64_t>(b2) << 16) | (static_cast<uint64_t>(b3) << 8) | b4;
}

// Makes an entry from a name and applies its rule, if there is one. Without a rule strResult stays
// empty, which PulseForm relies on to tell that the base has no replacement name.
structMitsInstruction Decoded(const char* name, unsigned operands)
{
    structMitsInstruction entry;
    entry.strName = name;
    entry.nOperands = operands;
    for (const structRuleRow& rule : k_arrRules) {
        // The search does not stop at a match, so if a name were listed twice the later row would
        // win.
        if (entry.strName == rule.strDecoded) {
            entry.nEdge = rule.nEdge;
            entry.nOperandRule = rule.nOperandRule;
            entry.strResult = rule.strResult;
        }
    }
    return entry;
}

// A pulse-executed form: an EU command, then the three-byte instruction as its
// own rewriting makes it (so the pulse form of a call is a call too).
structMitsInstruction PulseForm(const structMitsInstruction& base)
{
    // The base must already have been through Decoded, since its operand rule and result are
    // copied. Its own edge is not: a pulse form gets the EU in front whatever the base has.
    structMitsInstruction pulse;
    // The prefix is taken off before it is put on, so it cannot appear twice: CMP becomes "MITSU
    // CMPP" and "MITSU CALL" becomes "MITSU CALLP".
    pulse.strName = std::string(k_strPrefix) + WithoutPrefix(base.strName) + "P";
    pulse.nOperands = base.nOperands;
    pulse.nEdge = MITS_EU_BEFORE;
    pulse.nOperandRule = base.nOperandRule;
    // A base without a replacement falls back to its bare name: CMP gives CMP, and "MITSU NEG"
    // gives NEG. The result is therefore filled in for every derived form.
    pulse.strResult = base.strResult.empty() ? WithoutPrefix(base.strName) : base.strResult;
    pulse.bPulseForm = true;
    return pulse;
}

// The order of the steps is part of the result, because each assignment overwrites an entry with
// the same key. The pulse rows have to follow the three-byte rows, or the derived forms would
// replace them.
std::map<uint64_t, structMitsInstruction> BuildTable()
{
    std::map<uint64_t, structMitsInstruction> table;
    // A record without code bytes is a NOP; its key has count 0.
    table[Key(0, false, 0, 0, 0, 0)] = Decoded("NOP", 0);
    for (const structCodeRow& row : k_arrOneByte)
        table[Key(1, false, row.b1, 0, 0, 0)] = Decoded(row.strName, row.nOperands);
    for (const structCodeRow& row : k_arrTwoByte)
        table[Key(2, false, row.b1, row.b2, 0, 0)] = Decoded(row.strName, row.nOperands);
    for (const structCodeRow& row : k_arrThreeByte) {
        const bool any = (row.nFlags & k_nAnyB2) != 0;
        // Must be 0 for a wildcard row, since the lookup also puts 0 in the place of b2 when it
        // tries the wildcard key.
        const uint8_t b2 = any ? 0 : row.b2;
        structMitsInstruction entry = Decoded(row.strName, row.nOperands);
        // Derived before the entry is moved into the table below; afterwards its strings could no
        // longer be relied on.
        if (row.nFlags & k_nPulse)
            table[Key(4, any, row.b1, b2, row.b3, 0x02)] = PulseForm(entry);
        table[Key(3, any, row.b1, b2, row.b3, 0)] = std::move(entry);
    }
    for (const structPulseRow& row : k_arrPulseRows) {
        structMitsInstruction entry;
        entry.strName = row.strName;
        entry.nOperands = row.nOperands;
        entry.nEdge = row.nEdge;
        // A std::string must not be assigned from a null pointer, hence the empty string.
        entry.strResult = row.strResult ? row.strResult : "";
        entry.bPulseForm = true;
        table[Key(4, false, row.b1, row.b2, row.b3, 0x02)] = std::move(entry);
    }
    for (uint8_t width : {0x05, 0x09}) {
        for (uint8_t sign = 0; sign < 6; ++sign) {
            // The comparison byte runs on across the widths: 0 to 5 for 16 bits, 6 to 11 for 32
            // bits, in the same order of signs.
            const uint8_t b3 = width == 0x05 ? sign : static_cast<uint8_t>(sign + 6);
            for (const structContactKind& kind : k_arrContactKinds) {
                // For 40 09 08 11 the sign index is 8 - 6 = 2, so the parts are AND, D and > and
                // the name is "ANDD>". Both widths take 2 operands.
                std::string name = std::string(kind.strName) + (width == 0x09 ? "D" : "") + k_arrCompareSigns[sign];
                table[Key(4, false, 0x40, width, b3, kind.b4)] = Decoded(name.c_str(), 2);
            }
        }
    }
    return table;
}

} // namespace

// The table is a function-local static, so it exists as soon as anything asks for it, whatever the
// order in which other statics are initialised. The language makes that first initialisation
// thread-safe, and the const map needs no lock for reading.
const std::map<uint64_t, structMitsInstruction>& g_fMitsInstructionTable()
{
    static const std::map<uint64_t, structMitsInstruction> table = BuildTable();
    return table;
}

// Finds the entry for the code bytes of one record, or null for an unknown code. count is the
// record length less 2, so a record of length 5 passes 3 bytes. The pointer leads into the static
// table: it stays valid until the program's statics are destroyed and must not be freed.
const structMitsInstruction* g_fFindMitsInstruction(const uint8_t* payload, size_t count)
{
    // A null payload is accepted with count 0, which finds NOP. More than four bytes fit no key
    // and would overrun the buffer below.
    if (count > 4 || (count > 0 && !payload))
        return nullptr;
    // Zeroed so that bytes beyond count match the zeros the table's keys hold in those places.
    uint8_t b[4] = {};
    for (size_t i = 0; i < count; ++i)
        b[i] = payload[i];
    const auto& table = g_fMitsInstructionTable();
    auto found = table.find(Key(count, false, b[0], b[1], b[2], b[3]));
    // Only codes of three or four bytes have wildcard entries. 4C 07 03 misses exactly and is then
    // found as STRMOV; 4C 07 03 02 misses both times and gives null, because STRMOV has its pulse
    // form under the exact key 4C 05 03 02 alone. STRADD has wildcard entries for both lengths.
    if (found == table.end() && count >= 3)
        found = table.find(Key(count, true, b[0], 0, b[2], b[3]));
    return found == table.end() ? nullptr : &found->second;
}
