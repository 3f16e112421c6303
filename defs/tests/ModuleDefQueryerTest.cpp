// Rackprobe's module-definition queryer over the catalogue of the
// module-picture library Unitcatalog, and over a small catalogue.

#include "defs/rackprobe/ModuleDefQueryerImpl.h"
#include "defs/rackprobe/QueryerCreater.h"

#include "ReaderPtr.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <memory>

namespace {

using Strings = std::vector<std::string>;

using Queryer = std::unique_ptr<IModuleDefQueryer, ReleaseOf<IModuleDefQueryer>>;

Queryer Delivered()
{
    CQueryerCreater creater;
    return Queryer(creater.CreateModuleDefQueryer(TARVIK_UNITCATALOG));
}

Queryer FromText(const std::string& text)
{
    auto* queryer = new CModuleDefQueryer;
    std::string why;
    if (!queryer->Load(text, why)) {
        queryer->Release();
        return nullptr;
    }
    return Queryer(queryer);
}

const char* const k_small = "<?xml version=\"1.0\" encoding=\"gb2312\"?><!-- fixture --><Modules><S>"
                            "<SoftElement><X><StartAddr>0</StartAddr><EndAddr>15</EndAddr></X>"
                            "<Y><StartAddr>0</StartAddr><EndAddr>14</EndAddr></Y>"
                            "<D><StartAddr>100</StartAddr><EndAddr>7999</EndAddr></D></SoftElement>"
                            "<Specials><ModuleID>7</ModuleID><HasBatt>0</HasBatt></Specials>"
                            "<MainModule><PRE_16KA><InPoint>8</InPoint></PRE_16KA></MainModule>"
                            "<ExtendModule><PRE_A><IsSpecModule>1</IsSpecModule></PRE_A><PRE_B/></ExtendModule>"
                            "</S></Modules>";

} // namespace

TEST(ModuleDefQueryer, CreatorReadsTheCatalogueAndFreesTheLibrary)
{
    CQueryerCreater creater;
    Queryer queryer(creater.CreateModuleDefQueryer(TARVIK_UNITCATALOG));
    ASSERT_TRUE(queryer) << creater.LastError();
    EXPECT_EQ(::dlopen(TARVIK_UNITCATALOG, RTLD_NOW | RTLD_NOLOAD), nullptr);
    EXPECT_EQ(creater.CreateModuleDefQueryer((std::string(TARVIK_CONFIG_DIR) + "/QX310KA.so").c_str()), nullptr);
    EXPECT_NE(creater.LastError().find("ReadModuleDefine"), std::string::npos) << creater.LastError();
    EXPECT_EQ(creater.CreateModuleDefQueryer(nullptr), nullptr);
}

TEST(ModuleDefQueryer, SeriesOfTheDeliveredCatalogue)
{
    Queryer queryer = Delivered();
    ASSERT_TRUE(queryer);
    Strings series = {"old"};
    EXPECT_EQ(queryer->GetSeriesList(series), 1);
    EXPECT_EQ(series, (Strings{"QX320", "QX310", "QX308"}));

    bool battery = false;
    bool oneRow = true;
    EXPECT_EQ(queryer->GetSpecials("QX320", battery, oneRow), 1);
    EXPECT_TRUE(battery);
    EXPECT_FALSE(oneRow);
    EXPECT_EQ(queryer->GetSpecials("QX310", battery, oneRow), 1);
    EXPECT_FALSE(battery);
    EXPECT_TRUE(oneRow);

    struct Id {
        const char* series;
        int id;
        int maxExt;
    };
    for (Id c : {Id{"QX320", 201, 16}, Id{"QX310", 10, 4}, Id{"QX308", 110, 0}}) {
        int id = -1;
        int count = -1;
        EXPECT_EQ(queryer->GetModuleID(c.series, id), 1);
        EXPECT_EQ(id, c.id) << c.series;
        EXPECT_EQ(queryer->GetMaxExtNum(c.series, count), 1);
        EXPECT_EQ(count, c.maxExt) << c.series;
    }

    int sizes[7] = {};
    EXPECT_EQ(queryer->GetFlashSize("QX320", sizes[0], sizes[1], sizes[2], sizes[3], sizes[4], sizes[5], sizes[6]), 1);
    const int expected[7] = {24100, 2148, 20580, 24676, 8292, 12388, 22628};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(sizes[i], expected[i]) << i;

    std::string left, states, lamps, right, extension;
    EXPECT_EQ(queryer->GetPictures("QX320", left, states, lamps, right), 1);
    EXPECT_EQ(left + " " + states + " " + lamps + " " + right, "QX320_Left QX320_Sys QX320_InOut QX320_Right");
    EXPECT_EQ(queryer->GetExtPicture("QX320", extension), 1);
    EXPECT_EQ(extension, "QX320_Ext");
    int p[9] = {};
    EXPECT_EQ(queryer->GetPositions("QX310", p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8]), 1);

    Strings plain = {"old"};
    Strings special = {"old"};
    EXPECT_EQ(queryer->GetExtendModuleList("QX308", plain, special), 1);
    EXPECT_TRUE(plain.empty());
    EXPECT_TRUE(special.empty());
    EXPECT_EQ(queryer->GetExtendModuleList("QX310", plain, special), 1);
    EXPECT_EQ(plain, (Strings{"1919PA"}));
    EXPECT_EQ(special, (Strings{"XWF"}));
    Strings mains;
    EXPECT_EQ(queryer->GetMainModuleList("QX320", mains), 1);
    EXPECT_EQ(mains, (Strings{"3123KJ", "W-2521KM"}));

    int in = -1;
    int out = -1;
    EXPECT_EQ(queryer->GetModulePoints("QX320", "1919PA", false, in, out), 1);
    EXPECT_EQ(queryer->GetModulePoints("QX320", "1919PA", true, in, out), 0);   // not a main module
    EXPECT_EQ(queryer->HasModule("QX320", "3123KJ", true), 1);
    EXPECT_EQ(queryer->HasModule("QX320", "3123kj", true), 0);
    EXPECT_EQ(queryer->HasModule("QX320", "3123KJ", false), 0);
    EXPECT_EQ(queryer->HasModule("qx320", "3123KJ", true), 0);
}

