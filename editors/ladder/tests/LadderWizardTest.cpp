// The instruction dialogs' logic over the QX310KA model: the typed line, the
// contact wizard, the application-instruction wizard, the call dialog's
// parameters and the variable comment rows.

#include "LadderTestSupport.h"

#include "editors/ladder/LDCallParams.h"
#include "model/ILData.h"
#include "editors/ladder/LadderComplexWizard.h"
#include "editors/ladder/LadderElemNames.h"
#include "editors/ladder/LadderSimpleWizard.h"
#include "editors/ladder/LadderVarComm.h"
#include "editors/ladder/SpinStep.h"

#include "defs/InstLexer.h"
#include "model/ErrorCenter.h"
#include "model/StringTable.h"
#include "model/VarTable.h"

#include <algorithm>

namespace {

using CLadderEntryTest = CLadderFixture;

// Turns literals into the vector type that the wizards return, so whole lists can be compared,
// order included.
std::vector<std::string> strings(std::initializer_list<const char*> list) { return {list.begin(), list.end()}; }

TEST_F(CLadderEntryTest, TypedLinesInsertModifyOrAreRefusedWithTheirMessage)
{
    // A line of blanks is refused with its own message before any parsing result matters. The last
    // two arguments say whether an element is being changed and, if so, its type; -1 goes with
    // inserting.
    EXPECT_FALSE(m_doc.EnterLine("  ", false, -1));
    EXPECT_EQ(LastMessage(), g_fLoadString(63096));

    m_doc.MoveCaretTo(0, 0);
    EXPECT_TRUE(m_doc.EnterLine("LD X0", false, -1));
    // An entry goes in at the caret, so the test places the caret itself before each line instead
    // of relying on where the previous entry left it.
    m_doc.MoveCaretTo(0, 1);
    EXPECT_TRUE(m_doc.EnterLine("OUT Y0", false, -1));
    // Canonical brings the expected text into the same form that Grid gives, so spacing in the
    // literal does not matter.
    EXPECT_EQ(Grid(), Canonical("[X0] (Y0)\n"));

    // ORB becomes a vertical line at the caret.
    m_doc.MoveCaretTo(1, 1);
    ASSERT_TRUE(m_doc.EnterLine("ORB", false, -1));
    EXPECT_TRUE(m_doc.HasVLine(1, 1));

    // A coil takes an output line, never a contact line.
    m_doc.MoveCaretTo(0, 1);
    EXPECT_FALSE(m_doc.EnterLine("LD X1", true, LD_COIL));
    EXPECT_EQ(LastMessage(), g_fLoadString(62809));
    // With the change flag set, the coil under the caret is replaced in place: Y0 at row 0, column
    // 1 becomes Y2.
    EXPECT_TRUE(m_doc.EnterLine("OUT Y2", true, LD_COIL));
    EXPECT_EQ(m_doc.GetElemByCoor(0, 1)->GetText(), "Y2");

    // A misspelt mnemonic: one line on the output pane's compile page, nothing changed.
    CErrorCenter::ClearAllMessage();
    const std::string before = Grid();
    EXPECT_FALSE(m_doc.EnterLine("LDX X1", false, -1));
    EXPECT_EQ(CErrorCenter::GetMessageCount(ERROR_PAGE_COMPILE), 1u);
    EXPECT_EQ(Grid(), before);

    // Without a verifier nothing can be checked.
    m_host.pILVerifier = nullptr;
    // LD X3 is well formed, so the refusal and its message can only come from the missing
    // verifier.
    EXPECT_FALSE(m_doc.EnterLine("LD X3", false, -1));
    EXPECT_EQ(LastMessage(), g_fLoadString(63097));
    EXPECT_EQ(Grid(), before);
}

TEST_F(CLadderEntryTest, TheContactWizardOffersTheModelsNamesInDisplayOrder)
{
    IInstLexer* inst = Model().inst;
    // The whole list is compared, so both the set of names and their order are fixed. The order is
    // neither alphabetical nor the same for each instruction.
    EXPECT_EQ(CLadderSimpleWizard("LD", LD_CONTACT_NO, inst, Model().hw).Names(),
              strings({"X", "M", "SM", "C", "T", "Y", "LM", "S"}));
    EXPECT_EQ(CLadderSimpleWizard("OUT", LD_COIL, inst, Model().hw).Names(), strings({"Y", "M", "S", "LM", "SM"}));
    EXPECT_EQ(CLadderSimpleWizard("STL", LD_STEP_COIL, inst, Model().hw).Names(), strings({"S"}));
    // An unknown instruction and missing lexer and hardware pointers both give an empty list
    // instead of a failure, so a caller can build the wizard without checking first.
    EXPECT_TRUE(CLadderSimpleWizard("NOSUCH", LD_CONTACT_NO, inst, Model().hw).Names().empty());
    EXPECT_TRUE(CLadderSimpleWizard("LD", LD_CONTACT_NO, nullptr, nullptr).Names().empty());

    const CLadderSimpleWizard ld("LD", LD_CONTACT_NO, inst, Model().hw);
    const auto x = ld.Field("X");
    ASSERT_TRUE(x.bHasRange);
    // X points are numbered in octal, so the base tells the spin button to go from 7 to 10.
    EXPECT_EQ(x.nBase, 8u);
    EXPECT_EQ(g_fSpinStepped("7", 8, x.nFirst, x.nLast, 1), "10");
    // The limits carry the address as it is written: the decimal digits of nLast are the octal
    // text of the last point. Stepping up from there wraps to the first point, and stepping down
    // from 0 wraps to the last.
    EXPECT_EQ(g_fSpinStepped(std::to_string(x.nLast), 8, x.nFirst, x.nLast, 1), "0");
    EXPECT_EQ(g_fSpinStepped("0", 8, x.nFirst, x.nLast, -1), std::to_string(x.nLast));
    EXPECT_EQ(g_fSpinStepped("9", 10, 0, 9, 1), "0");
    // Text that is not a number counts as no position at all, and the step lands on the first
    // value, 5, rather than on 6.
    EXPECT_EQ(g_fSpinStepped("abc", 10, 5, 9, 1), "5");

    // A bit of a data word: a point can be typed, no spin, D in the line.
    const auto bit = ld.Field("Dx.y");
    EXPECT_EQ(bit.strText, "0.0");
    EXPECT_FALSE(bit.bDigitsOnly);
    EXPECT_FALSE(bit.bSpin);
    // Only the D of the name Dx.y goes into the line; the typed text supplies both the word and
    // the bit, which gives D0.0.
    EXPECT_EQ(ld.BuildLine("Dx.y", bit.strText), "LD D0.0");
    EXPECT_EQ(ld.BuildLine("M", "2047"), "LD M2047");
    // BuildLine does not check the number. An empty field gives an incomplete line, which is left
    // for the entry of the line to refuse.
    EXPECT_EQ(ld.BuildLine("X", ""), "LD X");
}

TEST_F(CLadderEntryTest, TheApplicationWizardReadsGroupsInstructionsAndOperandRows)
{
    const CLadderComplexWizard app(CLadderComplexWizard::MODE_APPLICATION, Model().inst, Model().hw);
    ASSERT_GT(app.Groups().size(), 2u);
    // Type 0 is the group that the full list is read from, and type 1 holds the comparisons. The
    // compare mode below offers type 1 alone.
    EXPECT_EQ(app.Groups()[0].nType, 0);
    EXPECT_EQ(app.Groups()[1].nType, 1);
    const std::vector<std::string> all = app.Instructions(0);
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));
    EXPECT_NE(std::find(all.begin(), all.end(), "MOV"), all.end());

    const CLadderComplexWizard compare(CLadderComplexWizard::MODE_COMPARE, Model().inst, Model().hw);
    ASSERT_EQ(compare.Groups().size(), 1u);
    EXPECT_EQ(compare.Groups()[0].nType, 1);
    const std::vector<std::string> compares = compare.Instructions(1);
    // The comparison forms of LD, AND and ORD are separate instructions here, 32-bit ones
    // included, so a sample of each is looked up.
    for (const char* name : {"LD=", "LD<>", "LD>=", "AND<=", "ORD>"})
        EXPECT_NE(std::find(compares.begin(), compares.end(), name), compares.end()) << name;
    // The description uses a name without comparison signs, so the >= of LD>= is replaced by
    // digits.
    EXPECT_EQ(CLadderComplexWizard::DescriptionName("LD>="), "LD20");
    // Turning digits back into signs must leave alone a name that merely ends in digits, as CRC16
    // does.
    EXPECT_EQ(CLadderComplexWizard::DisplayName("CRC16"), "CRC16");

    // MOV: a decimal constant and the element D.
    const auto rows = app.Rows("MOV");
    // One row for the source and one for the destination.
    ASSERT_EQ(rows.size(), 2u);
    const auto& kinds = rows[0].kinds;
    const std::vector<std::string> radix = CLadderComplexWizard::RadixTexts();
    EXPECT_EQ(kinds[0].strText, radix[0]);
    // D must be offered as a kind and also be marked as indexable, or the dialog could not build
    // an operand such as D10Z2.
    EXPECT_NE(std::find_if(kinds.begin(), kinds.end(), [](const auto& k) { return k.strText == "D" && k.bIndexable; }),
              kinds.end());
    // Prepare numbers the operands from 1, while Rows returns a vector counted from 0: operand 1
    // here is rows[0] above.
    const auto decimal = app.Prepare("MOV", 1, radix[2]);
    EXPECT_FALSE(decimal.bDigitsOnly);  // a sign may be typed
    const auto d = app.Prepare("MOV", 2, "D");
    EXPECT_TRUE(d.bValueSpin);
    EXPECT_TRUE(d.bIndex);
    EXPECT_EQ(d.strElement, "D");
    // The fields stand in pairs: kind and element, then a flag and its text for the group size,
    // for the value and for the index.
    CLadderComplexWizard::structRowEntry first{radix[2], "", false, "", true, "100", false, ""};
    CLadderComplexWizard::structRowEntry second{"D", "D", false, "", true, "10", true, ""};
    EXPECT_EQ(CLadderComplexWizard::BuildLine("MOV", {CLadderComplexWizard::OperandText(first),
                                                      CLadderComplexWizard::OperandText(second)}),
              "MOV 100 D10");
    // Only the kind and the value change; the prefix 16# comes from the hexadecimal entry of the
    // radix list, while the decimal one adds none.
    first.strKind = radix[3];
    first.strValue = "FF";
    EXPECT_EQ(CLadderComplexWizard::OperandText(first), "16#FF");
    // The index field is used once it holds text: an empty one gave D10 above, and 2 gives D10Z2.
    second.strIndex = "2";
    EXPECT_EQ(CLadderComplexWizard::OperandText(second), "D10Z2");
    // Without a value the operand is empty even though an index is still filled in, so no half
    // operand like DZ2 can reach the line.
    second.strValue.clear();
    EXPECT_EQ(CLadderComplexWizard::OperandText(second), "");
    // A bit group is put together as K, the group size, the element and the first number: K, 4, M
    // and 0 give K4M0.
    const CLadderComplexWizard::structRowEntry group{"KnM", "M", true, "4", true, "0", false, ""};
    EXPECT_EQ(CLadderComplexWizard::OperandText(group), "K4M0");
    const CLadderComplexWizard::structRowEntry wordBit{"Dx.y", "Dx.y", false, "", true, "10.3", false, ""};
    EXPECT_EQ(CLadderComplexWizard::OperandText(wordBit), "D10.3");

    // Bit-group sizes: 16-bit 1..4, 32-bit 5..8, SWAP 4 only.
    const auto mov = app.Prepare("MOV", 2, "KnM");
    // The size counts groups of four bits, so 4 covers a 16-bit word and 8 covers 32 bits.
    EXPECT_TRUE(mov.bGroupSize);
    EXPECT_EQ(std::make_pair(mov.nGroupMin, mov.nGroupMax), std::make_pair(1, 4));
    EXPECT_EQ(mov.strElement, "M");
    const auto dmov = app.Prepare("DMOV", 2, "KnM");
    EXPECT_EQ(std::make_pair(dmov.nGroupMin, dmov.nGroupMax), std::make_pair(5, 8));
    const auto swap = app.Prepare("SWAP", 1, "KnM");
    // Equal limits leave SWAP a single possible size.
    EXPECT_EQ(std::make_pair(swap.nGroupMin, swap.nGroupMax), std::make_pair(4, 4));

    // ASC: a string of up to 8 characters, then the destination.
    const auto asc = app.Rows("ASC");
    ASSERT_EQ(asc.size(), 2u);
    ASSERT_EQ(asc[0].kinds.size(), 1u);
    EXPECT_EQ(asc[0].kinds[0].strText, LadderElemNames::Name(LadderElemNames::k_nBitString));
    EXPECT_EQ(app.Prepare("ASC", 1, asc[0].kinds[0].strText).nValueLimit, 8);
    // The same string kind behaves differently by instruction: in MOV the field starts with a pair
    // of quotes already in place, and its limit is 34 instead of 8.
    const auto quoted = app.Prepare("MOV", 1, LadderElemNames::Name(LadderElemNames::k_nBitString));
    EXPECT_EQ(quoted.strValue, "\"\"");
    EXPECT_EQ(quoted.nValueLimit, 34);
}

