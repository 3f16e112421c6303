// Symbolic addressing with a program's own variables: "#name" for the local
// slots, the global names for the rest, in the ladder, the SFC chart and
// its inner ladders, and the instruction list.
#include "model/ILData.h"
#include "model/LDData.h"
#include "model/LDGridNotation.h"
#include "model/SFCData.h"
#include "model/SymbolMap.h"

#include <gtest/gtest.h>

namespace {

CGVTList Globals()
{
    CGVTList globals;
    globals.Add(CGVTItem{"Start", "X0", "", 0});
    globals.Add(CGVTItem{"Lamp", "Y3", "", 0});
    globals.Add(CGVTItem{"tmp1", "M9", "", 0}); // written bare, the global hides the local
    return globals;
}

// A subroutine's variables as the pane assigns them.
CLVTList Locals()
{
    CLVTList locals;
    locals.Add(CLVTItem{"in1", "LM0", "", LVT_IN, 1, 0});
    locals.Add(CLVTItem{"w_in", "V0", "", LVT_IN, 2, 0});
    locals.Add(CLVTItem{"big", "V1", "", LVT_IN, 8, 0});
    locals.Add(CLVTItem{"out1", "LM1", "", LVT_OUT, 1, 0});
    locals.Add(CLVTItem{"tmp1", "V5", "", LVT_TEMP, 2, 0});
    locals.Add(CLVTItem{"twice", "V6", "", LVT_TEMP, 2, 0x1}); // a name the pane marks as taken
    locals.Add(CLVTItem{"untyped", "", "", LVT_TEMP, 0, 0});
    return locals;
}

std::vector<std::string> Texts(const CLDData& ladder)
{
    std::vector<std::string> texts;
    for (const auto& [key, e] : ladder.GetElemMap()) texts.push_back(e->GetText());
    return texts;
}

} // namespace

TEST(SymbolMap, LocalSlotsAreNamedFirstThenTheGlobals)
{
    const CGVTList globals = Globals();
    const CLVTList locals = Locals();
    const CSymbolMap map(&globals, &locals);
    const struct {
        const char* token;
        const char* symbol;  // ToSymbol
        const char* address; // ToAddress
    } cases[] = {
        {"LM0", "#in1", "LM0"},        {"V1", "#big", "V1"},        {"V2", "V2", "V2"}, // the double word's low half
        {"X0", "Start", "X0"},         {"#in1", "#in1", "LM0"},     {"#IN1", "#IN1", "LM0"},
        {"#w_in", "#w_in", "V0"},      {"Start", "Start", "X0"},    {"in1", "in1", "LM0"}, // bare, no global of the name
        {"tmp1", "tmp1", "M9"},        {"#tmp1", "#tmp1", "V5"},    {"V5", "#tmp1", "V5"},
        {"V6", "V6", "V6"},            {"#twice", "#twice", "V6"},  {"#untyped", "#untyped", "#untyped"},
        {"#", "#", "#"},               {"", "", ""},                {"D0", "D0", "D0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.token);
        EXPECT_EQ(map.ToSymbol(c.token), c.symbol);
        EXPECT_EQ(map.ToAddress(c.token), c.address);
    }
    // Either list may be missing.
    EXPECT_EQ(CSymbolMap(nullptr, &locals).ToSymbol("LM1"), "#out1");
    EXPECT_EQ(CSymbolMap(&globals, nullptr).ToSymbol("LM1"), "LM1");
    EXPECT_EQ(CSymbolMap(&globals, nullptr).ToAddress("Lamp"), "Y3");
}

TEST(SymbolMap, ALadderShowsItsOwnVariablesByNameAndBack)
{
    const CGVTList globals = Globals();
    CLDData ladder;
    ASSERT_TRUE(g_fParseLDGrid("[LM0] [/X0] {MOV V0 V5} (LM1)\n"
                               "{?LD= V1 K5} (SET Y3)\n"
                               "[SM0] {CALL SBR_2 LM0 V0 V1}\n",
                               ladder));
    ladder.GetLVTList() = Locals();
    const std::vector<std::string> addresses = Texts(ladder);
    ladder.SetAddressingWay(1, &globals);
    EXPECT_EQ(Texts(ladder), (std::vector<std::string>{"#in1", "Start", "MOV #w_in #tmp1", "#out1", "LD= #big K5",
                                                       "SET Lamp", "SM0", "CALL SBR_2 #in1 #w_in #big"}));
    // Already showing symbols, nothing is mapped again: not even a name that
    // another variable has as its address.
    CGVTList renamed;
    renamed.Add(CGVTItem{"Begin", "Start", "", 0});
    ladder.SetAddressingWay(1, &renamed);
    EXPECT_EQ(Texts(ladder)[1], "Start");
    ladder.SetAddressingWay(0, &globals);
    EXPECT_EQ(Texts(ladder), addresses);
    // Without a global list the program's own variables still map.
    ladder.SetAddressingWay(1, nullptr);
    EXPECT_EQ(Texts(ladder)[0], "#in1");
    EXPECT_EQ(Texts(ladder)[1], "X0");
}

TEST(SymbolMap, AnSFCsInnerLaddersUseTheChartsVariables)
{
    const CGVTList globals = Globals();
    CSFCData chart;
    ASSERT_TRUE(g_fParseSFCGrid("=S0\nT\n>S0\n", *chart.GetSFCMap()));
    chart.GetLVTList() = Locals();
    SFCElemPtr step = chart.GetSFCMap()->Lookup(0, 0);
    SFCElemPtr transition = chart.GetSFCMap()->Lookup(1, 0);
    ASSERT_TRUE(step && transition);
    ASSERT_TRUE(g_fParseLDGrid("[LM0] {MOV V0 V5}\n", *step->GetLDData()));
    ASSERT_TRUE(g_fParseLDGrid("[X0] (TRANS)\n", *transition->GetLDData()));
    // The inner ladders carry no list of their own.
    ASSERT_EQ(step->GetLDData()->GetLVTList().GetCount(), 0);
    chart.SetAddressingWay(1, &globals);
    EXPECT_EQ(Texts(*step->GetLDData()), (std::vector<std::string>{"#in1", "MOV #w_in #tmp1"}));
    EXPECT_EQ(Texts(*transition->GetLDData()), (std::vector<std::string>{"Start", "TRANS"}));
    EXPECT_EQ(step->GetLDData()->GetAddressingWay(), 1);
    chart.SetAddressingWay(0, &globals);
    EXPECT_EQ(Texts(*step->GetLDData()), (std::vector<std::string>{"LM0", "MOV V0 V5"}));
}

TEST(SymbolMap, AnInstructionListNamesItsOwnVariablesButNotItsComments)
{
    const CGVTList globals = Globals();
    CILData il;
    il.GetLVTList() = Locals();
    const std::string addresses = "LD LM0\nAND X0\nMOV V0  V5 // V0 stays\nCALL SBR_2 LM0 V0 V1\nOUT LM1\n";
    il.SetText(addresses);
    il.SetAddressWay(1, &globals, true);
    EXPECT_EQ(il.GetText(),
              "LD #in1\nAND Start\nMOV #w_in  #tmp1 // V0 stays\nCALL SBR_2 #in1 #w_in #big\nOUT #out1\n");
    il.SetAddressWay(0, &globals, true);
    EXPECT_EQ(il.GetText(), addresses);
    // Without bConvertText only the mode changes.
    il.SetAddressWay(1, &globals, false);
    EXPECT_EQ(il.GetText(), addresses);
    EXPECT_EQ(il.GetAddressWay(), 1);
}
