// IL text read into the SFC model: the elements, links and network trees
// built, the located messages of faulty texts, and that the model written
// back as IL compiles to the UCode of the original text.

#include "ModelConvertTest.h"
#include "UnitsEnv.h"

#include "model/ILData.h"
#include "model/SFCData.h"
#include "model/VarTable.h"

#include <gtest/gtest.h>

#include <sstream>
#include <thread>

namespace {

std::vector<std::string> Describe(CSFCElemMap& map) { return g_fDescribeModel(map); }

class ILModelReaderTest : public ConvertTest {
protected:
    void SetUp() override
    {
        ConvertTest::SetUp();
        ASSERT_TRUE(env.Load(ShippedModel()));
        Kind(k_nProgMain);
    }
    void Kind(int kind)
    {
        structFileProp unit;
        unit.FileType = k_nFileIL;
        unit.ProgType = kind;
        unit.FileName = "/project/MAIN.il";
        unit.Caption = "MAIN";
        converter.SetFileProp(unit);
    }
    bool Build(const std::string& text)
    {
        CErrorCenter::ClearAllMessage();
        model = std::make_unique<CSFCData>();
        return converter.BuildModelFromIL(g_fSemicolonLines(text), *model->GetSFCMap());
    }
    // The messages as "code@line:argument".
    static std::vector<std::string> Seen()
    {
        std::vector<std::string> out;
        structErrorMessage m;
        for (int i = 0; CErrorCenter::GetMessage(i, ERROR_PAGE_COMPILE, m); ++i)
            out.push_back(m.strCode + "@" + std::to_string(m.nILLine) + (m.strArgument.empty() ? "" : ":" + m.strArgument));
        return out;
    }
    std::string Compile(const std::vector<std::string>& lines) { return g_fCompileMainUCode(env, lines); }

