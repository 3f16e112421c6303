/*
 * Holds the Profibus module's two numbers as text and finds the D registers its BFM area may
 * occupy. OnOK checks both numbers before it stores either.
 */
#include "commcfg/ports/ProfiBusComm.h"

#include "commcfg/ports/RangeCheck.h"
#include "defs/HWLexer.h"

CProfiBusComm::CProfiBusComm(CCommProfibus& module, IHWLexer* hardware) : m_module(module)
{
    strID = std::to_string(module.m_wID);
    strStart = std::to_string(module.m_wBFMStart);
    unsigned first = 0, last = 0, numberSystem = 10;
    // A failed query or a reversed range leaves the members' default limits in place.
    if (hardware && hardware->GetAddressLimitByName("D", 10, first, last, numberSystem) && first <= last) {
        m_nFirstD = first;
        m_nLastD = last;
    }
}

std::optional<structPageError> CProfiBusComm::OnOK()
{
    long id = 0;
    if (auto refused = g_fCheckRange(strID, 0, 3, FIELD_ID, id))
        return refused;
    const std::optional<long> start = g_fPageNumber(strStart);
    // With D0 to D7999 and 75 words the last start is 7925. An area shorter than the block has its
    // last start below its first, so every start is refused. The message takes the block size as a
    // third number, which g_fCheckRange does not supply.
    if (!start || *start < FirstStart() || *start > LastStart())
        return structPageError{63252,
                               {static_cast<int>(FirstStart()), static_cast<int>(LastStart()),
                                CCommProfibus::k_nBFMWords},
                               FIELD_BFMSTART};
    m_module.m_wID = static_cast<uint16_t>(id);
    m_module.m_wBFMStart = static_cast<uint16_t>(*start);
    return std::nullopt;
}
