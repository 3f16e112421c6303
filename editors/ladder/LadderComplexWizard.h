#pragma once
// CLadderComplexWizard: what the application-instruction wizard offers and
// builds, without widgets. Everything comes from the model's instruction
// description: the function groups (all of them, or the compare group only
// in compare-contact mode), the instructions of a group in display form
// (LD12 of the description is shown LD<>), the description line, and for
// every operand its caption and the kinds it accepts: a constant in one of
// four radixes, a string, or an element name (indexable or not). A row is
// prepared for the kind chosen in it (which fields show, their limits and
// ranges); the operand texts of the rows make the instruction line.

#include <string>
#include <vector>

class IHWLexer;
class IInstLexer;

class CLadderComplexWizard {
public:
    enum EnumMode { MODE_COMPARE = 0, MODE_APPLICATION = 1 };
    static constexpr int k_nRows = 9;

    struct structGroup {
        std::string strCaption;
        int nType = -1;
    };
    struct structKind {
        std::string strText;
        bool bIndexable = false;
    };
    struct structRow {
        std::string strCaption;
        std::vector<structKind> kinds;
    };
    // How a row's fields stand for its chosen kind.
    struct structRowFields {
        std::string strElement;      // the element's name in the line ("" for constants and strings)
        std::string strValueLabel;
        std::string strValue = "0";
        bool bDigitsOnly = true;
        int nValueLimit = 64;
        bool bValueSpin = false;     // the value spin shown and enabled
        bool bValueRange = false;    // with the element's address range
        unsigned nValueFirst = 0, nValueLast = 0, nValueBase = 10;
        bool bNarrow = false;        // the value field narrowed (no spin beside it)
        bool bGroupSize = false;     // the "n值" field of a bit group
        int nGroupMin = 1, nGroupMax = 8;
        bool bIndex = false;         // the index field of an indexable element
        bool bIndexRange = false;
        unsigned nIndexFirst = 0, nIndexLast = 0, nIndexBase = 10;
        bool bQuotes = false;        // the field holds "" with the caret between
    };
    // What a row holds when the line is built.
    struct structRowEntry {
        std::string strKind;
        std::string strElement;
        bool bGroupSize = false;
        std::string strGroupSize;
        bool bValue = false;
        std::string strValue;
        bool bIndex = false;
        std::string strIndex;
    };

    CLadderComplexWizard(int mode, IInstLexer* instructions, IHWLexer* hardware);

    int Mode() const { return m_nMode; }
    const std::vector<structGroup>& Groups() const { return m_vecGroups; }
    // The instructions of a group, sorted, upper case, in display form.
    std::vector<std::string> Instructions(int type) const;
    // The description line and the operand rows of an instruction (display form).
    std::string Description(const std::string& instruction) const;
    std::vector<structRow> Rows(const std::string& instruction) const;
    // Row r (from 1) of the instruction prepared for the kind.
    structRowFields Prepare(const std::string& instruction, int row, const std::string& kind) const;
    // The operand text of a row; "" when something it needs is missing.
    static std::string OperandText(const structRowEntry& entry);
    // The instruction and its operand texts, one blank apart.
    static std::string BuildLine(const std::string& instruction, const std::vector<std::string>& operands);

    // Between the description form (LD12, PRE_ names) and the display form (LD<>).
    static std::string DisplayName(const std::string& description);
    static std::string DescriptionName(const std::string& display);
    // The radix entries, in list order (2, 8, 10, 16).
    static std::vector<std::string> RadixTexts();

private:
    std::string OperandPath(const std::string& instruction) const;

    int m_nMode;
    IInstLexer* m_pInst;
    IHWLexer* m_pHardware;
    std::vector<structGroup> m_vecGroups;
};
