// Cross-reference collection of IL, ladder and SFC programs.
#include "model/CrossRef.h"
#include "model/ILData.h"
#include "model/LDGridNotation.h"
#include "model/RefData.h"
#include "model/SFCData.h"

#include <gtest/gtest.h>

namespace {

struct ILCase {
    const char* text;
    std::vector<std::string> elements;
};

} // namespace

TEST(ILCrossRef, RecordsOnlyElementAddresses)
{
    const ILCase cases[] = {
        {"LD X0 // c\n", {"X0"}},
        {"// LD X0\n", {}},
        {"MOV K10 D0\n", {"D0"}},
        {"MOV  D0   D1\r\n", {"D0", "D1"}},
        {"LD\tX0\n", {}},            // a tab does not separate
        {"OUT Y0", {"Y0"}},          // last line without line feed
        {"ADD K4M0 D0Z1 H1F\n", {"K4M0", "D0Z1"}},
        {"CJ L1\nLBL L1\n", {}},     // labels are no elements
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CILData il;
        il.SetText(c.text);
        CRefData refs;
        g_fBuildILCrossRef(&il, "MAIN.il", &refs);
        std::vector<std::string> got;
        for (int i = 0; i < refs.GetCount(); ++i) got.push_back(refs.GetAt(i)->strElement);
        EXPECT_EQ(got, c.elements);
    }
}

TEST(ILCrossRef, RecordCarriesLinePositionAndMnemonic)
{
    CILData il;
    il.SetText("LD X0\nMOV K10 D0 // set\n");
    CRefData refs;
    g_fBuildILCrossRef(&il, "MAIN.il", &refs);
    ASSERT_EQ(refs.GetCount(), 2);
    const CRefInfo* d0 = refs.GetAt(1);
    EXPECT_EQ(d0->strElement, "D0");
    EXPECT_EQ(d0->nRow, 1);
    EXPECT_EQ(d0->nCol, 8);
    EXPECT_EQ(d0->strContext, "MOV");
    EXPECT_EQ(d0->strFile, "MAIN.il");
    EXPECT_EQ(d0->nSFCRow, -1);
}

TEST(ILCrossRef, ARepeatedOperandRecordsEachOfItsPlaces)
{
    CILData il;
    il.SetText("MOV D0 D0\n");
    CRefData refs;
    g_fBuildILCrossRef(&il, "MAIN.il", &refs);
    ASSERT_EQ(refs.GetCount(), 2);
    EXPECT_EQ(refs.GetAt(0)->nCol, 4);
    EXPECT_EQ(refs.GetAt(1)->nCol, 7);
}

TEST(ILCrossRef, ReplacesTheFilesRecordsButSkipsLibraryFiles)
{
    CRefData refs;
    CILData il;
    il.SetText("LD X1\n");
    g_fBuildILCrossRef(&il, "A.il", &refs);
    g_fBuildILCrossRef(&il, "B.il", &refs);
    il.SetText("LD X2\nOUT Y2\n");
    g_fBuildILCrossRef(&il, "a.IL", &refs); // the same file, another case
    EXPECT_EQ(refs.GetRecordsOfFile("A.il").size(), 2u);
    EXPECT_EQ(refs.GetRecordsOfFile("B.il").size(), 1u);

    for (const char* lib : {"POS.lib", "POS.LIB", "pos.Lib"}) {
        SCOPED_TRACE(lib);
        CRefData libRefs;
        auto* old = new CRefInfo;
        old->strElement = "M5";
        old->strFile = lib;
        libRefs.Add(old);
        g_fBuildILCrossRef(&il, lib, &libRefs);
        ASSERT_EQ(libRefs.GetCount(), 1);
        EXPECT_EQ(libRefs.GetAt(0)->strElement, "M5");
    }
}

TEST(LDCrossRef, StandAloneLadderGivesContactCoilAndBoxRecords)
{
    CLDData ld;
    ASSERT_TRUE(g_fParseLDGrid("[X0] [/X1] {MOV D0 K5} (Y0)\n<S20> {?LD= C0 D2} ---\n", ld));
    CRefData refs;
    auto* old = new CRefInfo;
    old->strElement = "M9";
    old->strFile = "L.ld";
    refs.Add(old);
    g_fBuildLDCrossRef(&ld, "L.ld", &refs, {});
    std::vector<std::string> got;
    for (int i = 0; i < refs.GetCount(); ++i) got.push_back(refs.GetAt(i)->strElement + refs.GetAt(i)->strContext);
    EXPECT_EQ(got, (std::vector<std::string>{"X0-| |-", "X1-|/|-", "D0MOV", "Y0-( )-", "S20<STL>", "C0LD=",
                                             "D2LD="}));
    EXPECT_EQ(refs.GetAt(3)->nCol, 5);
    EXPECT_EQ(refs.GetAt(0)->nSFCRow, -1);
    EXPECT_EQ(refs.GetAt(0)->strOwner, "");
}

TEST(LDCrossRef, ACoilThatCarriesItsInstructionRecordsItsOperand)
{
    CLDData ld;
    ASSERT_TRUE(g_fParseLDGrid("[X0] (Y9)\n[X1] (Y9)\n", ld));
    ld.GetElemAt(0, 1)->SetText("SET Y3");
    ld.GetElemAt(1, 1)->SetText("TRANS S21");
    EXPECT_EQ(ld.GetElemAt(0, 1)->GetWholeInstruction(), "SET Y3");
    EXPECT_EQ(ld.GetElemAt(0, 1)->GetInstructionName(), "SET");
    EXPECT_TRUE(ld.GetElemAt(1, 1)->IsTrans());
    CRefData refs;
    g_fBuildLDCrossRef(&ld, "L.ld", &refs, {});
    std::vector<std::string> got;
    for (int i = 0; i < refs.GetCount(); ++i) got.push_back(refs.GetAt(i)->strElement);
    EXPECT_EQ(got, (std::vector<std::string>{"X0", "Y3", "X1", "S21"}));
}

