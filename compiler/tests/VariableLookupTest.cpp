// The lookup tables of a job's global variables answer every name and
// address as the list's own finds do: the first match in list order, case
// ignored, entries with an empty name or address passed over.

#include "compiler/VariableLookup.h"
#include "model/VarTable.h"

#include <gtest/gtest.h>

namespace {

TEST(VariableLookup, AnswersAsTheListDoes)
{
    CGVTList list;
    for (const auto& [name, address] : std::initializer_list<std::pair<const char*, const char*>>{
             {"Start", "X0"}, {"start", "X1"}, {"", "D5"}, {"Lamp", "Y0"}, {"Lamp2", "y0"}, {"Pump", ""},
             {"Motor", "M10"}, {"MOTOR", "m10"}, {"变量1", "D100"}, {"Valve", "K4M0"}})
        list.Add(CGVTItem{name, address, "", 0, 0});
    CVariableLookup lookup;
    lookup.Index(&list);
    ASSERT_EQ(lookup.List(), &list);

    for (const char* name : {"Start", "START", "start", "Lamp", "lamp2", "Pump", "", "Motor", "motor", "变量1",
                             "Valve", "Nothing", "X0"}) {
        std::string fromList = "kept";
        std::string fromLookup = "kept";
        EXPECT_EQ(lookup.FindAddressByName(name, fromLookup), list.FindAddressByName(name, fromList)) << name;
        EXPECT_EQ(fromLookup, fromList) << name;
    }
    for (const char* address : {"X0", "x0", "X1", "D5", "Y0", "y0", "M10", "m10", "D100", "K4M0", "", "D6"}) {
        std::string fromList = "kept";
        std::string fromLookup = "kept";
        EXPECT_EQ(lookup.FindNameByAddress(address, fromLookup), list.FindNameByAddress(address, fromList)) << address;
        EXPECT_EQ(fromLookup, fromList) << address;
    }

    lookup.Clear();
    std::string address = "kept";
    EXPECT_EQ(lookup.FindAddressByName("Start", address), 0);
    EXPECT_EQ(address, "kept");
    EXPECT_EQ(lookup.List(), nullptr);
}

} // namespace
