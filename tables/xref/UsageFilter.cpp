/*
 * Turns the range texts of the element classes into numeric bounds and back, over a filter table
 * owned elsewhere. Going in, Apply takes each switched-on class through CheckRange, which fetches
 * the model's limits, tests the form with IsRangeText and then compares the numbers. Going out,
 * ShowRange writes the texts from the table. One index, the order of k_aUsageClasses, ties names,
 * texts, flags and bounds together.
 */
#include "tables/xref/UsageFilter.h"

#include "defs/HWLexer.h"
#include "model/StringTable.h"
#include "tables/xref/TableText.h"

const std::array<const char*, k_nUsageClasses> k_aUsageClasses = {"X", "Y", "M", "S", "C", "T", "D",
                                                                  "R", "SM", "SD", "Z", "LM", "V"};

namespace {
// Five digits keep each number below 100000, well inside 32 bits.
constexpr size_t k_nMaxDigits = 5;

bool AllowedDigit(char c, unsigned numberSystem)
{
    if (numberSystem == 10) return c >= '0' && c <= '9';
    if (numberSystem == 8) return c >= '0' && c <= '7';
    return true;
}
} // namespace

void CFilterSet::ShowRange(int index)
{
    if (index < 0 || index >= k_nUsageClasses) return;
    const structUsageFilter& filter = m_table[static_cast<size_t>(index)];
    if (!filter.bOn) return;
    // The upper bound alone decides: no limit gives "*", while 10 and 20 give "10-20".
    m_strRange[static_cast<size_t>(index)] = filter.nUpper == structUsageFilter::k_nNoLimit
                                                 ? std::string("*")
                                                 : std::to_string(filter.nLower) + "-" + std::to_string(filter.nUpper);
}

void CFilterSet::ShowAllRanges()
{
    for (int i = 0; i < k_nUsageClasses; ++i) ShowRange(i);
}

void CFilterSet::SelectAll()
{
    // A default entry is on and unbounded, so ShowRange skips no class afterwards and writes "*"
    // for each.
    for (structUsageFilter& filter : m_table) filter = structUsageFilter{};
    ShowAllRanges();
}

bool CFilterSet::IsRangeText(const std::string& text, unsigned numberSystem)
{
    if (text == "*") return true;
    if (text.empty()) return false;
    size_t dashes = 0;
    for (char c : text) {
        if (c == '-')
            ++dashes;
        else if (!AllowedDigit(c, numberSystem))
            return false;
    }
    if (dashes != 1 || text.front() == '-' || text.back() == '-') return false;
    const size_t dash = text.find('-');
    // For "12-345" the dash is at 2 and the second part has 6 - 2 - 1 = 3 digits.
    return dash <= k_nMaxDigits && text.size() - dash - 1 <= k_nMaxDigits;
}

bool CFilterSet::CheckRange(const char* className, const std::string& text, IHWLexer* hardware,
                            structUsageFilter& bounds, std::string& message)
{
    unsigned start = 0, end = 0, numberSystem = 0;
    // With no limits from the model, "*" still passes, but of the numeric ranges only zero to zero
    // does: "1-5" fails because 5 is above the end, 0.
    if (hardware && hardware->GetAddressLimitByName(className, 10, start, end, numberSystem) == 0) {
        start = 0;
        end = 0;
        numberSystem = 0;
    }
    if (IsRangeText(text, numberSystem)) {
        if (text == "*") {
            bounds.nLower = 0;
            bounds.nUpper = structUsageFilter::k_nNoLimit;
            return true;
        }
        const size_t dash = text.find('-');
        // Both parts are one to five characters: digits in number systems 8
        // and 10; in any other a part may fail to read as a number.
        bool numbers = true;
        for (size_t i = 0; i < text.size(); ++i)
            if (i != dash && (text[i] < '0' || text[i] > '9')) numbers = false;
        // std::stoul throws on a part such as "a", which number system 0 lets through IsRangeText,
        // so only digits reach it.
        if (numbers) {
            const unsigned long a = std::stoul(text.substr(0, dash));
            const unsigned long b = std::stoul(text.substr(dash + 1));
            if (a <= b && a >= start && b <= end) {
                bounds.nLower = static_cast<uint32_t>(a);
                bounds.nUpper = static_cast<uint32_t>(b);
                return true;
            }
        }
    }
    message = g_fFillPlaceholders(g_fLoadString(k_nMsgRangeError),
                                  {className, className, std::to_string(start), std::to_string(end)});
    return false;
}

int CFilterSet::Apply(const std::array<bool, k_nUsageClasses>& on,
                      const std::array<std::string, k_nUsageClasses>& texts, IHWLexer* hardware, std::string& message)
{
    // The work is done on a copy, so a refusal halfway leaves the table untouched. A switched-off
    // class is not checked and keeps its earlier bounds.
    CUsageFilterTable checked = m_table;
    for (int i = 0; i < k_nUsageClasses; ++i) {
        const size_t at = static_cast<size_t>(i);
        checked[at].bOn = on[at];
        if (on[at] && !CheckRange(k_aUsageClasses[at], texts[at], hardware, checked[at], message)) {
            // The texts are kept on refusal too, so the entries as typed are not lost.
            m_strRange = texts;
            return i;
        }
    }
    m_strRange = texts;
    m_table = checked;
    return -1;
}
