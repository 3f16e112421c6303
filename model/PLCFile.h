#pragma once
// CPLCFile: the head and tail that frame every compiled file of the download
// image (program, data block, system block, program-unit table, global
// variables, LCD). The PLC accepts a block only when head, length, CRC and
// trailer agree, so the IDE writes exactly what the PLC checks.
//
// Layout (every number most significant byte first unless noted):
//   bytes 0..1    0xAA 0xAA
//   bytes 2..3    file kind (EnumPLCFileType: 0 program, 1 system block,
//                 2 data block, 3 program-unit table, 4 global variables,
//                 5 data-block source, 6 LCD, 7 foreign program)
//   bytes 4..5    format word, least significant byte first: 0x100 reads as
//                 layout 1 and 0x200 as layout 2 on the PLC (for a program,
//                 layout 2 means a zero word precedes the first record; for
//                 a data block it selects the bitmap layout)
//   byte  6       head byte: width of the length field, 2 or 4
//   bytes 7..19   zero
//   bytes 20..23  total file length: head byte 2 uses bytes 22..23 (20..21
//                 zero), head byte 4 uses bytes 20..23
//   data
//   tail: CRC-16/XMODEM (polynomial 0x1021, start 0) of every byte before
//         it, most significant byte first, then 0x55 0x55.
//
// The head is written first with a zero length; WriteVKRFileTail fills in
// the length once the data is complete and appends the tail.
//
// A foreign program file (kind 7) carries the same 24-byte head, with the
// total file length in its length field, and no tail: its records run from
// byte 24 to the end of the file.

#include <cstddef>
#include <cstdint>
#include <string>

enum EnumPLCFileType {
    PLCFILE_PROGRAM = 0,
    PLCFILE_SYSBLOCK = 1,
    PLCFILE_DATABLOCK = 2,
    PLCFILE_POUTABLE = 3,
    PLCFILE_GVTTABLE = 4,
    PLCFILE_DBSOURCE = 5,
    PLCFILE_LCD = 6,
    PLCFILE_FOREIGN = 7,
};

class CPLCFile {
public:
    static constexpr size_t k_nHeadSize = 24;
    static constexpr size_t k_nTailSize = 4;
    static constexpr uint16_t k_wFormatPlain = 0x100;
    static constexpr uint16_t k_wFormatSecond = 0x200;

    // The 16-bit format word that the next head carries (written) or that
    // the last accepted head carried (read).
    uint16_t m_wFormat = k_wFormatPlain;

    // Appends a head to `file` (which should be empty: the head starts the
    // file). False for a head byte other than 2 or 4.
    bool WriteVKRFileHead(std::string& file, int kind, int headByte) const;
    // Fills in the length and appends the tail. False when the file has no
    // head of this head byte or is too long for its length field.
    static bool WriteVKRFileTail(std::string& file, int headByte);

    // Checks the whole file: head of this kind and head byte, the length
    // equal to the file's size, CRC and trailer. On success the format word
    // and GetDataLen are set.
    bool ReadVKRFileHead(const std::string& file, int kind, int headByte);
    // Checks the head of a foreign program file: head of this kind and head
    // byte, and the length equal to the file's size. On success the records
    // begin at k_nHeadSize, and GetDataLen gives their bytes.
    bool ReadMitsFileHead(const std::string& file, int kind, int headByte);
    // The data bytes between head and tail of the last accepted file.
    size_t GetDataLen() const { return m_nDataLen; }

    // The CRC that the tail of the file at `path` carries, after checking
    // the whole file; false when it cannot be read or is damaged.
    static bool GetFileCRCValue(const std::string& path, uint16_t& crc);

    static uint16_t g_fCrc16(const uint8_t* bytes, size_t count);

private:
    size_t m_nDataLen = 0;
};
