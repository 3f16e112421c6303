// The SFC element map and its elements.
#include "model/LDGridNotation.h"
#include "model/SFCData.h"

#include <gtest/gtest.h>

namespace {

const char* const k_szChart = "=S0  .  {Init}\n"
                              "T    .  .\n"
                              "S20  =S1\n"
                              "T    T\n"
                              ">S0  R>S20\n";

} // namespace

TEST(SFCMap, StartElementsAreInitialStepsAndLadderBlocksInKeyOrder)
{
    CSFCElemMap map;
    std::string error;
    ASSERT_TRUE(g_fParseSFCGrid(k_szChart, map, &error)) << error;
    CKeySet keys;
    map.GetAllStartElems(keys);
    std::vector<std::string> got;
    for (long key : keys) {
        SFCElemPtr e;
        ASSERT_TRUE(map.Lookup(key, e));
        got.push_back(e->GetText());
    }
    EXPECT_EQ(got, (std::vector<std::string>{"S0", "Init", "S1"}));
    long first = map.GetNextStartElem(0, 0);
    EXPECT_EQ(first, 0);
    long second = map.GetNextStartElem(first, 2);
    EXPECT_EQ(second, 2);
    EXPECT_EQ(map.GetNextStartElem(second, 2), 2 * CSFCElemBase::m_lMaxCols + 1);
    EXPECT_EQ(map.GetNextStartElem(2 * CSFCElemBase::m_lMaxCols + 1, 2), -1);
}

TEST(SFCMap, CellsKeysAndCopies)
{
    CSFCElemMap map;
    ASSERT_TRUE(g_fParseSFCGrid(k_szChart, map));
    EXPECT_EQ(map.GetLastRow(), 4);
    SFCElemPtr step(CSFCElemBase::CreateElem(SFC_STEP));
    step->SetCoordinate(2, 0);
    EXPECT_EQ(map.AddOneElem(step), 1); // taken
    step->MoveRight(3);
    EXPECT_EQ(step->GetItemKey(), 2 * CSFCElemBase::m_lMaxCols + 3);
    EXPECT_EQ(map.AddOneElem(step), 0);
    EXPECT_TRUE(map.RemoveKey(step->GetItemKey()));
    EXPECT_FALSE(map.RemoveKey(step->GetItemKey()));

    // Links are duplicate-free and survive a deep copy.
    SFCElemPtr s0 = map.Lookup(0, 0), t = map.Lookup(1, 0);
    EXPECT_TRUE(s0->AddTail(t.Get()));
    EXPECT_FALSE(s0->AddTail(t.Get()));
    EXPECT_TRUE(t->AddHead(s0.Get()));
    CSFCElemMap copy;
    copy.SFCMapCpy(map);
    SFCElemPtr t2 = copy.Lookup(1, 0);
    ASSERT_EQ(t2->HeadSize(), 1);
    EXPECT_EQ(t2->GetHeadList()[0], copy.Lookup(0, 0).Get());
    EXPECT_NE(t2.Get(), t.Get());
    EXPECT_NE(t2->GetLDData(), t->GetLDData());
    EXPECT_EQ(g_fRenderSFCGrid(copy), g_fRenderSFCGrid(map));
    copy.ClearCompileConnects();
    EXPECT_EQ(copy.Lookup(1, 0)->HeadSize(), 0);
    EXPECT_EQ(t->HeadSize(), 1);
    map.RemoveAll();
    EXPECT_EQ(map.GetLastRow(), -1);
}

