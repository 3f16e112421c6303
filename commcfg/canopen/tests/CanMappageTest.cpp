// The mapping page: the objects offered per direction, the limits of a PDO,
// removing with the addresses, the default mapping and the PDO properties.

#include "commcfg/canopen/tests/CanOpenPagesFixture.h"
#include "platform/tests/ShownPrompts.h"

#include <algorithm>

namespace {

class MappingPage : public CanOpenPagesFixture {
protected:
    // One slave at node 1 from an EDS with these objects, its page on node 1.
    CCanMappage& Page(const std::vector<std::string>& objects, const std::string& txDefault = "0x60000108")
    {
        AddEds("dev.eds", DeviceEds("Device", objects, true, true, txDefault));
        Open();
        EXPECT_TRUE(sheet->Network().AddSlave(TreeItem("dev.eds")));
        sheet->Mapping().OnSetActive();
        return sheet->Mapping();
    }
    int Item(CCanMappage& page, const std::string& index)
    {
        const auto& o = page.Objects();
        for (size_t i = 0; i < o.size(); ++i)
            if (o[i].index == index) return static_cast<int>(i);
        return -1;
    }
};

TEST_F(MappingPage, ObjectsAreOfferedByAccessAndMappingFlagReadAsANumber)
{
    CCanMappage& page = Page({"6000,1,5,ro,1,Input 1", "6000,2,5,rw,1,Input 2", "6200,1,5,wo,1,Output 1",
                              "6300,0,6,rw,0x1,Hex flag", "6400,0,6,RW,1,Whole", "6600,0,6,rw,0x0,Not mappable",
                              "6700,0,6,rw,yes,Not a number"});
    // Activation shows the receive PDOs (direction 1): writable objects.
    EXPECT_EQ(page.Direction(), 1);
    int i6000 = Item(page, "6000");
    ASSERT_GE(i6000, 0);
    EXPECT_EQ(page.Objects()[i6000].children, (std::vector<std::string>{" 2-Input 2"}));
    EXPECT_GE(Item(page, "6200"), 0);
    EXPECT_GE(Item(page, "6300"), 0);  // PDOMapping=0x1 is the number 1
    EXPECT_GE(Item(page, "6400"), 0);
    EXPECT_EQ(Item(page, "6600"), -1);
    EXPECT_EQ(Item(page, "6700"), -1);
    page.OnDirectionChanged(0);
    i6000 = Item(page, "6000");
    EXPECT_EQ(page.Objects()[i6000].children, (std::vector<std::string>{" 1-Input 1", " 2-Input 2"}));
    EXPECT_EQ(Item(page, "6200"), -1);
    EXPECT_GE(Item(page, "6300"), 0);
    // The PDO grid lists the transmit PDO of the EDS.
    EXPECT_EQ(page.PdoGrid().Grid().Text(1, 2), "1A00");
    EXPECT_EQ(page.PdoGrid().Grid().Text(1, 3), "181");
    EXPECT_EQ(page.PdoGrid().Grid().Text(1, 1), "TPDO1 mapping");
}

TEST_F(MappingPage, APdoHoldsSixtyFourBitsAndOnlySupportedTypes)
{
    CCanMappage& page = Page({"6100,1,7,ro,1,Count A", "6100,2,7,ro,1,Count B", "6000,1,5,ro,1,Input 1",
                              "6500,1,8,ro,1,Real value"}, "0x61000120");
    page.OnDirectionChanged(0);
    page.SelectPdo(1);
    structPdoParam_Cfg* pdo = page.ChosenPdo();
    ASSERT_NE(pdo, nullptr);
    ASSERT_EQ(pdo->mappedCount, 1);   // the default 32-bit object
    int i6100 = Item(page, "6100");
    ASSERT_TRUE(page.MapObject(i6100, 1));
    EXPECT_EQ(pdo->mappedCount, 2);
    EXPECT_EQ(pdo->mapping[1], 0x61000220u);
    EXPECT_EQ(page.MappedGrid().Grid().Text(2, 2), "6100sub2");
    EXPECT_EQ(page.MappedGrid().Grid().Text(2, 1), "Count B");
    EXPECT_EQ(page.MappedGrid().Grid().Text(2, 3), "32");
    prompter.Clear();
    EXPECT_FALSE(page.MapObject(Item(page, "6000"), 0));
    EXPECT_EQ(prompter.MessageTexts(), (std::vector<std::string>{"PDO内存已满!"}));
    EXPECT_EQ(pdo->mappedCount, 2);
    // A REAL32 object is never mapped, even with room, and the user is told why.
    ASSERT_TRUE(page.RemoveMapped(2));
    prompter.Clear();
    EXPECT_FALSE(page.MapObject(Item(page, "6500"), 0));
    EXPECT_EQ(pdo->mappedCount, 1);
    EXPECT_EQ(prompter.MessageTexts(),
              (std::vector<std::string>{"对象6500sub1（数据类型0x8）不能映射：PDO只能映射BOOLEAN、INTEGER8/16/32和"
                                        "UNSIGNED8/16/32类型的对象"}));
    // An item with children maps nothing itself, and says nothing (it opens).
    prompter.Clear();
    EXPECT_FALSE(page.MapObject(i6100, -1));
    EXPECT_TRUE(prompter.MessageTexts().empty());
    // Without a PDO chosen there is nowhere to map to.
    page.PdoGrid().Grid().SetCurrent(3, 0);
    EXPECT_FALSE(page.MapObject(i6100, 0));
    EXPECT_EQ(g_fLastMessage(prompter), "请先在PDO表中选中要映射到的PDO");
}

TEST_F(MappingPage, RemovingAnObjectKeepsTheOthersAddresses)
{
    CCanMappage& page = Page({"6000,1,5,ro,1,In 1", "6000,2,6,ro,1,In 2", "6000,3,7,ro,1,In 3"});
    page.OnDirectionChanged(0);
    page.SelectPdo(1);
    structPdoParam_Cfg* pdo = page.ChosenPdo();
    int item = Item(page, "6000");
    page.MapObject(item, 1);
    page.MapObject(item, 2);
    // Fresh addresses for all: 8-bit at 100, 16-bit at 101, 32-bit at 102-103.
    sheet->Symbols().StartText() = "100";
    prompter.Push(platform::EnumPromptAnswer::Ok);
    ASSERT_TRUE(sheet->Symbols().ResetAddresses());
    ASSERT_EQ(pdo->mappedCount, 3);
    EXPECT_EQ(pdo->accessAddress[1], 101);
    EXPECT_EQ(pdo->accessAddress[2], 102);
    ASSERT_TRUE(page.RemoveMapped(1));
    ASSERT_EQ(pdo->mappedCount, 2);
    EXPECT_EQ(pdo->mapping[0] >> 8, 0x600002u);
    EXPECT_EQ(pdo->accessAddress[0], 101);
    EXPECT_EQ(pdo->accessAddress[1], 102);
    EXPECT_EQ(pdo->entrySize[1], 4);
    EXPECT_EQ(pdo->accessAddress[2], k_nNoAccessAddress);
    int row = 0;
    EXPECT_TRUE(sheet->Sheet().CheckAccessAddresses(row));
    EXPECT_FALSE(page.RemoveMapped(3));
}

TEST_F(MappingPage, TheDefaultMappingStopsAtEightObjectsAndSixtyFourBits)
{
    std::string eds = DeviceEds("Device", {});
    eds += "[1A01]\n[1A01sub0]\nDefaultValue=10\n";
    for (int s = 1; s <= 10; ++s)
        eds += "[1A01sub" + std::to_string(s) + "]\nDefaultValue=0x600" + std::to_string(s - 1) + "0108\n";
    eds += "[1801]\n[1801sub1]\nDefaultValue=$NODEID+0x280\n";
    AddEds("dev.eds", eds);
    Open();
    ASSERT_TRUE(sheet->Network().AddSlave(TreeItem("dev.eds")));
    CCanMappage& page = sheet->Mapping();
    page.OnSetActive();
    page.OnDirectionChanged(0);
    structSLAVEINFO* s = page.Slave();
    ASSERT_NE(s, nullptr);
    ASSERT_GE(s->txCount, 2);
    page.SelectPdo(2);
    ASSERT_TRUE(page.DefaultMapping());
    EXPECT_EQ(s->txPdo[1].mappedCount, 8);
    EXPECT_EQ(s->txPdo[1].mapping[7], 0x60070108u);
}

TEST_F(MappingPage, PdoPropertiesGoIntoThePdoAndTheGrid)
{
    CCanMappage& page = Page({});
    page.OnDirectionChanged(0);
    uint8_t type = 0;
    uint16_t inhibit = 0, event = 0;
    int mask = 0;
    ASSERT_TRUE(page.PdoProperties(1, type, inhibit, event, mask));
    EXPECT_EQ(type, 255);
    // sub 2 writable, sub 3 and sub 5 present.
    EXPECT_EQ(mask, 7);
    EXPECT_FALSE(page.PdoProperties(2, type, inhibit, event, mask));
    page.SetPdoProperties(1, 3, 10, 0);
    EXPECT_EQ(page.Slave()->txPdo[0].transmissionType, 3);
    EXPECT_EQ(page.PdoGrid().Grid().Text(1, 4), "3");
    EXPECT_EQ(page.PdoGrid().Grid().Text(1, 5), "10");
}

TEST(MappingRules, BitLengthsAndEditMasks)
{
    struct { unsigned long type; int bits; } cases[] = {{1, 8}, {2, 8}, {5, 8}, {3, 16}, {6, 16}, {4, 32},
                                                       {7, 32}, {8, 0}, {0, 0}, {9, 0}};
    for (auto c : cases) EXPECT_EQ(CCanMappage::BitLengthOfDataType(c.type), c.bits) << c.type;
    CEdsCfgData eds;
    std::string error;
    ASSERT_TRUE(eds.ParseText("[1800sub2]\nAccessType=ro\n[1801sub2]\nAccessType=RW\n[1801sub5]\nX=1\n"
                              "[1400sub2]\nAccessType=ro\n", error));
    EXPECT_EQ(CCanMappage::PdoEditMask(eds, 0x1800), 0);
    EXPECT_EQ(CCanMappage::PdoEditMask(eds, 0x1801), 5);
    EXPECT_EQ(CCanMappage::PdoEditMask(eds, 0x1400), 6);
}

} // namespace