// An instruction description of one instruction whose operand has no caption.
class CCaptionlessLexer : public IInstLexer {
public:
    // The methods this test does not need return 0 and leave their output arguments untouched.
    int GetAllILOperand(std::vector<std::string>&) override { return 0; }
    int GetParsTyByIns(const char*, std::vector<unsigned>&) override { return 0; }
    int GetCastByCode(int, int&, std::string&) override { return 0; }
    int GetInstructionDesc(structCommand*) override { return 0; }
    int CheckArguNum(const char*, unsigned) override { return 0; }
    int IsInstructionValid(const char*) override { return 0; }
    int GetCastType(const char*, structOperand*) override { return 0; }
    // Returning 1 reports success. The number of types sets the number of operands, so two entries
    // make two rows.
    int GetParamsByIns(const char*, std::vector<unsigned>& types, std::vector<unsigned>& typesZ) override
    {
        types = {1u << 7, 1u << 7};
        typesZ = {0, 0};
        return 1;
    }
    int GetOperandDesc(const char*, std::vector<std::string>& captions) override
    {
        // The first caption is empty and the second is filled, so one call shows both the
        // replacement name and a caption that is kept.
        captions = {"", "目标"};
        return 1;
    }
    int GetInsByFuncType(const char*, unsigned, std::vector<std::string>&, EnumInstructTreeType) override { return 0; }
    int GetAllFuncType(const char*, std::vector<std::string>&, std::vector<std::string>&) override { return 0; }
    int GetCompareCaption(const char*, unsigned, std::string&) override { return 0; }
    int ParseCommand(structCommand*) override { return 0; }
    int GetInsElemType(const std::string&, int&) override { return 0; }
    int GetOperandRange(const char*, unsigned, unsigned&, unsigned&, unsigned&) override { return 0; }
    int GetPhaseOffset(const std::string&, std::vector<structElemPhaseDiv>&) override { return 0; }
    int GetInsDescByName(const char*, std::string&) override { return 0; }
    void ReleaseLexer() override {}
    unsigned GetElemType(const char*) override { return 0; }
};