TEST(ModuleDefQueryer, ElementRangesAndOctalAddresses)
{
    Queryer queryer = FromText(k_small);
    ASSERT_TRUE(queryer);
    std::map<std::string, std::uint32_t> ranges = {{"stale", 1}};
    EXPECT_EQ(queryer->GetSoftElementRange("S", ranges), 1);
    EXPECT_EQ(ranges, (std::map<std::string, std::uint32_t>{
                          {"X", 15u << 16}, {"Y", 14u << 16}, {"D", (7999u << 16) | 100u}}));

    struct Case {
        const char* element;
        std::uint16_t address;
        int valid;
    };
    const Case cases[] = {
        {"X", 17, 1},    // octal 17 is 15, the last input
        {"Y", 17, 0},    // Y ends at 14
        {"Y", 16, 1},
        {"X", 18, 0},    // no octal digit 8
        {"X", 20, 0},    // octal 20 is 16
        {"x", 1, 0},     // areas are named exactly
        {"D", 99, 0},
        {"D", 100, 1},
        {"D", 7999, 1},
        {"D", 8000, 0},
        {"M", 0, 0},     // an area the series lacks
    };
    for (const Case& c : cases)
        EXPECT_EQ(queryer->IsElemAddrValid("S", c.element, c.address), c.valid) << c.element << c.address;
    EXPECT_EQ(queryer->IsElemAddrValid("T", "X", 1), 0);

    Queryer delivered = Delivered();
    ASSERT_TRUE(delivered);
    EXPECT_EQ(delivered->IsElemAddrValid("QX320", "X", 377), 1);
    EXPECT_EQ(delivered->IsElemAddrValid("QX320", "X", 400), 0);
    EXPECT_EQ(delivered->IsElemAddrValid("QX320", "X", 18), 0);
}

TEST(ModuleDefQueryer, MissingValuesStopAQuery)
{
    Queryer queryer = FromText(k_small);
    ASSERT_TRUE(queryer);
    bool battery = true;
    bool oneRow = false;
    EXPECT_EQ(queryer->GetSpecials("S", battery, oneRow), 0);   // no LedRows
    EXPECT_FALSE(battery);
    EXPECT_FALSE(oneRow);
    int in = -1;
    int out = -1;
    EXPECT_EQ(queryer->GetModulePoints("S", "16KA", true, in, out), 0);
    EXPECT_EQ(in, 8);
    EXPECT_EQ(out, -1);
    Strings plain, special;
    EXPECT_EQ(queryer->GetExtendModuleList("S", plain, special), 0);   // B says nothing
    EXPECT_EQ(special, (Strings{"A"}));
    bool isSpecial = false;
    EXPECT_EQ(queryer->IsSpecModule("S", "A", isSpecial), 1);
    EXPECT_TRUE(isSpecial);
    std::string picture = "kept";
    EXPECT_EQ(queryer->GetExtPicture("S", picture), 0);
    EXPECT_EQ(picture, "kept");

    // A limit beyond 16 bits is a fault of the catalogue, not cut down.
    Queryer wide = FromText("<Modules><S><SoftElement><D><StartAddr>0</StartAddr><EndAddr>70000</EndAddr></D>"
                            "</SoftElement></S></Modules>");
    ASSERT_TRUE(wide);
    std::map<std::string, std::uint32_t> ranges;
    EXPECT_EQ(wide->GetSoftElementRange("S", ranges), 0);
    EXPECT_EQ(wide->IsElemAddrValid("S", "D", 4), 0);

    EXPECT_FALSE(FromText("<Modules><S></Modules>"));
    EXPECT_FALSE(FromText("<Other/>"));
}
