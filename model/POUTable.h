#pragma once
// The program-unit table: every program unit of the project with its number.

#include "model/BaseData.h"
#include "model/Crypter.h"
#include "model/VarTable.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One parameter of a subroutine: kind 0 IN, 1 OUT, 2 IN_OUT, and its
// data-type mask (BOOL 1, WORD 2, INT 4, DWORD 8, DINT 16, REAL 32).
struct structPOUParamItem {
    std::string strName;
    int nKind = 0;
    unsigned nDataType = 0;
    bool operator==(const structPOUParamItem&) const = default;
};

struct structPOUItem {
    int nPOUID = 0;       // 0 main program, 0..63 subroutines, -1 interrupt programs
    std::string strName;
    int nProgKind = 0;    // 0 main, 1 subroutine, 2 interrupt
    int nEvent = -1;      // the interrupt event of an interrupt program
    std::string strFile;
    // Only the image form carries these: the subroutine's parameters, and for
    // an encrypted unit the lock (salt and verifier) that guards it. The
    // program password itself is never stored anywhere.
    std::vector<structPOUParamItem> vecParams;
    std::optional<structProgramLock> lock;
};

class CPOUTable : public CBaseData {
public:
    int GetFileType() const override { return -1; }
    void Clear() override { m_vecItems.clear(); }
    // False when the name (case ignored) or a subroutine number is already used.
    bool Add(const structPOUItem& item);
    bool Remove(const std::string& name);
    const structPOUItem* FindByName(const std::string& name) const;
    const structPOUItem* FindByID(int pouID) const;
    // The subroutine with that number, the interrupt program of that event.
    const structPOUItem* FindSubroutine(int number) const;
    const structPOUItem* FindInterrupt(int event) const;
    // The lowest subroutine number 0..63 not in use; -1 when all are used.
    int GetFreeSubroutineID() const;
    // The local variables of a unit as its parameters give them: one IN,
    // OUT or IN_OUT variable per parameter in the table's order, with its
    // data type and its address in the local area. The list is replaced.
    static void RenewLVTFormPOU(const structPOUItem& unit, CLVTList& list);
    const std::vector<structPOUItem>& Items() const { return m_vecItems; }

    // ---- image form "PLCAPP.POU" (downloaded to the PLC, read back on upload)
    //
    // The compiled-file head and tail (CPLCFile) around the data: kind 3,
    // head byte 2, format word 0x200 when the program-encryption flag is
    // given, else 0x100. Data, every number most significant byte first,
    // texts GBK with a one-byte length:
    //   u16 unit count, then per unit in table order:
    //     u8  kind (0 main, 1 subroutine, 2 interrupt program)
    //     u16 number (subroutine number; an interrupt program's event;
    //         0xFFFF for none)
    //     u8 n, n bytes: the unit's name
    //     with the program-unit-table flag: u8 parameter count p, then p times
    //         u8 kind (0 IN, 1 OUT, 2 IN_OUT), u16 data-type mask,
    //         u8 n, n bytes: the parameter's name
    //     with format 0x200: u8 lock size (0 = the unit is not encrypted, or
    //         48), then salt[16] and verifier[32] of the unit's lock. The
    //         lock lets an uploaded unit be encrypted again under the same
    //         password without the password being recoverable from the image.
    //
    // Builds the image of `items`; false (with a reason) when a name cannot
    // be written in GBK, is longer than 255 bytes, or a count does not fit.
    static bool BuildVKRPOU(const std::vector<structPOUItem>& items, int bEncrypt, int bWithParams,
                            std::string& out, std::string* error = nullptr);
    // Writes the image of this table to path; the bytes written, 0 on failure.
    size_t SaveAsVKRPOU(const std::string& path, int bEncrypt, int bWithParams) const;
    // Reads an image; the table keeps what it held when it is refused
    // (damaged, truncated, wrong kind). Non-zero on success.
    int OpenVKRPOU(const std::string& path, int bWithParams);
    bool LoadVKRPOU(std::string_view bytes, int bWithParams, std::string* error = nullptr);

protected:
    const char* FormatTag() const override { return "POUT"; }
    void WriteBody(platform::CByteWriter& w) const override;
    bool ReadBody(platform::CByteReader& r, uint16_t version, std::string& error) override;

private:
    std::vector<structPOUItem> m_vecItems;
};