TEST_F(CLadderEntryTest, AnOperandWithoutCaptionIsNamedByItsNumber)
{
    CCaptionlessLexer lexer;
    // No hardware description is passed, so the rows have to come from the lexer alone.
    const auto rows = CLadderComplexWizard(CLadderComplexWizard::MODE_APPLICATION, &lexer, nullptr).Rows("XYZ");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].strCaption, "操作数1");
    EXPECT_EQ(rows[1].strCaption, "目标");
}

// Makes a local variable with a data type, so it counts as a parameter unless the test clears the
// type. The address follows the length of the name, so two names of equal length share one.
CLVTItem local(const std::string& name, int io, int check = 0)
{
    CLVTItem item;
    item.strName = name;
    item.strAddress = "LM" + std::to_string(name.size());
    item.nIOType = io;
    item.nDataType = 2;
    item.nCheckResult = check;
    return item;
}

TEST_F(CLadderEntryTest, TheCallDialogReadsParametersAndPassedValues)
{
    // The first argument is the file number of the calling program. With no file list the object
    // still takes the old line apart: the called name comes out in capitals, and the rest is kept
    // as one text.
    const CLDCallParams change(5, nullptr, "CALL sub1 D0 5");
    EXPECT_EQ(change.CalledName(), "SUB1");
    EXPECT_EQ(change.PassedValues(), "D0 5");
    // The values are fitted to the rows of the subroutine: one row takes only D0, and with three
    // rows the third gets no value instead of an invented one.
    EXPECT_EQ(change.ValuesForRows(1), strings({"D0"}));
    EXPECT_EQ(change.ValuesForRows(3), strings({"D0", "5"}));
    EXPECT_TRUE(CLDCallParams(5, nullptr, "CALL SUB1").PassedValues().empty());

    // A value of blanks counts as missing. The bad row is counted from 1, so the second entry is
    // reported as 2.
    const auto empty = CLDCallParams::JoinValues({"D0", "   "});
    EXPECT_FALSE(empty.bOk);
    EXPECT_EQ(empty.nBadRow, 2);
    EXPECT_EQ(empty.nMessage, 62827u);
    // A line break inside a value would split the instruction line, so it is refused with a
    // message of its own.
    EXPECT_EQ(CLDCallParams::JoinValues({"A\nB"}).nMessage, 62826u);
    // Blanks around a value are trimmed before joining, since a blank is what separates the values
    // in the line.
    EXPECT_EQ(CLDCallParams::JoinValues({" D0 ", "5"}).strText, "D0 5");
    EXPECT_EQ(CLDCallParams::BuildLine("SUB1", ""), "CALL SUB1");

    // Temporaries and variables without data type are no parameters; every
    // other one is, as the compile counts it (a call that left out a marked
    // or unnamed one would pass too few values).
    CLVTList list;
    // A list holding only a temporary must give no parameters at all.
    list.Add(local("T1", LVT_TEMP));
    EXPECT_TRUE(CLDCallParams::ParametersOf(list).empty());
    list.Add(local("IN1", LVT_IN));
    list.Add(local("BAD", LVT_OUT, 1));
    list.Add(local("", LVT_OUT));
    CLVTItem untyped = local("UNTYPED", LVT_IN);
    untyped.nDataType = 0;
    list.Add(untyped);
    list.Add(local("OUT1", LVT_OUT));
    const auto params = CLDCallParams::ParametersOf(list);
    // Six variables went in. T1 and UNTYPED drop out, and the four others keep the order of the
    // list, which is the order in which the call passes its values.
    ASSERT_EQ(params.size(), 4u);
    EXPECT_EQ(params[0].strName, "IN1");
    EXPECT_EQ(params[0].strIOType, "IN");
    EXPECT_EQ(params[1].strName, "BAD");
    EXPECT_EQ(params[2].strName, "");
    EXPECT_EQ(params[3].strName, "OUT1");

    // The project's subroutines other than the calling program, by caption;
    // a file's parameters from its open editor first, else from the file.
    CTempDir dir;
    CLDData sub;
    sub.GetLVTList().Add(local("SAVED", LVT_IN));
    const std::string path = (dir.path / "SUB2.LD").string();
    // Writes a real file, because for a program with no open editor the parameters are read from
    // disk.
    ASSERT_TRUE(sub.SaveFile(path));
    FilePropList files;
    files.push_back({.nFileID = 1, .FileType = k_nFileLD, .ProgType = k_nProgMain, .Caption = "MAIN"});
    files.push_back({.nFileID = 2, .FileType = k_nFileLD, .ProgType = k_nProgSubroutine, .FileName = path, .Caption = "SUB2"});
    files.push_back({.nFileID = 3, .FileType = k_nFileLD, .ProgType = k_nProgSubroutine, .Caption = "OWN"});
    files.push_back({.nFileID = 4, .FileType = k_nFileLD, .ProgType = k_nProgSubroutine, .Caption = "ASUB"});
    // File 3 is the calling program, so OWN is left out, and MAIN is left out because it is no
    // subroutine.
    const CLDCallParams calls(3, &files, "");
    ASSERT_EQ(calls.Subroutines().size(), 2u);
    // Sorted by caption, ASUB comes first although its file number 4 is higher than that of SUB2.
    EXPECT_EQ(calls.Subroutines()[0].strCaption, "ASUB");
    EXPECT_EQ(calls.Subroutines()[1].nFileID, 2);
    ASSERT_EQ(calls.Parameters(2).size(), 1u);
    EXPECT_EQ(calls.Parameters(2)[0].strName, "SAVED");
    EXPECT_TRUE(calls.Parameters(4).empty());  // no file
    // An instruction-list subroutine's parameters come from its file as well.
    CILData written;
    written.GetLVTList().Add(local("TYPED", LVT_IN));
    const std::string ilPath = (dir.path / "SUB5.IL").string();
    ASSERT_TRUE(written.SaveFile(ilPath));
    files.push_back({.nFileID = 5, .FileType = k_nFileIL, .ProgType = k_nProgSubroutine, .FileName = ilPath, .Caption = "SUB5"});
    const CLDCallParams withIL(3, &files, "");
    ASSERT_EQ(withIL.Parameters(5).size(), 1u);
    EXPECT_EQ(withIL.Parameters(5)[0].strName, "TYPED");

    CLadderDoc open;
    open.GetLVTList()->Add(local("UNSAVED", LVT_IN));
    m_host.openDocuments.push_back({2, &open});
    // The same object answered SAVED for file 2 before. That it now answers UNSAVED shows that the
    // open editors are looked up at each call and not remembered from an earlier one.
    ASSERT_EQ(calls.Parameters(2).size(), 1u);
    EXPECT_EQ(calls.Parameters(2)[0].strName, "UNSAVED");
}