TEST(LDCrossRef, ASubroutineShownWithNamesRecordsTheSlotsOfItsVariables)
{
    CLDData ld;
    ASSERT_TRUE(g_fParseLDGrid("[#in1] {MOV #w_in D3} (#out1)\n", ld));
    ld.GetLVTList().Add(CLVTItem{"in1", "LM0", "", LVT_IN, 1, 0});
    ld.GetLVTList().Add(CLVTItem{"w_in", "V0", "", LVT_IN, 2, 0});
    ld.GetLVTList().Add(CLVTItem{"out1", "LM1", "", LVT_OUT, 1, 0});
    ld.SetAddressingWay(1, nullptr);
    CRefData refs;
    g_fBuildLDCrossRef(&ld, "SBR_1.ld", &refs, {});
    std::vector<std::string> got;
    for (int i = 0; i < refs.GetCount(); ++i) got.push_back(refs.GetAt(i)->strElement);
    EXPECT_EQ(got, (std::vector<std::string>{"LM0", "V0", "D3", "LM1"}));
    // The ladder shows its names again afterwards.
    EXPECT_EQ(ld.GetElemAt(0, 0)->GetText(), "#in1");
    EXPECT_EQ(ld.GetAddressingWay(), 1);
}

TEST(SFCCrossRef, BoxInAStepsLadderCarriesTheStepsAddressAndCell)
{
    CSFCData sfc;
    ASSERT_TRUE(g_fParseSFCGrid("=S0\nT\nS20\nT\n>S0\n", *sfc.GetSFCMap()));
    SFCElemPtr step = sfc.GetSFCMap()->Lookup(2, 0);
    ASSERT_TRUE(step);
    ASSERT_TRUE(g_fParseLDGrid("{MOV D0 D1}\n", *step->GetLDData()));

    CRefData refs;
    g_fBuildLDCrossRef(step->GetLDData(), "CHART.sfc", &refs, step);
    ASSERT_EQ(refs.GetCount(), 3); // the step itself, D0, D1
    EXPECT_EQ(refs.GetAt(0)->strElement, "S20");
    EXPECT_EQ(refs.GetAt(0)->nRow, -1);
    for (int i = 1; i < 3; ++i) {
        const CRefInfo* r = refs.GetAt(i);
        EXPECT_EQ(r->strOwner, "S20");
        EXPECT_EQ(r->nSFCRow, 2);
        EXPECT_EQ(r->nSFCCol, 0);
        EXPECT_EQ(r->strContext, "MOV");
    }
    EXPECT_EQ(refs.GetAt(1)->strElement, "D0");
    EXPECT_EQ(refs.GetAt(2)->strElement, "D1");
    EXPECT_EQ(step.RefCount(), 2); // the collector released its copy

    // The whole chart: both steps, the box operands and the jump.
    g_fBuildSFCCrossRef(&sfc, "CHART.sfc", &refs);
    std::vector<std::string> got;
    for (int i = 0; i < refs.GetCount(); ++i) got.push_back(refs.GetAt(i)->strElement);
    EXPECT_EQ(got, (std::vector<std::string>{"S0", "S20", "D0", "D1", "S0"}));
    EXPECT_EQ(refs.GetAt(4)->nSFCRow, 4);
}

TEST(CrossRefData, AnEncryptedProgramsPlacesAreHiddenAndComeBackWhenPlain)
{
    CRefData refs;
    CILData il;
    il.SetText("LD X0\nOUT Y1\n");
    g_fBuildILCrossRef(&il, "SUB.IL", &refs);
    g_fBuildILCrossRef(&il, "MAIN.IL", &refs);
    refs.CryptChange("sub.il", true);
    refs.CryptChange("sub.il", true);  // twice is once
    EXPECT_TRUE(CRefData::IsHiddenPlace(*refs.GetAt(0)));
    EXPECT_TRUE(CRefData::IsHiddenPlace(*refs.GetAt(1)));
    EXPECT_FALSE(CRefData::IsHiddenPlace(*refs.GetAt(2)));
    refs.CryptChange("SUB.IL", false);
    EXPECT_EQ(1, refs.GetAt(1)->nRow);
    EXPECT_EQ(4, refs.GetAt(1)->nCol);
    EXPECT_EQ(-1, refs.GetAt(1)->nSFCRow);
    EXPECT_FALSE(CRefData::IsHiddenPlace(*refs.GetAt(1)));
}

TEST(CrossRefData, SavesAndReadsItsRecords)
{
    CRefData refs;
    CILData il;
    il.SetText("LD X0\nOUT Y1\n");
    g_fBuildILCrossRef(&il, "M.il", &refs);
    CRefData back;
    ASSERT_TRUE(back.LoadFromBytes(refs.SaveToBytes()));
    ASSERT_EQ(back.GetCount(), 2);
    EXPECT_EQ(back.GetAt(1)->strElement, "Y1");
    EXPECT_EQ(back.GetAt(1)->strContext, "OUT");
}
