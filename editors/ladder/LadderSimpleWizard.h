#pragma once
// CLadderSimpleWizard: what the contact, coil and step wizard offers and
// builds, without widgets. The element names are those the model's
// instruction description allows for the instruction's first operand, in
// the display order of contacts or coils; the number field of a name is
// bounded by the name's address range in the hardware description. The
// line is the mnemonic, a blank, the name and the number ("LD X0", "OUT
// Y17", "LD D10.3" from Dx.y and 10.3).

#include <string>
#include <vector>

class IHWLexer;
class IInstLexer;

class CLadderSimpleWizard {
public:
    // How the number field stands for one name.
    struct structNumberField {
        std::string strText = "0";  // "0", or "0.0" for Dx.y
        bool bDigitsOnly = true;
        bool bSpin = true;          // the spin shown and enabled
        bool bHasRange = false;     // the hardware gave the name's limits
        unsigned nFirst = 0, nLast = 0, nBase = 10;
    };

    CLadderSimpleWizard(std::string mnemonic, int kind, IInstLexer* instructions, IHWLexer* hardware);

    const std::string& Mnemonic() const { return m_strMnemonic; }
    int Kind() const { return m_nKind; }
    // The element names, in list order.
    const std::vector<std::string>& Names() const { return m_vecNames; }
    structNumberField Field(const std::string& name) const;
    std::string BuildLine(const std::string& name, const std::string& number) const;

    // The display key of a name for the kind (contacts 0 and 1, coil 6); -1 for none.
    static int OrderKey(const std::string& name, int kind);

private:
    std::string m_strMnemonic;
    int m_nKind;
    IHWLexer* m_pHardware;
    std::vector<std::string> m_vecNames;
};