TEST_F(CLadderEntryTest, VariableRowsSkipConstantsLocalsAndWordBits)
{
    CGVTList list;
    const structCheckResult mov = Verify("MOV 10 D100");
    // The flags run parallel to the operand texts: 10 is marked as a constant and skipped, so D100
    // alone gets a row.
    const auto rows = CLadderVarComm::BuildRows(mov.lstOperandText, mov.arrConstFlag, list);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].strElement, "D100");
    EXPECT_EQ(rows[0].strTable, CLadderVarComm::DefaultTableName());
    EXPECT_TRUE(CLadderVarComm::BuildRows(strings({"LM0", "V1", "D10.3"}), {0, 0, 0}, list).empty());
    // An element used twice gets one row, otherwise two rows could give it different names.
    EXPECT_EQ(CLadderVarComm::BuildRows(strings({"D1", "D1"}), {0, 0}, list).size(), 1u);

    // An element with a name keeps it and its table; only the comment is open.
    CGVTItem named;
    named.strName = "PUMP";
    named.strAddress = "Y0";
    list.Add(named);
    // The lookup ignores case: y0 finds the variable stored for Y0.
    const auto existing = CLadderVarComm::BuildRows(strings({"y0"}), {0}, list);
    ASSERT_EQ(existing.size(), 1u);
    EXPECT_EQ(existing[0].strName, "PUMP");
    EXPECT_FALSE(existing[0].bNameEditable);
    EXPECT_FALSE(existing[0].bTableEditable);
}

