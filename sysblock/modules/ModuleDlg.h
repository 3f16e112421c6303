#pragma once
// CModuleDlg: the logic of a special module's configuration dialog, without
// widgets; the frame every member shares (analog, temperature, frequency,
// counter, weighing and GPRS modules, and the built-in analog page).
//
// The dialog edits its own copy of the module record. Its controls are kept
// here by control id, each with the text it shows; a Qt view lays them out,
// hands the user's texts and choices in before every event (Push) and shows
// them again after it (Pull). Channels are walked by sections (inputs,
// outputs, temperature channels, or all channels): each section shows one
// channel of its kind at a time, with a mode combo, previous/next buttons
// and its parameter fields.
//
// Field rule: a text is trimmed; empty passes (the item stays unconfigured
// and the module's own value applies); otherwise it must be a decimal number
// whose whole part lies in the field's range, and that whole part is what is
// stored. Fields marked "D" take a data register of the main module within
// the model's D range.
//
// OK refuses unless the dialog loaded: a dialog without a record, without a
// hardware reader, or whose definitions could not be read stores nothing.

#include "model/ExpansionModuleDef.h"
#include "sysblock/SysBlockPage.h"

#include <climits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class IHWLexer;
class ISpecModalLexer;

enum EnumModuleControlKind { MCTRL_EDIT, MCTRL_COMBO, MCTRL_STATIC, MCTRL_BUTTON };

// One control of a module dialog.
struct structModuleControl {
    EnumModuleControlKind eKind = MCTRL_EDIT;
    std::string strLabel;   // caption in front
    bool bDMark = false;    // a "D" in front: the field takes a D register
    std::string strUnit;    // small text after the field (unit, range)
    std::string strText;    // an edit's or static's text
    // An edit's text as the dialog last showed, stored or defaulted it (not
    // what the user may have typed since).
    std::string strKept;
    bool bEnabled = false;
    bool bVisible = true;
    bool bReadOnly = false;
    int nLimit = 0;         // longest text, 0 none
    std::vector<std::pair<int, std::string>> items; // combo: item data, text
    int nSelected = -1;     // combo: selected item, -1 none
};

// A parameter field of a channel, in the section's test order.
struct structFieldRule {
    enum EnumRange { RANGE_FIXED, RANGE_D };
    enum EnumDefault { DEFAULT_NONE, DEFAULT_ALWAYS, DEFAULT_WHEN_EMPTY };
    int nId = 0;
    BFMNode SpecChannel::*pNode = nullptr; // stored node (null: a member handles it)
    BFMNode SpecChannel::*pPair = nullptr; // the next register (Value + 1) goes here
    EnumRange eRange = RANGE_FIXED;
    int nLow = 0;
    int nHigh = 0;          // RANGE_D: registers left out at the top of the D range
    unsigned nEmptyMsg = 0; // required: the message when empty
    EnumDefault eDefault = DEFAULT_NONE;
    int nDefault = 0;
    int nSpecialMode = INT_MIN; // a mode with its own default
    int nSpecialDefault = 0;
};

// A field that must not lie below (or must lie above) another, tested right
// after the field nAfterId.
struct structOrderCheck {
    int nAfterId = 0;
    int nLowId = 0;
    int nHighId = 0;
    bool bStrict = false; // high must be above low (not only not below)
    unsigned nMsg = 0;
};

// A module-level D field.
struct structModuleRule {
    int nId = 0;
    BFMNode SpecModal::*pNode = nullptr;
    int nHighLess = 0;
};

class CModuleDlg {
public:
    enum EnumModes { MODES_NONE, MODES_INPUT, MODES_OUTPUT, MODES_OWN };
    struct structSection {
        int nLabelId = 0;
        std::string strLabelFormat; // "%d" takes the channel number from 1
        int nComboId = 0;           // mode combo, 0 none
        int nPrevId = 0;
        int nNextId = 0;            // 0: no navigation
        bool bOutput = false;       // the mode node is BFMModeOut
        EnumModes eModes = MODES_NONE;
        std::vector<std::pair<int, std::string>> ownModes; // MODES_OWN
        int nOwnClosed = INT_MIN;
        int nClosed = INT_MIN;      // the closed mode (INT_MIN: never closed)
        size_t nFirst = 0;          // record channel of the section's channel 0
        size_t nCount = 0;
        size_t nCurrent = 0;
        int nLastMode = -1;
        std::vector<structFieldRule> fields;
        std::vector<structOrderCheck> orders;
    };
    using Error = std::optional<structPageError>;

    CModuleDlg(const SpecModal* record, ISpecModalLexer* reader, IHWLexer* hardware);
    virtual ~CModuleDlg() = default;

    // Opening; the message to show when the definitions could not be read.
    Error Open();
    bool IsLoaded() const { return m_bLoaded; }
    std::string Title() const;

    structModuleControl& Control(int id) { return m_controls.at(id); }
    const structModuleControl& Control(int id) const { return m_controls.at(id); }
    bool HasControl(int id) const { return m_controls.count(id) != 0; }
    // The dialog's areas for a view: caption and control ids in order.
    const std::vector<std::pair<std::string, std::vector<int>>>& Areas() const { return m_areas; }
    const std::vector<std::string>& Notes() const { return m_notes; }
    const std::vector<structSection>& Sections() const { return m_sections; }

