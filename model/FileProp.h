#pragma once
// structFileProp: one file of a project, as the project centre keeps it and
// the project file stores it. FileName is the full path while the project is
// open and a bare file name in the project file. Texts are UTF-8.

#include <list>
#include <string>

// Kinds of project files (FileType).
enum EnumFileType {
    k_nFileIL = 0,
    k_nFileLD = 1,
    k_nFileSFC = 2,
    k_nFileGVT = 3,          // global variable table
    k_nFileDataBlock = 4,
    k_nFileSysBlock = 5,
    k_nFileMonitor = 6,      // monitor table
    k_nFileCrossRef = 7,
    k_nFileInverter = 8,     // inverter subprogram library table
    k_nFileUsage = 10,       // element usage table (shares the cross-reference file)
    k_nFileLcdScreen = 11,
    k_nFileLcdConfig = 12
};

// Kinds of programs (ProgType).
enum EnumProgType {
    k_nProgMain = 0,
    k_nProgSubroutine = 1,
    k_nProgInterrupt = 2,
    k_nProgNone = 3          // not a program
};

// Unit numbers of subroutines: 0..63 ordinary, 257..320 made by an instruction
// wizard until their program is first saved from its editor.
constexpr int k_nMaxUserPOU = 64;
constexpr int k_nWizardPOUBase = 257;
// The number a program unit carries in the compiled program. The PLC numbers
// subroutines in one byte, so a subroutine a wizard made (257..320) takes
// 64..127 there, clear of the ordinary ones; every other unit keeps its own.
constexpr int g_fImageUnitNumber(int progType, int pouid)
{
    if (progType == k_nProgSubroutine && pouid >= k_nWizardPOUBase && pouid < k_nWizardPOUBase + k_nMaxUserPOU)
        return pouid - k_nWizardPOUBase + k_nMaxUserPOU;
    return pouid;
}
// LCD screens are numbered 1..253.
constexpr int k_nMaxLcdScreen = 253;

struct structFileProp {
    int nFileID = 0;             // unique in the project, never reused; 0 is no file
    int FileType = 0;            // EnumFileType
    int ProgType = k_nProgNone;  // EnumProgType
    std::string FileName{};
    std::string Caption{};
    std::string Author{};
    std::string CreateTime{};    // "%Y-%m-%d %H:%M:%S", local time
    std::string LastModifyTime{}; // "%Y-%m-%d %H:%M:%S", local time
    std::string FileDesc{};
    int POUID = -1;              // program-unit number; the screen number of an LCD screen
    int bCrypted = 0;            // 1 when the file on disk is an encrypted program (not stored)

    bool operator==(const structFileProp&) const = default;
};

// The project's files in order of creation; iterators survive insertion.
using FilePropList = std::list<structFileProp>;
