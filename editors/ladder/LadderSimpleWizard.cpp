/*
 * Offers the element names an instruction accepts as its first operand and composes the
 * instruction line from the chosen name and number. The constructor collects the names once from
 * the instruction description, ordering them for contacts and coils. Field then describes the
 * number input for a name, and BuildLine joins the parts. The instruction lexer is used only
 * during construction, but the hardware lexer is kept as a bare pointer and must outlive the
 * wizard.
 */
#include "LadderSimpleWizard.h"

#include "LadderElemNames.h"

#include "defs/HWLexer.h"
#include "defs/InstLexer.h"
#include "model/LDElement.h"

#include <cstdint>
#include <utility>

namespace {

struct structKey {
    const char* name;
    int contact;
    int coil;
};
// Ranks for contacts and for coils. Names ranked -1 sort ahead of all others: for a coil, Y (0)
// comes before M (1) and S (2).
constexpr structKey k_keys[] = {{"X", 0, -1}, {"M", 1, 1},   {"SM", 2, 4}, {"C", 3, -1}, {"T", 4, -1},
                                {"Y", 5, 0},  {"LM", 6, 3},  {"S", 7, 2},  {"Dx.y", 8, 5}};

} // namespace

int CLadderSimpleWizard::OrderKey(const std::string& name, int kind)
{
    const bool contact = kind == LD_CONTACT_NO || kind == LD_CONTACT_NC;
    if (name == LadderElemNames::Name(LadderElemNames::k_nBitString)) return contact ? -1 : 0;
    for (const structKey& k : k_keys)
        if (name == k.name) return contact ? k.contact : k.coil;
    return -1;
}

CLadderSimpleWizard::CLadderSimpleWizard(std::string mnemonic, int kind, IInstLexer* instructions, IHWLexer* hardware)
    : m_strMnemonic(std::move(mnemonic)), m_nKind(kind), m_pHardware(hardware)
{
    if (!instructions) return;
    std::vector<unsigned> types, typesZ;
    const std::string path = "//INSTRUCTION_DESC/INSTRUCTION/" + m_strMnemonic + "/operand";
    if (!instructions->GetParamsByIns(path.c_str(), types, typesZ) || types.empty()) return;
    const bool ordered = kind == LD_CONTACT_NO || kind == LD_CONTACT_NC || kind == LD_COIL;
    std::vector<int16_t> keys;
    for (int bit = 0; bit < LadderElemNames::k_nCount; ++bit) {
        // Each set bit of the first operand's mask stands for one element name; further operands
        // are not considered.
        if (!(types.front() & (1u << bit))) continue;
        const std::string name = LadderElemNames::Name(bit);
        if (!ordered) {
            m_vecNames.push_back(name);
            continue;
        }
        const auto key = static_cast<int16_t>(OrderKey(name, kind));
        // Keeps keys sorted and parallel to m_vecNames. The search stops at the first key that is
        // not smaller, so a name goes in front of earlier ones with the same rank.
        size_t at = 0;
        while (at < keys.size() && keys[at] < key) ++at;
        m_vecNames.insert(m_vecNames.begin() + static_cast<long>(at), name);
        keys.insert(keys.begin() + static_cast<long>(at), key);
    }
}

CLadderSimpleWizard::structNumberField CLadderSimpleWizard::Field(const std::string& name) const
{
    structNumberField f;
    // A word bit is typed as word and bit together, hence the free text "0.0" without spin buttons
    // or a range lookup.
    if (name == LadderElemNames::k_strWordBit) {
        f.strText = "0.0";
        f.bDigitsOnly = false;
        f.bSpin = false;
        return f;
    }
    if (m_pHardware && !name.empty() &&
        m_pHardware->GetAddressLimitByName(name.c_str(), 8, f.nFirst, f.nLast, f.nBase))
        f.bHasRange = true;
    return f;
}

std::string CLadderSimpleWizard::BuildLine(const std::string& name, const std::string& number) const
{
    // The word-bit name is only a pattern, so "D" replaces it: mnemonic "LD" with number "3.5"
    // gives "LD D3.5".
    const std::string element = name == LadderElemNames::k_strWordBit ? "D" : name;
    return m_strMnemonic + " " + element + number;
}