    // The user chose another item of a combo (its nSelected is set).
    void OnComboChanged(int comboId);
    // A previous/next button; the failing test when the channel cannot be left.
    Error OnButton(int buttonId);
    // A field lost the focus (members that follow fields hook in here).
    virtual void OnFieldLeft(int /*id*/) {}
    // OK: every test, then the copy takes the values; a failure keeps the
    // dialog open with the focus on the field named.
    Error OnOK();

    // The edited copy (null without a record).
    const SpecModal* Record() const { return m_pRecord.get(); }
    int DLow() const { return m_nDLow; }
    int DHigh() const { return m_nDHigh; }

    // Building the controls (members' constructors, and pages that share a
    // member's areas).
    structModuleControl& AddEdit(int id, std::string label, bool dMark, int limit = 4);
    structModuleControl& AddCombo(int id, std::string label);
    structModuleControl& AddStatic(int id, std::string text);
    void AddButtons(int prevId, int nextId);
    void AddArea(std::string caption, std::vector<int> ids) { m_areas.emplace_back(std::move(caption), std::move(ids)); }
    void AddNote(std::string note) { m_notes.push_back(std::move(note)); }
    structSection& AddSection(structSection section);
    // A section walking count channels from record channel first.
    static structSection ChannelSection(int labelId, std::string labelFormat, int comboId, int prevId, int nextId,
                                        EnumModes modes, size_t first, size_t count);
    // A D field of a section's channel.
    static structFieldRule DField(int id, BFMNode SpecChannel::*node, int highLess = 0);
    // A field of a fixed range; required when emptyMsg is set.
    static structFieldRule RangeField(int id, BFMNode SpecChannel::*node, int low, int high, unsigned emptyMsg = 0,
                                      structFieldRule::EnumDefault eDefault = structFieldRule::DEFAULT_NONE,
                                      int value = 0);
    structFieldRule* Rule(int id);

protected:
    // The mode lists and sample limits from the reader; false when they cannot
    // be read (a missing reader included). Members that use no reader say so.
    virtual bool LoadDefinitions();
    virtual void LoadModuleExtra() {}
    virtual Error CheckModuleExtra() { return std::nullopt; }
    virtual void StoreModuleExtra() {}
    // After the section's field and order tests.
    virtual Error CheckChannelExtra(const structSection& /*section*/) { return std::nullopt; }
    virtual void StoreChannelExtra(const structSection& /*section*/, SpecChannel& /*channel*/) {}
    virtual void ShowChannelExtra(const structSection& /*section*/, const SpecChannel& /*channel*/) {}


    // The trimmed field in range; the message with its range otherwise.
    Error CheckIntField(int id, int low, int high);
    // The number a field holds (its whole part); none for an empty field.
    std::optional<int> FieldValue(int id) const;
    // The field shows a node: its Value when used, else nothing.
    void ShowNode(int id, const BFMNode& node);
    void SetField(int id, const std::string& text);
    // A module-level node from its field: used with the number, or unused when empty.
    void StoreModuleNode(int id, BFMNode& node);
    Error Fail(unsigned stringId, int field, std::vector<int> args = {}) const;
    // The two-point calibration of a temperature channel: standard values
    // S1 < S2, measured values M1 < M2, and both corrected end points within
    // 1000 of the points themselves.
    Error CheckCalibration(int s1Id, int s2Id, int m1Id, int m2Id, int lowPoint, int highPoint);
    // Input and output channels: the first of each and how many.
    void CountChannels(size_t& firstIn, size_t& countIn, size_t& firstOut, size_t& countOut) const;
    SpecChannel* Channel(const structSection& section);

    std::unique_ptr<SpecModal> m_pRecord;
    ISpecModalLexer* m_pReader;
    IHWLexer* m_pHardware;
    bool m_bUsesReader = true;
    std::vector<structModuleRule> m_moduleRules; // test order
    // From the definitions.
    int m_nCloseIn = INT_MIN;
    int m_nCloseOut = INT_MIN;
    std::vector<std::pair<int, std::string>> m_inputModes;
    std::vector<std::pair<int, std::string>> m_outputModes;
    int m_nLowPoint = 0;
    int m_nHighPoint = 0;
    int m_nSampleCount = 0;
    int m_nDLow = 0;
    int m_nDHigh = 0;
    std::vector<structSection> m_sections;

private:
    Error CheckRule(const structFieldRule& rule);
    void ModeReaction(structSection& section);
    int SelectedMode(const structSection& section) const;
    // Stores the shown channel of a section (when store) and shows channel
    // show (>= 0); false with the failing test.
    Error Exchange(structSection& section, bool store, int show);
    void LabelSection(structSection& section);

    std::map<int, structModuleControl> m_controls;
    std::vector<std::pair<std::string, std::vector<int>>> m_areas;
    std::vector<std::string> m_notes;
    bool m_bLoaded = false;
};

