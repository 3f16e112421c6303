#pragma once
// CTerminalPage: the terminal configuration pages of the QXNW series, one for
// the 16 input terminals X0-X17 and one for the 22 output terminals Y0-Y25
// (numbers in octal). One terminal is shown at a time; a radio group chooses
// its kind, check boxes add option bits, and the hexadecimal field shows the
// resulting type word, which the user may also type. Choices survive moving
// between terminals in the page's own copy of the block; OK writes the copy.
//
// Input block:  head word, 16 type words, 16 filter times, 16 sample counts.
// Output block: head word, 22 type words.
//
// In the system-block sheet the input page is CTerminalInPage and the output
// page CTerminalOutPage; each edits its block of the record
// (structSysBlockInfo::TerminalIn / TerminalOut). OK is refused only while
// the shown terminal's field is not a hexadecimal number.

#include "model/StringIds.h"
#include "sysblock/SysBlockPage.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct structTerminalKind {
    const char* text;
    uint16_t wKind;
};

class CTerminalPage : public CSysBlockPage {
public:
    enum EnumControl { CTRL_DIAGNOSIS, CTRL_OVERLOAD, CTRL_FILTER, CTRL_SAMPLES };
    static constexpr uint16_t k_wDiagnosis = 0x40;
    static constexpr uint16_t k_wOverload = 0x80;
    static constexpr int k_nInputs = k_nTerminalInputs;
    static constexpr int k_nOutputs = k_nTerminalOutputs;

    explicit CTerminalPage(bool input);

    // The sheet's side: the page's block of the record.
    unsigned CaptionId() const override { return m_bInput ? k_nIdsPageTerminalIn : k_nIdsPageTerminalOut; }
    std::string Title() const override;
    std::set<EnumSysBlockPart> Parts() const override;
    void Load(const structSysBlockInfo& info) override;
    std::optional<structPageError> Validate() const override { return CheckHex(); }
    void Store(structSysBlockInfo& info) const override;
    // A fresh project's block into the page's copy; the shown terminal stays.
    void Defaults() override;
    // Why the project's block could not be read at Load (the page then shows
    // the defaults); empty otherwise.
    const std::string& LoadError() const { return m_strLoadError; }

    bool IsInput() const { return m_bInput; }
    int Count() const { return m_bInput ? k_nInputs : k_nOutputs; }
    // The radio group's entries.
    const std::vector<structTerminalKind>& Kinds() const;
    // The option bits of this page (0x40; and 0x80 on the output page).
    uint16_t OptionMask() const { return m_bInput ? k_wDiagnosis : k_wDiagnosis | k_wOverload; }
    // The items of the filter and sample-count lists.
    static std::vector<std::string> ListItems();

    // The block in words (head first); a block of another length is refused
    // and the page shows the defaults.
    bool LoadBlock(const std::vector<uint16_t>& block);
    // The shown terminal is taken in first; refused while the field cannot be read.
    std::optional<structPageError> StoreBlock(std::vector<uint16_t>& block);
    static size_t BlockWords(bool input) { return g_fTerminalBlockWords(input); }

    int Index() const { return m_nIndex; }
    std::string Caption() const; // "X10配置", "Y25配置"
    bool CanPrevious() const { return m_nIndex > 0; }
    bool CanNext() const { return m_nIndex < Count() - 1; }
    // Stores the shown terminal and shows its neighbour; refused (nothing
    // moves) while the field cannot be read.
    std::optional<structPageError> Previous();
    std::optional<structPageError> Next();

    // The shown terminal's controls.
    int Radio() const { return m_nRadio; } // -1 before any kind matched
    bool Option(uint16_t bit) const { return (m_wOptions & bit) != 0; }
    bool IsEnabled(EnumControl control) const;
    const std::string& HexText() const { return m_strHex; }
    void SetHexText(const std::string& text) { m_strHex = text; }
    const std::string& FilterText() const { return m_strFilter; }
    void SetFilterText(const std::string& text) { m_strFilter = text; }
    const std::string& SamplesText() const { return m_strSamples; }
    void SetSamplesText(const std::string& text) { m_strSamples = text; }
    // A radio click and a check-box click.
    void ChooseKind(int radio);
    void SetOption(uint16_t bit, bool on);

    // Why the field cannot be read, or none.
    std::optional<structPageError> CheckHex() const;

private:
    void Show(int index);
    std::optional<structPageError> TakeShown();
    // The page's copy with the shown terminal's fields in (the field readable).
    std::vector<uint16_t> WithShown() const;
    void WriteHex();

    bool m_bInput;
    std::vector<uint16_t> m_block;
    int m_nIndex = 0;
    int m_nRadio = -1;
    int m_nEnabledRadio = -1; // the kind whose click set the enabled state
    uint16_t m_wKind = 0;
    uint16_t m_wOptions = 0;
    std::string m_strHex, m_strFilter, m_strSamples;
    std::string m_strLoadError;
};

// The pages of the sheet, input first.
class CTerminalInPage : public CTerminalPage {
public:
    CTerminalInPage() : CTerminalPage(true) {}
};
class CTerminalOutPage : public CTerminalPage {
public:
    CTerminalOutPage() : CTerminalPage(false) {}
};

// A type word as typed: hexadecimal with or without "0x"/"0X"; the low 16
// bits of a wider value; none for a text that is not a hexadecimal number.
std::optional<uint16_t> g_fTerminalHex(const std::string& text);
