#include "LadderElemNames.h"

#include "model/StringTable.h"

namespace LadderElemNames {

namespace {
constexpr const char* k_names[k_nCount] = {"",  "KnX", "KnY", "KnM", "KnS", "KnLM", "KnSM", "D",
                                           "SD", "C",  "T",   "V",   "Z",   "X",    "Y",    "M",
                                           "S",  "LM", "SM",  "F",   "H",   "Dx.y", "R",    ""};
constexpr unsigned k_nMsgConst = 63084;
constexpr unsigned k_nMsgString = 63014;
} // namespace

std::string Name(int bit)
{
    if (bit < 0 || bit >= k_nCount) return {};
    if (bit == k_nBitConst) return g_fLoadString(k_nMsgConst);
    if (bit == k_nBitString) return g_fLoadString(k_nMsgString);
    return k_names[bit];
}

int BitOf(const std::string& name)
{
    for (int bit = 0; bit < k_nCount; ++bit)
        if (Name(bit) == name) return bit;
    return -1;
}

} // namespace LadderElemNames
