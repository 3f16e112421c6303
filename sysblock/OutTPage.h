#pragma once
// COutTPage: the output states page "输出表": what the outputs do when the
// PLC goes from RUN to STOP (freeze, all off, or the marked outputs on), with
// one mark per output Y0 to Y177 (octal): output 8 × row + column.

#include "model/StringIds.h"
#include "sysblock/SysBlockPage.h"

#include <array>

class COutTPage : public CSysBlockPage {
public:
    // -1: no radio button chosen (a stored mode the page does not know).
    enum EnumChoice { CHOICE_NONE = -1, CHOICE_FREEZE = 0, CHOICE_OFF = 1, CHOICE_MARKED = 2 };

    // tableSize: the model's SaveGroupNum (1: Y0-Y77 shown; 3: Y0-Y37 shown).
    explicit COutTPage(int tableSize) : m_nTableSize(tableSize) {}

    unsigned CaptionId() const override { return k_nIdsPageOutputTable; }
    std::set<EnumSysBlockPart> Parts() const override { return {SBPART_OUTSTATE}; }
    void Load(const structSysBlockInfo& info) override;
    void Store(structSysBlockInfo& info) const override;
    // The page has no defaults button.
    void Defaults() override {}

    int Choice() const { return m_nChoice; }
    // A radio button: the marks stay as they are.
    void Choose(int choice) { m_nChoice = choice; }
    bool Marked(int output) const { return m_marks[output]; }
    void SetMarked(int output, bool on) { m_marks[output] = on; }
    bool MarksEnabled() const { return m_nChoice == CHOICE_MARKED || m_nChoice == CHOICE_NONE; }
    // Hidden outputs keep their marks and take part in OK.
    bool Visible(int output) const;
    // The explanatory text's string id (0: none).
    unsigned ExplanationId() const;

    // The eight output words of a set of marks, and back.
    static std::array<uint16_t, 8> Words(const std::array<bool, 128>& marks);
    static std::array<bool, 128> Marks(const uint16_t (&words)[8]);

private:
    int m_nTableSize;
    int m_nChoice = CHOICE_NONE;
    std::array<bool, 128> m_marks{};
};