TEST_F(CLadderEntryTest, VariableNamesAndCommentsAreCheckedAndARefusalChangesNothing)
{
    // Takes the place of the real keyword check and knows only LD, so the refusal of that name
    // below comes from this function.
    const auto keyword = [](const std::string& w) { return w == "LD"; };
    const std::string table = CLadderVarComm::DefaultTableName();
    // Makes a row as the dialog would for an element without a variable yet, with name and table
    // both open for editing.
    auto row = [&](const std::string& element, const std::string& name, const std::string& comment = "") {
        return CLadderVarComm::structRow{element, name, comment, table, true, true};
    };
    // One name for each rule: it starts with a digit, it holds a hyphen, it is a keyword, or it
    // reads as an element address.
    for (const char* bad : {"1ABC", "A-B", "LD", "X10"}) {
        CGVTList list;
        // The list is new for each name, so an earlier entry cannot cause the refusal.
        const auto outcome = CLadderVarComm::Enter({row("D0", bad)}, list, keyword);
        EXPECT_FALSE(outcome.bOk) << bad;
        EXPECT_EQ(outcome.strMessage, std::string("变量名称[ ") + bad + " ] 输入错误，请检查!");
        EXPECT_EQ(list.GetCount(), 0);
    }
    for (const char* good : {"ABC_1", "水泵"}) {
        CGVTList list;
        EXPECT_TRUE(CLadderVarComm::Enter({row("D0", good)}, list, keyword).bOk) << good;
        ASSERT_EQ(list.GetCount(), 1);
        EXPECT_EQ(list.Items()[0].strAddress, "D0");
    }
    // 40 GBK bytes pass, 41 do not.
    const std::string forty = std::string(38, 'a') + "水";
    {
        CGVTList list;
        EXPECT_TRUE(CLadderVarComm::Enter({row("D0", "A", forty)}, list, keyword).bOk);
        CGVTList other;
        const auto outcome = CLadderVarComm::Enter({row("D0", "A", forty + "b")}, other, keyword);
        EXPECT_FALSE(outcome.bOk);
        EXPECT_EQ(outcome.strMessage, "变量注释[ A ] 输入错误，请检查!");
    }
    // The second row's name was given by the first row: refused, and the
    // first row is not entered either (the list is unchanged).
    CGVTList list;
    // SPEED and speed are the same name, so the comparison ignores case and also has to cover
    // names given earlier in the same call, not just those in the list.
    const auto outcome = CLadderVarComm::Enter({row("D0", "SPEED"), row("D1", "speed")}, list, keyword);
    EXPECT_FALSE(outcome.bOk);
    // This row number counts from 0, unlike nBadRow of the call dialog, so the second row is 1.
    EXPECT_EQ(outcome.nRow, 1);
    EXPECT_EQ(outcome.strMessage, "变量名称[ speed ] 已经存在,请重新输入!");
    EXPECT_EQ(list.GetCount(), 0);
    // A row without a table.
    auto noTable = row("D0", "A");
    noTable.strTable.clear();
    const auto missing = CLadderVarComm::Enter({noTable}, list, keyword);
    // The missing table has its own flag, so a caller can tell it from a wrong name or comment
    // without reading the message.
    EXPECT_TRUE(missing.bTableMissing);
    EXPECT_EQ(missing.strMessage, "请选择要加入的全局变量表!");
}

} // namespace
