// CRefData::GetUsageList: the element usage table's view of the records.
#include "model/RefData.h"
#include "model/SymbolNameParser.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

constexpr std::array<std::string_view, 13> k_aClassOrder = {"X", "Y", "M", "S", "C", "T", "D",
                                                            "R", "SM", "SD", "Z", "LM", "V"};
// A bit group names at most K8: 32 bits.
constexpr long k_nMaxGroupDigits = 8;

size_t ClassRank(const std::string& cls)
{
    auto at = std::find(k_aClassOrder.begin(), k_aClassOrder.end(), cls);
    return static_cast<size_t>(at - k_aClassOrder.begin());
}

std::string Written(long value, int radix)
{
    if (radix == 8) {
        std::string digits;
        do {
            digits.insert(digits.begin(), static_cast<char>('0' + value % 8));
            value /= 8;
        } while (value > 0);
        return digits;
    }
    return std::to_string(value);
}

void AddUse(std::vector<structUsageEntry>& out, const std::string& cls, long value, const CRefInfo* use)
{
    if (value < 0) return;
    const int radix = CSymbolNameParser::IsOctalClass(cls) ? 8 : 10;
    structUsageEntry entry;
    entry.strClass = cls;
    entry.nNumber = static_cast<uint32_t>(value);
    entry.nDigit = static_cast<int>(value % radix);
    entry.strElement = cls + Written(value, radix);
    entry.strRowKey = cls + Written(value - value % radix, radix);
    entry.pUse = use;
    out.push_back(std::move(entry));
}

} // namespace

std::vector<structUsageEntry> CRefData::GetUsageList() const
{
    std::vector<structUsageEntry> out;
    for (const auto& record : m_vecRecords) {
        CSymbolNameParser parser(record->strElement);
        const std::string& cls = parser.GetRegName();
        const long number = parser.GetNumber();
        switch (parser.GetKind()) {
        case CSymbolNameParser::SYMBOL_ELEMENT:
        case CSymbolNameParser::SYMBOL_INDEXED: AddUse(out, cls, number, record.get()); break;
        case CSymbolNameParser::SYMBOL_BIT_GROUP:
        case CSymbolNameParser::SYMBOL_INDEXED_BIT_GROUP: {
            const std::string& k = parser.GetKDigits();
            const long groups = k.size() == 1 ? k[0] - '0' : 0;
            if (number < 0 || groups < 1 || groups > k_nMaxGroupDigits) break;
            for (long bit = 0; bit < groups * 4; ++bit) AddUse(out, cls, number + bit, record.get());
            break;
        }
        default: break;
        }
        if (!parser.GetIndexReg().empty()) {
            const std::string& index = parser.GetIndexNumber();
            if (!index.empty() && index.size() <= 9) AddUse(out, parser.GetIndexReg(), std::stol(index), record.get());
        }
    }
    std::stable_sort(out.begin(), out.end(), [](const structUsageEntry& a, const structUsageEntry& b) {
        const size_t ra = ClassRank(a.strClass), rb = ClassRank(b.strClass);
        if (ra != rb) return ra < rb;
        if (a.strClass != b.strClass) return a.strClass < b.strClass;
        return a.nNumber < b.nNumber;
    });
    return out;
}