    CModelEnv env;
    CGrafcomp converter{0, &env.dc};
    std::unique_ptr<CSFCData> model;
};

TEST_F(ILModelReaderTest, ProgramsBuildTheirModel)
{
    struct Case {
        const char* text;
        std::vector<std::string> model;
    } cases[] = {
        {"", {}},
        {"LD X0;LD X1;ANB;OUT Y0", {"LAD0#-1@0 S(S(X0,X1),Y0)"}},
        {"LD X0;OUT Y0;LD X1;OR X2;OUT Y1", {"LAD0#-1@0 S(X0,Y0) S(P(X1,X2),Y1)"}},
        {"LD X0;MPS;AND X1;OUT Y0;MPP;AND X2;OUT Y1", {"LAD0#-1@0 S(X0,P(S(X1,Y0),S(X2,Y1)))"}},
        {"LD X0;OUT Y0;OUT Y1", {"LAD0#-1@0 S(X0,P(Y0,Y1))"}},
        {"LD X0;LD X1;LD X2;ANB;ORB;OUT Y0", {"LAD0#-1@0 S(P(X0,S(X1,X2)),Y0)"}},
        {"STL S0;LD X0;SET S20;STL S20;LD X1;OUT S0;RET",
         {"IS0#1@0", "T[IS0>SS20]#1@2 S(X0,TRANS)", "SS20#1@2", "T[SS20>JS0]#1@5 S(X1,TRANS)", "JS0#1@5"}},
        {"STL S0;LD X0;SET S21;SET S22;STL S21;STL S22;LD X2;SET S30;RET",
         {"IS0#1@0", "T[IS0>SS21,SS22]#1@2 S(X0,TRANS)", "SS21#1@2", "SS22#1@3", "T[SS21,SS22>SS30]#1@5 S(X2,TRANS)",
          "SS30#1@7"}},
        // A comment between the STL lines keeps the merge.
        {"STL S0;LD X0;SET S21;SET S22;STL S21;// wait;STL S22;LD X2;SET S30;RET",
         {"IS0#1@0", "T[IS0>SS21,SS22]#1@2 S(X0,TRANS)", "SS21#1@2", "SS22#1@3",
          "T[SS21,SS22>SS30]#1@6 # wait S(X2,TRANS)", "SS30#1@8"}},
        // Two conditions of one step: a selection divergence.
        {"STL S0;LD X0;SET S20;LD X1;SET S21;RET",
         {"IS0#1@0", "T[IS0>SS20]#1@2 S(X0,TRANS)", "SS20#1@2", "T[IS0>SS21]#1@4 S(X1,TRANS)", "SS21#1@4"}},
        // An output right after STL hangs on the step's rail.
        {"STL S0;OUT Y0;LD X0;SET S20;RET", {"IS0#1@0 Y0", "T[IS0>SS20]#1@3 S(X0,TRANS)", "SS20#1@3"}},
        {"STL S0;LD X0;RST S20;RET", {"IS0#1@0", "T[IS0>RS20]#1@2 S(X0,TRANS)", "RS20#1@2"}},
        // Outside STL, and on SM and SD anywhere, SET is an ordinary instruction.
        {"LD X0;SET S20", {"LAD0#-1@0 S(X0,SET S20)"}},
        {"STL S0;LD X0;SET SM8;RST SM9;LD X1;SET S20;RET",
         {"IS0#1@0 S(X0,P(SET SM8,RST SM9))", "T[IS0>SS20]#1@5 S(X1,TRANS)", "SS20#1@5"}},
        // MC labels compare by their number.
        {"LD X0;MC 1;LD X1;MC 2;LD X2;OUT Y0;MCR 2;MCR 1",
         {"LAD0#-1@0 S(X0,MC 1) S(X1,MC 2) S(X2,Y0) MCR 2 MCR 1"}},
        // NOP does nothing to the power flow and has no element of its own.
        {"LD X0;NOP;OUT Y0", {"LAD0#-1@0 S(X0,Y0)"}},
        {"NOP;LD X0;OUT Y0;NOP", {"LAD0#-1@1 S(X0,Y0)"}},
        // Blank and comment lines count in the line numbers.
        {"// head;;LD X0;OUT Y0;;STL S0;LD X1;SET S20;RET;// tail",
         {"LAD0#-1@2 # head S(X0,Y0)", "IS0#1@5", "T[IS0>SS20]#1@7 S(X1,TRANS)", "SS20#1@7", "LAD1#-1@9 # tail"}},
        // A ladder block between two charts, and the second chart's own number.
        {"STL S0;LD X0;SET S20;RET;LD X1;OUT Y1;STL S1;LD X2;SET S21;RET",
         {"IS0#1@0", "T[IS0>SS20]#1@2 S(X0,TRANS)", "SS20#1@2", "LAD0#-1@4 S(X1,Y1)", "IS1#2@6",
          "T[IS1>SS21]#2@8 S(X2,TRANS)", "SS21#2@8"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_TRUE(Build(c.text)) << ::testing::PrintToString(Seen());
        EXPECT_EQ(Describe(*model->GetSFCMap()), c.model);
        EXPECT_EQ(converter.GetErrorCount(), 0);
    }
}

TEST_F(ILModelReaderTest, FaultsAreReportedAtTheirLine)
{
    const std::string eightLoads = "LD X0;LD X1;LD X2;LD X3;LD X4;LD X5;LD X6;LD X7;";
    const std::string eightMps = "LD X0;MPS;MPS;MPS;MPS;MPS;MPS;MPS;MPS;";
    struct Case {
        std::string text;
        std::vector<std::string> seen; // empty: the text builds
    } cases[] = {
        {eightLoads + "ANB;ANB;ANB;ANB;ANB;ANB;ANB;OUT Y0", {}},
        {eightLoads + "LD X10", {"E1012@8"}},
        {eightMps + "OUT Y0;MPP;OUT Y1;MPP;OUT Y2;MPP;OUT Y3;MPP;OUT Y4;MPP;OUT Y5;MPP;OUT Y6;MPP;OUT Y7;MPP;OUT Y10",
         {}},
        {eightMps + "MPS", {"E1015@9"}},
        {"LD X0;MC 1;LD X1;MC 1", {"E1023@3"}},
        {"LD X0;MC 1;LD X1;MC 01", {"E1023@3"}},
        {"LD X0;MC 1;LD X1;OUT Y0;MCR 2", {"E1027@4"}},
        {"MCR 1", {"E1026@0"}},
        {"LD X0;OUT Y0", {}},
        {"LD X0", {"E1049@0:LD X0"}},
        {"OUT Y0", {"E1025@0"}},
        {"STL S0;LD X0;SET S20;OUT Y0;RET", {"E1022@3"}},
        {"STL S0;SET S20;RET", {"E1122@1:TRANS"}},
        {"STL S0;LD X0;SET S20;STL S20;LD X1;OUT Y0", {"E1078@5"}},
        {"STL S0;LD X0;OUT Y0", {"E1078@2"}},
        {"STL S20;RET", {"E1085@0:S20"}},
        {"RET", {"E1056@0"}},
        {"STL S0;LD X0;SET S1;RET", {"E1008@2"}},
        {"OR X0", {"E1020@0:OR"}},
        {"ANB", {"E1018@0"}},
        {"MPS", {"E1014@0"}},
        {"LD X0;MRD", {"E1016@1"}},
        {"LD X0;MPP", {"E1017@1"}},
        {"LD X0;OUT Y0;OR X1", {"E1021@2"}},
        {"STL S0;LD X0;SET S20;RET;STL S20", {"E1084@4:S20"}},
        {"STL S0;LD X0;SET S20;STL S20;OUT Y0;LD X1;SET S21;STL S20;LD X2", {"E1084@7:S20"}},
        {"STL S0;LD X0;SET S20;STL S20;LD X1;SET S21;STL S20;LD X2;SET S22;RET", {}},
        {"LD X0;OUT Y0;EU;OUT Y1", {"E1048@2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Build(c.text), c.seen.empty());
        EXPECT_EQ(Seen(), c.seen);
        EXPECT_EQ(converter.GetErrorCount(), static_cast<int>(c.seen.size()));
    }
}

TEST_F(ILModelReaderTest, InstructionsCheckTheKindOfProgram)
{
    struct Case {
        int kind;
        const char* text;
        std::vector<std::string> seen;
    } cases[] = {
        {k_nProgSubroutine, "STL S0;LD X0;SET S20;RET", {"E1112@0:STL S0"}},
        {k_nProgMain, "LD X0;CSRET", {"E1113@1:CSRET"}},
        {k_nProgSubroutine, "LD X0;CIRET", {"E1114@1:CIRET"}},
        {k_nProgMain, "LD X0;FEND", {"E1150@1:FEND"}},
        {k_nProgSubroutine, "LD X0;SRET", {"E1150@1:SRET"}},
        {k_nProgMain, "LD X0;TRANS S20", {"E1119@1:TRANS"}},
        {k_nProgInterrupt, "LD X0;CALL P0", {"E1118@1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Kind(c.kind);
        EXPECT_FALSE(Build(c.text));
        EXPECT_EQ(Seen(), c.seen);
    }
}

} // namespace

namespace {

std::vector<std::string> Split(const std::string& joined)
{
    std::vector<std::string> out;
    std::stringstream in(joined);
    for (std::string line; std::getline(in, line, ';');) out.push_back(line);
    return out;
}

// The branches of a divergence are written in the emitter's order, the last
// target first, so the programs below list them that way.
TEST_F(ILModelReaderTest, TheModelWrittenBackCompilesToTheSameUCode)
{
    const char* programs[] = {
        "LD X0;AND X1;OUT Y0",
        "LD X0;OR X1;ANI X2;OUT Y0;OUT Y1",
        "LD X0;LD X1;OR X2;ANB;OUT Y0",
        "LD X0;AND X1;LD X2;AND X3;ORB;OUT Y0",
        "LD X0;MPS;MPS;AND X1;OUT Y0;MRD;AND X2;OUT Y1;MPP;MPP;OUT Y2",
        "LD X0;MPS;AND X1;OUT Y0;MRD;AND X2;OUT Y1;MPP;AND X3;OUT Y2",
        "LD X0;OUT Y0;LD X1;OUT Y1",
        "LD>= D0 5;AND X0;OUT Y0",
        "LD X0;AND>= D0 5;OR< D1 D2;OUT Y1",
        "LD X0;EU;OUT Y0;LD X1;ED;SET M0",
        "LD X0;INV;OUT Y0",
        "LD X0;MOV 5 D0;ADD D0 1 D1",
        "LD X0;CTU C0 5;LD C0;OUT Y0",
        "LD X0;MC 1;LD X1;OUT Y0;MCR 1",
        "LD SM2;SET S0;STL S0;LD X0;SET S20;STL S20;OUT Y0;LD X1;OUT S0;RET",
        ("LD SM2;SET S0;STL S0;LD X0;SET S21;SET S22;STL S22;OUT Y2;STL S21;OUT Y1;STL S21;STL S22;LD X2;SET S30;"
         "STL S30;LD X3;OUT S0;RET"), // one program over two lines
        "LD SM2;SET S0;STL S0;LD X0;SET S20;LD X1;SET S21;STL S21;LD X3;OUT S0;STL S20;OUT Y0;LD X2;RST S20;RET",
        "LD SM2;SET S0;STL S0;LD X0;OUT Y0;LD X1;SET S20;STL S20;LD X2;OUT S0;RET;LD X5;OUT Y5",
    };
    for (const char* program : programs) {
        SCOPED_TRACE(program);
        ASSERT_TRUE(Build(program)) << ::testing::PrintToString(Seen());
        CILData il;
        ASSERT_TRUE(converter.EmitIL(model.get(), &il, CONVERT_SRC_SFC)) << ::testing::PrintToString(Seen());
        std::vector<std::string> emitted = g_fConvertedLines(il);
        EXPECT_EQ(Hex(Compile(emitted)), Hex(Compile(Split(program)))) << ::testing::PrintToString(emitted);
    }
}

} // namespace

namespace {

// Symbols are classified by the address they stand for, and through the
// variable list of this converter's job, not a list set for the process.
TEST_F(ILModelReaderTest, SymbolsAreStepsOnlyWhenTheyNameAStep)
{
    CGVTList jobList;
    jobList.Add({"Start", "M0", "", 1});
    jobList.Add({"Fill", "S25", "", 1});
    converter.SetGlobalList(&jobList);
    CGVTList other;
    other.Add({"Start", "S26", "", 1});
    CSFCElemBase::SetGVTList(&other);
    ASSERT_TRUE(Build("STL S0;LD X0;SET Start;LD X1;SET Fill;RET")) << ::testing::PrintToString(Seen());
    EXPECT_EQ(Describe(*model->GetSFCMap()),
              (std::vector<std::string>{"IS0#1@0 S(X0,SET M0)", "T[IS0>SS25]#1@4 S(X1,TRANS)", "SS25#1@4"}));
    CSFCElemBase::SetGVTList(nullptr);
}

// Converters of two jobs read at the same time, each with its own list and
// the process-wide tables first touched by both.
TEST_F(ILModelReaderTest, TwoConvertersReadAtTheSameTime)
{
    CGVTList lists[2];
    lists[0].Add({"Next", "S20", "", 1});
    lists[1].Add({"Next", "M20", "", 1});
    std::vector<std::string> results[2];
    auto work = [&](int i) {
        CGrafcomp own(0, &env.dc);
        own.SetModelFile(ShippedModel());
        own.SetGlobalList(&lists[i]);
        for (int round = 0; round < 20; ++round) {
            CSFCData data;
            own.BuildModelFromIL(g_fSemicolonLines("STL S0;LD X0;OR X1;ANI X2;SET Next;LD X3;SET S30;RET"), *data.GetSFCMap());
            results[i] = Describe(*data.GetSFCMap());
        }
    };
    std::thread a(work, 0), b(work, 1);
    a.join();
    b.join();
    EXPECT_EQ(results[0], (std::vector<std::string>{"IS0#1@0", "T[IS0>SS20]#1@4 S(S(P(X0,X1),X2),TRANS)",
                                                    "SS20#1@4", "T[IS0>SS30]#1@6 S(X3,TRANS)", "SS30#1@6"}));
    EXPECT_EQ(results[1], (std::vector<std::string>{"IS0#1@0 S(S(P(X0,X1),X2),SET M20)",
                                                    "T[IS0>SS30]#1@6 S(X3,TRANS)", "SS30#1@6"}));
}

} // namespace
