// The power-table reader over the delivered table (both languages) and over
// small tables with gaps.

#include "defs/LexerCreater.h"

#include "platform/AtomicFile.h"

#include "ReaderPtr.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Strings = std::vector<std::string>;

using PowerReader = LexerPtr<IAmpcapLexer>;

PowerReader FromText(const std::string& text)
{
    ILexerCreater creater;
    return PowerReader(creater.CreateAmpcapLexer(text));
}

PowerReader Delivered(const char* path)
{
    std::string text;
    if (!platform::g_fReadWholeFile(path, text, nullptr))
        return nullptr;
    return FromText(text);
}

struct Values {
    int gnd5V = -1;
    int gnd24V = -1;
    int com24V = -1;
    int power = -1;
    bool operator==(const Values&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Values& v)
{
    return out << v.gnd5V << "/" << v.gnd24V << "/" << v.com24V << "/" << v.power;
}

int Lookup(IAmpcapLexer& reader, bool main, const std::string& series, const std::string& module, Values& v)
{
    return reader.GetModulePower(main, series, module, v.gnd5V, v.gnd24V, v.com24V, v.power);
}

} // namespace

TEST(AmpcapLexer, SeriesInBothLanguages)
{
    PowerReader english = Delivered(TARVIK_POWER_TABLE_EN);
    PowerReader chinese = Delivered(TARVIK_POWER_TABLE_CN);
    ASSERT_TRUE(english && chinese);
    Strings series = {"old"};
    EXPECT_EQ(english->GetSeriesList(series), 1);
    EXPECT_EQ(series, (Strings{"QX320Series", "QX380Series", "QX310Series"}));
    EXPECT_EQ(chinese->GetSeriesList(series), 1);
    EXPECT_EQ(series, (Strings{"QX320系列", "QX380系列", "QX310系列"}));

    Strings mains = {"old"};
    EXPECT_EQ(chinese->GetMainModuleList("QX320系列", mains), 1);
    EXPECT_EQ(mains, (Strings{"3123KJ", "W-2521KM"}));
    std::string extensions = "old";
    EXPECT_EQ(english->GetExtendModuleList("QX310Series", extensions), 1);
    EXPECT_EQ(extensions, "1919PA|XWF");
    EXPECT_EQ(english->GetExtendModuleList("QX380Series", extensions), 1);
    EXPECT_EQ(extensions, "");
    EXPECT_EQ(english->GetMainModuleList("QX999Series", mains), 0);
    EXPECT_EQ(mains, (Strings{"3123KJ", "W-2521KM"}));   // untouched
}

TEST(AmpcapLexer, ValuesOfTheDeliveredRows)
{
    PowerReader reader = Delivered(TARVIK_POWER_TABLE_EN);
    ASSERT_TRUE(reader);
    struct Case {
        bool main;
        const char* series;
        const char* module;
        Values expected;
    };
    const Case cases[] = {
        {true, "QX320Series", "3123KJ", {750, 580, 460, 0}},
        {true, "QX320Series", "W-2521KM", {950, 330, 999999, 0}},
        {true, "QX310Series", "2117KJ", {700, 260, 520, 8440}},
        {true, "QX310Series", "4735KP", {400, 300, 0, 7900}},
        // Extension modules: power is not written; the same code differs per series.
        {false, "QX320Series", "1919PA", {50, 50, 50, -1}},
        {false, "QX310Series", "1919PA", {70, 50, 50, -1}},
        {false, "QX310Series", "XWF", {0, 0, 170, -1}},
        // A module with its own supply.
        {false, "QX320Series", "2727PD", {-880, -575, -510, -1}},
    };
    for (const Case& c : cases) {
        Values v;
        EXPECT_EQ(Lookup(*reader, c.main, c.series, c.module, v), 1) << c.module;
        EXPECT_EQ(v, c.expected) << c.series << " " << c.module;
    }
    // Main and extension modules are looked up in their own branches.
    Values v;
    EXPECT_EQ(Lookup(*reader, false, "QX320Series", "3123KJ", v), 0);
    EXPECT_EQ(Lookup(*reader, true, "QX320Series", "1919PA", v), 0);
    EXPECT_EQ(Lookup(*reader, true, "QX320Series", "3123kj", v), 0);
    EXPECT_EQ(v, Values());
}

TEST(AmpcapLexer, MissingLeavesStopTheLookup)
{
    PowerReader reader = FromText("<?xml version=\"1.0\" encoding=\"gb2312\"?><!-- table --><Modules><S>"
                                  "<MainModule><PRE_M><GND_5V>1</GND_5V><GND_24V>2</GND_24V><COM_24V>3</COM_24V>"
                                  "</PRE_M></MainModule><ExtendModule><PRE_E1><GND_5V>10</GND_5V>"
                                  "<GND_24V>20</GND_24V></PRE_E1></ExtendModule></S></Modules>");
    ASSERT_TRUE(reader);
    Values v;
    EXPECT_EQ(Lookup(*reader, false, "S", "E1", v), 0);
    EXPECT_EQ(v, (Values{10, 20, -1, -1}));
    Values main;
    EXPECT_EQ(Lookup(*reader, true, "S", "M", main), 0);   // no Power: nothing else is read
    EXPECT_EQ(main, Values());
    std::string one;
    EXPECT_EQ(reader->GetExtendModuleList("S", one), 1);
    EXPECT_EQ(one, "E1");
}

TEST(AmpcapLexer, EmptyAndMalformedTables)
{
    PowerReader empty = FromText("");
    ASSERT_TRUE(empty);
    Strings series = {"kept"};
    EXPECT_EQ(empty->GetSeriesList(series), 0);
    EXPECT_EQ(series, (Strings{"kept"}));
    Values v;
    EXPECT_EQ(Lookup(*empty, true, "QX320Series", "3123KJ", v), 0);

    ILexerCreater creater;
    EXPECT_EQ(creater.CreateAmpcapLexer("<Modules><QX320Series></Modules>"), nullptr);
    EXPECT_NE(creater.LastError().find("power table"), std::string::npos) << creater.LastError();
    // A table declared gb2312 whose bytes are not: refused, not read with substitutes.
    EXPECT_EQ(creater.CreateAmpcapLexer("<?xml version=\"1.0\" encoding=\"gb2312\"?><Modules><A\xff/></Modules>"),
              nullptr);
}
