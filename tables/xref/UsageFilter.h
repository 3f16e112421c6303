#pragma once
// The usage table's filter: per element class whether it shows and which
// numbers, and CFilterSet, the logic of the filter dialog "过滤" over the
// usage view's table of thirteen classes (the dialog is FilterSetDlg.h).
//
// A range text is "*" (every number) or two numbers joined by one "-", both
// included, each one to five digits of the class's number system (0-7 for
// X and Y), read as decimal numbers and checked against the model's limits
// of the class. The bounds are held in 32 bits, so five-digit numbers never
// wrap, and OK writes the table only when every switched-on class passed:
// a refused entry leaves every class as it was.

#include <array>
#include <cstdint>
#include <string>

class IHWLexer;

struct structUsageFilter {
    static constexpr uint32_t k_nNoLimit = 0xFFFFFFFFu;
    bool bOn = true;
    uint32_t nLower = 0;
    uint32_t nUpper = k_nNoLimit;
};

constexpr int k_nUsageClasses = 13;
// The classes in the filter table's order.
extern const std::array<const char*, k_nUsageClasses> k_aUsageClasses;
using CUsageFilterTable = std::array<structUsageFilter, k_nUsageClasses>;

class CFilterSet {
public:
    static constexpr int k_nMsgRangeError = 62843;

    // The filter table is the usage view's, edited in place.
    explicit CFilterSet(CUsageFilterTable& table) : m_table(table) {}

    // The range texts the dialog's fields show (empty at construction).
    std::array<std::string, k_nUsageClasses> m_strRange;

    // The class's text from its bounds ("*" or "%d-%d") when it is on; an
    // off class keeps its text.
    void ShowRange(int index);
    void ShowAllRanges();
    // "全部选择": every class on and unbounded, every text "*".
    void SelectAll();

    // OK with the boxes and texts as the dialog holds them: checks every
    // switched-on class in order. All passing: the table takes the flags and
    // the bounds, -1. Else the index of the first class refused with the
    // message text for it; nothing is written.
    int Apply(const std::array<bool, k_nUsageClasses>& on, const std::array<std::string, k_nUsageClasses>& texts,
              IHWLexer* hardware, std::string& message);

    // A well-formed range text for the number system (8, 10; any other
    // allows every character).
    static bool IsRangeText(const std::string& text, unsigned numberSystem);
    // The bounds of a class's text, checked against the model's limits of
    // the class (0, 0 when the model does not describe it); false with the
    // message when refused.
    static bool CheckRange(const char* className, const std::string& text, IHWLexer* hardware,
                           structUsageFilter& bounds, std::string& message);

private:
    CUsageFilterTable& m_table;
};
