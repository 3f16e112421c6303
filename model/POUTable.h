#pragma once
// The program-unit table: every program unit of the project with its number.

#include "model/BaseData.h"

#include <string>
#include <vector>

struct structPOUItem {
    int nPOUID = 0;       // 0 main program, 0..63 subroutines, -1 interrupt programs
    std::string strName;
    int nProgKind = 0;    // 0 main, 1 subroutine, 2 interrupt
    int nEvent = -1;      // the interrupt event of an interrupt program
    std::string strFile;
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
    // The lowest subroutine number 0..63 not in use; -1 when all are used.
    int GetFreeSubroutineID() const;
    const std::vector<structPOUItem>& Items() const { return m_vecItems; }

protected:
    const char* FormatTag() const override { return "POUT"; }
    void WriteBody(platform::CByteWriter& w) const override;
    bool ReadBody(platform::CByteReader& r, uint16_t version, std::string& error) override;

private:
    std::vector<structPOUItem> m_vecItems;
};
