#pragma once
// CUploadProgram: the program side of an uploaded image. It reads the
// uploaded program-unit table "PLCAPP.POU", the global variables
// "PLCAPP.GVT" and the program "PLCAPP.UCD", decodes every program unit
// into IL lines, and only when all of it decoded writes one IL file per unit
// (named after the unit) with the global variable and inverter tables into
// "Temp" and the copies of the table images into "Release".
//
// Units stay instruction list: an upload does not know which units were
// drawn as LD or SFC, and they can be converted in the editor afterwards.
//
// Nothing is written for an image that does not decode: the reason is kept
// for the caller's message, and files already written by a failed Write are
// removed again.

#include "model/Crypter.h"
#include "model/LinkedData.h"
#include "model/POUTable.h"
#include "model/VarTable.h"

#include <optional>
#include <string>
#include <vector>

class IInstLexer;

struct structUploadedUnit {
    int nKind = 0;          // 0 main program, 1 subroutine, 2 interrupt program
    int nNumber = 0;        // subroutine number or interrupt event
    std::string strName;
    std::vector<std::string> lstLine;
    std::optional<structProgramLock> lock; // an encrypted unit's lock (format 0x200)
    CLVTList locals;        // a subroutine's parameters, from the program-unit table
};

class CUploadProgram {
public:
    // bigEndian: the model's byte order; ucdCapability: the model's program
    // capacity in words (a head byte of 4 above 0xFFFF); withParams: the
    // program-unit-table flag the image build writes the table with.
    CUploadProgram(IInstLexer* definition, bool bigEndian, unsigned ucdCapability, int withParams);

    // Reads and decodes the files of the upload folder. False with
    // GetFailedFile and GetFailure set when a file is damaged or foreign.
    bool Read(const std::string& uploadFolder);
    // Decodes a program image already in memory (its head and tail included).
    bool DecodeProgram(const std::string& image);

    // Writes the units and tables (Read succeeded first). False when a file
    // cannot be written; what was written is removed again.
    bool Write(const std::string& tempFolder, const std::string& releaseFolder);
    // Removes the uploaded table files that Write took over.
    void RemoveUploadedTables(const std::string& uploadFolder) const;

    const std::vector<structUploadedUnit>& Units() const { return m_lstUnit; }
    const CPOUTable& GetPOUTable() const { return m_POUTable; }
    const std::string& GetFailedFile() const { return m_strFailedFile; }
    const std::string& GetFailure() const { return m_strFailure; }

private:
    bool Refuse(const std::string& file, const std::string& why);
    bool NameUnit(structUploadedUnit& unit, const std::string& heading, unsigned number);

    IInstLexer* m_pDefinition = nullptr;
    bool m_bBigEndian = true;
    unsigned m_nUcdCapability = 0;
    int m_nWithParams = 0;

    CPOUTable m_POUTable;
    std::string m_strPOUImage;
    bool m_bHasGVT = false;
    CGVTTable m_GVTTable;
    CLinkedData m_LinkedData;
    std::string m_strGVTImage;
    uint16_t m_wFormat = 0;
    std::vector<structUploadedUnit> m_lstUnit;
    std::string m_strFailedFile;
    std::string m_strFailure;
};