TEST(SFCMap, ConfirmationsAndPositions)
{
    CSFCElemMap map;
    ASSERT_TRUE(g_fParseSFCGrid("=S0 .  .\n"
                                "+   -  +\n"
                                "T   .  T\n",
                                map));
    SFCElemPtr s0 = map.Lookup(0, 0), left = map.Lookup(2, 0), right = map.Lookup(2, 2);
    s0->AddTail(left.Get());
    s0->AddTail(right.Get());
    left->AddHead(s0.Get());
    EXPECT_FALSE(s0->IsAllTailConfirmed());
    EXPECT_EQ(s0->GetRightTailElem(), nullptr);
    left->SetVisitStatus(1);
    EXPECT_EQ(s0->GetRightTailElem(), left.Get());
    right->SetVisitStatus(1);
    EXPECT_TRUE(s0->IsAllTailConfirmed());
    EXPECT_EQ(s0->GetRightTailElem(), right.Get());
    EXPECT_FALSE(left->IsAllHeadConfirmed());
    s0->SetVisitStatus(1);
    EXPECT_TRUE(left->IsAllHeadConfirmed());
    map.ClearCompileStatuses();
    EXPECT_EQ(s0->GetVisitStatus(), 0);

    CSFCElemList list;
    for (const auto& [key, e] : map.Elements()) list.AddTail(e);
    EXPECT_EQ(list.GetLeftElem()->GetCol(), 0);
    EXPECT_EQ(list.GetRightElem()->GetCol(), 2);
    EXPECT_EQ(list.GetLowestElem()->GetRow(), 2);
    EXPECT_FALSE(CSFCElemList().GetLeftElem());

    auto* line = static_cast<CSFCLine*>(map.Lookup(1, 1).Get());
    EXPECT_TRUE(line->m_bLeft && line->m_bRight && !line->m_bUp);
    CSFCLine other;
    other.Copy(*line);
    EXPECT_TRUE(other.m_bRight && !other.m_bDown);
}

TEST(SFCMap, RepeatedAddressesAndStepTexts)
{
    CSFCElemMap map;
    ASSERT_TRUE(g_fParseSFCGrid("=S0 S20\nT T\nS20 >S20\n", map));
    EXPECT_EQ(map.CountRejectRepeatItems("s20"), 2); // the jump does not count
    EXPECT_EQ(map.CountRejectRepeatItems("S0"), 1);
    EXPECT_TRUE(CSFCElemBase::IsStepString("S0"));
    EXPECT_TRUE(CSFCElemBase::IsStepString("s12"));
    EXPECT_FALSE(CSFCElemBase::IsStepString("SM0"));
    EXPECT_FALSE(CSFCElemBase::IsStepString("S"));
    EXPECT_EQ(SFC_VAR::lMaxInitStep, 9);

    CGVTList globals;
    globals.Add({"Filling", "S20", "", 1});
    SFCElemPtr step(CSFCElemBase::CreateElem(SFC_STEP));
    step->SetSoftAddr("Filling");
    EXPECT_EQ(step->GetSoftAddr(true, &globals), "S20");
    EXPECT_EQ(step->GetSoftAddr(false, &globals), "Filling");
}

TEST(SFCData, AddressingWaySwitchesStepsAndInnerLadders)
{
    CGVTList globals;
    globals.Add({"Filling", "S20", "", 1});
    globals.Add({"Pump", "Y0", "", 1});
    CSFCData sfc;
    ASSERT_TRUE(g_fParseSFCGrid("=S0\nT\nS20\n", *sfc.GetSFCMap()));
    ASSERT_TRUE(g_fParseLDGrid("(Y0)\n", *sfc.GetSFCMap()->Lookup(2, 0)->GetLDData()));
    sfc.SetAddressingWay(1, &globals);
    EXPECT_EQ(sfc.GetSFCMap()->Lookup(2, 0)->GetText(), "Filling");
    EXPECT_EQ(sfc.GetSFCMap()->Lookup(2, 0)->GetLDData()->GetElem(0, 0)->GetText(), "Pump");
    sfc.SetAddressingWay(0, &globals);
    EXPECT_EQ(sfc.GetSFCMap()->Lookup(2, 0)->GetText(), "S20");
    EXPECT_FALSE(sfc.AddElem(CSFCElemBase::CreateElem(SFC_STEP))); // (0,0) is taken
    EXPECT_FALSE(sfc.GetFirstBlockbyName("none"));
}

TEST(SFCGrid, NotationRefusesUnknownCells)
{
    CSFCElemMap map;
    std::string error;
    EXPECT_FALSE(g_fParseSFCGrid("=S0 ??\n", map, &error));
    EXPECT_NE(error.find("??"), std::string::npos);
}
