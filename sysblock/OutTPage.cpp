/*
 * Keeps a choice and 128 output marks, and converts the marks to and from eight 16-bit words. Load
 * normalises the stored mode, the setters edit the state in between, and Store writes mode and
 * words together.
 */
#include "sysblock/OutTPage.h"

// Output 10 is row 1, column 2, so it sets bit 5 of word 0 (0x0020); output 17 is row 2, column 1,
// and sets bit 14 of word 1 (0x4000).
std::array<uint16_t, 8> COutTPage::Words(const std::array<bool, 128>& marks)
{
    std::array<uint16_t, 8> words{};
    for (int output = 0; output < 128; ++output) {
        if (!marks[output])
            continue;
        const int row = output / 8;
        const int column = output % 8;
        // Row 2k is the high byte of word k, row 2k+1 its low byte; column c is bit 7 - c.
        const int shift = (row % 2 == 0 ? 8 : 0) + (7 - column);
        words[row / 2] = static_cast<uint16_t>(words[row / 2] | (1u << shift));
    }
    return words;
}

// The shift must stay the same as in Words, or a load and store would move the marks.
std::array<bool, 128> COutTPage::Marks(const uint16_t (&words)[8])
{
    std::array<bool, 128> marks{};
    for (int output = 0; output < 128; ++output) {
        const int row = output / 8;
        const int shift = (row % 2 == 0 ? 8 : 0) + (7 - output % 8);
        marks[output] = (words[row / 2] >> shift) & 1;
    }
    return marks;
}

void COutTPage::Load(const structSysBlockInfo& info)
{
    switch (info.OutState.nMode) {
    case CHOICE_FREEZE:
    case CHOICE_OFF:
        m_nChoice = info.OutState.nMode;
        m_marks.fill(false);
        break;
    case CHOICE_MARKED:
        m_nChoice = CHOICE_MARKED;
        m_marks = Marks(info.OutState.wOutputs);
        break;
    // An unknown mode drops the stored words as well.
    default:
        m_nChoice = CHOICE_NONE;
        m_marks.fill(false);
        break;
    }
}

void COutTPage::Store(structSysBlockInfo& info) const
{
    if (m_nChoice == CHOICE_OFF || m_nChoice == CHOICE_FREEZE) {
        info.OutState.nMode = static_cast<int16_t>(m_nChoice);
        // The words are zeroed even if m_marks still holds marks, since Choose does not clear
        // them.
        for (uint16_t& word : info.OutState.wOutputs)
            word = 0;
        return;
    }
    // CHOICE_NONE also ends here, so storing after an unknown mode writes CHOICE_MARKED with
    // whatever marks are set.
    info.OutState.nMode = CHOICE_MARKED;
    const std::array<uint16_t, 8> words = Words(m_marks);
    for (int k = 0; k < 8; ++k)
        info.OutState.wOutputs[k] = words[k];
}

// Size 1 shows outputs 0 to 63, size 3 outputs 0 to 31, and other sizes show the full set.
bool COutTPage::Visible(int output) const
{
    const int row = output / 8;
    if (m_nTableSize == 1)
        return row < 8;
    if (m_nTableSize == 3)
        return row < 4;
    return true;
}

unsigned COutTPage::ExplanationId() const
{
    switch (m_nChoice) {
    case CHOICE_FREEZE: return 62794;
    case CHOICE_OFF: return 62795;
    case CHOICE_MARKED: return 62796;
    default: return 0;
    }
}
