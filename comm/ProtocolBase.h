#pragma once
// The element encoding shared by the frame protocol and the Modbus master:
// how an element name, its type and its value go on the wire, and how the
// element records of a reply are read back.
//
// Name part: 4 bytes (plain: D100, Z3) or 6 bytes (bit group K4X0, indexed
// D10Z1, indexed bit group K4X0Z1). The first byte holds the form in its
// high four bits and the type code in its low four bits; then the class
// code, the element number (high byte first) and, in the 6-byte forms, the
// group count and the index register number. X and Y numbers are decimal.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "model/SoftAddr.h"

struct structElemName {
    int nForm = 0;    // 0 plain, 1 bit group, 2 indexed, 3 indexed bit group
    int nClass = 0;   // class code, 0 for none of the known classes
    int nNumber = 0;  // element number
    int nGroup = 0;   // group count (forms 1 and 3)
    int nIndex = 0;   // index register number (forms 2 and 3)
};

class CProtocolBase {
public:
    // The most elements one element list can count.
    static constexpr size_t kMaxListCount = 255;

    // Wire type code (1..6) of a data type; BOOL's for any other.
    static int TypeCode(int dataType);
    // Data type of a wire type code; 0 for a code outside 1..6.
    static int DataTypeOfCode(int typeCode);
    // Bytes of a value of the data type (1, 2 or 4).
    static size_t ValueSize(int dataType);
    // Bytes of the name part of the name (4 or 6).
    static size_t NameSize(const std::string& name);

    static int ClassCode(const std::string& letters); // 0 when unknown
    static std::string ClassLetters(int classCode);   // "" when unknown
    static structElemName ParseName(const std::string& name);

    // Appends the name part.
    static void EncodeName(const std::string& name, int dataType, std::vector<uint8_t>& out);
    // Appends the value part.
    static void EncodeValue(const std::string& text, int dataType, std::vector<uint8_t>& out);

    // The element list of the records: count byte, then each name part and,
    // with values, its value part. False for a missing record or more than
    // 255 records.
    static bool BuildElemList(const std::vector<const structSoftAddr*>& records, bool withValues,
                              std::vector<uint8_t>& out);
    static bool BuildElemList(const CSoftAddrMap& map, bool withValues, std::vector<uint8_t>& out);

    // Reads the element records of a reply (the frames' data joined) into
    // target. newRecords: each record is entered anew (replacing the same
    // key); else only the records the map holds take value and valid flag.
    // 1 on success (a first frame of one byte: no records); 2 when the data
    // is malformed, after the alert; the records read before stay.
    static int ReadElemRecords(const std::vector<std::vector<uint8_t>>& frames, CSoftAddrMap& target,
                               bool newRecords);
};
