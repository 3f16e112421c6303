// The communication-linked device reader over the catalogue of a device
// library (a fixture library exporting ReadMDIInfo) and over small texts.

#include "defs/LexerCreater.h"
#include "defs/ThreadLanguage.h"
#include "defs/XCLLexer.h"

#include "ReaderPtr.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <memory>

namespace {

using Strings = std::vector<std::string>;

std::string DeviceLibrary()
{
    return std::string(DEFS_FIXTURE_DIR) + "/DeviceLibrary.so";
}

using LinkedReader = LexerPtr<ICommLinkedLexer>;

LinkedReader FromLibrary()
{
    ILexerCreater creater;
    return LinkedReader(creater.CreateCommLinkedLexer(DeviceLibrary().c_str()));
}

LinkedReader FromText(const std::string& text)
{
    auto* reader = new CXCLLexer;
    if (!reader->CreateDocument() || !reader->LoadXML(std::string_view(text))) {
        reader->ReleaseLexer();
        return nullptr;
    }
    return LinkedReader(reader);
}

constexpr const char* k_szProtocols = "//MDI/FACTORY[@type='1']/PRODUCT[@type='1']/PROTOCOL";

class ThreadLanguage {
public:
    explicit ThreadLanguage(unsigned short langId) { defs::g_fSetThreadLangID(langId); }
    ~ThreadLanguage() { defs::g_fSetThreadLangID(0); }
};

} // namespace

TEST(CommLinkedLexer, FactoryReadsTheDeviceLibraryAndFreesIt)
{
    ILexerCreater creater;
    LinkedReader reader(creater.CreateCommLinkedLexer(DeviceLibrary().c_str()));
    ASSERT_TRUE(reader) << creater.LastError();
    EXPECT_EQ(::dlopen(DeviceLibrary().c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr);

    // A model library is no device library.
    std::string model = std::string(TARVIK_CONFIG_DIR) + "/QX310KA.so";
    EXPECT_EQ(creater.CreateCommLinkedLexer(model.c_str()), nullptr);
    EXPECT_NE(creater.LastError().find("ReadMDIInfo"), std::string::npos) << creater.LastError();
    EXPECT_EQ(creater.CreateCommLinkedLexer(""), nullptr);
}

TEST(CommLinkedLexer, MakersProductsAndProtocolsByNumberAndCaption)
{
    LinkedReader reader = FromLibrary();
    ASSERT_TRUE(reader);
    Strings makers = {"kept"};
    EXPECT_EQ(reader->GetFactoryList(makers), 1);
    EXPECT_EQ(makers, (Strings{"kept", "Norvik Drives", "变频器厂", "NORVIK drives"}));

    Strings products;
    EXPECT_EQ(reader->GetProductList(1, products), 1);
    EXPECT_EQ(products, (Strings{"NV100", "NV200"}));   // the empty caption is left out
    Strings protocols;
    EXPECT_EQ(reader->GetProtocolList(1, 1, protocols), 1);
    EXPECT_EQ(protocols, (Strings{"Modbus RTU", "自由口", "Second free port", "Bus"}));
    EXPECT_EQ(reader->GetProtocolList(1, 9, protocols), 0);
    EXPECT_EQ(reader->GetProductList(4, products), 0);

    // Captions compare without case; the first of two equal ones wins.
    int type = -1;
    EXPECT_EQ(reader->GetFactoryType("norvik DRIVES", type), 1);
    EXPECT_EQ(type, 1);
    type = -1;
    EXPECT_EQ(reader->GetFactoryType("nobody", type), 1);
    EXPECT_EQ(type, -1);
    EXPECT_EQ(reader->GetProductType(2, "bp5", type), 1);
    EXPECT_EQ(type, 5);
    EXPECT_EQ(reader->GetProtocolType(1, 1, "自由口", type), 1);
    EXPECT_EQ(type, 3);
    EXPECT_EQ(reader->GetProductType(3, "NV100", type), 0);

    std::string caption = "kept";
    EXPECT_EQ(reader->GetFactoryCaption(2, caption), 1);
    EXPECT_EQ(caption, "变频器厂");
    // Numbers are taken as 16-bit: 65537 is maker 1.
    EXPECT_EQ(reader->GetFactoryCaption(65537, caption), 1);
    EXPECT_EQ(caption, "Norvik Drives");
    EXPECT_EQ(reader->GetProductCaption(1, 2, caption), 1);
    EXPECT_EQ(caption, "NV200");
    EXPECT_EQ(reader->GetProtocolCaption(1, 1, 2, caption), 1);
    EXPECT_EQ(caption, "Bus");
    caption = "kept";
    EXPECT_EQ(reader->GetProtocolCaption(1, 1, 4, caption), 0);
    EXPECT_EQ(caption, "kept");
}

TEST(CommLinkedLexer, ItemsAcrossAllProtocols)
{
    LinkedReader reader = FromLibrary();
    ASSERT_TRUE(reader);
    Strings names;
    EXPECT_EQ(reader->GetAllItemNames(names), 1);
    // "speed" occurs in three protocols and is listed once; "Caption" is no item here.
    EXPECT_EQ(names, (Strings{"speed", "run", "频率", "stop", "dir"}));
    Strings texts;
    EXPECT_EQ(reader->GetAllItemTexts(texts), 1);
    EXPECT_EQ(texts, (Strings{"D100", "M10", "D200", "D300", "M20", "M30"}));

    std::string text = "kept";
    EXPECT_EQ(reader->GetLinkedText(1, 1, 3, "SPEED", text), 1);
    EXPECT_EQ(text, "D200");
    text = "kept";
    EXPECT_EQ(reader->GetLinkedText(1, 1, 3, "missing", text), 1);
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(reader->GetLinkedText(1, 1, 9, "speed", text), 0);
    std::string name;
    EXPECT_EQ(reader->GetLinkedName(1, 1, 1, "m10", name), 1);
    EXPECT_EQ(name, "run");
}

TEST(CommLinkedLexer, ItemListsByTypeAndMode)
{
    LinkedReader reader = FromLibrary();
    ASSERT_TRUE(reader);
    struct Case {
        int type;
        int mode;
        unsigned short lang;
        Strings expected;
    };
    const Case cases[] = {
        // Type 0: every node but those of type 1.
        {0, 0, defs::k_nLangIdEnglish, {"speed", "频率", "stop", "dir"}},
        // Another type: the first node of that type only.
        {3, 0, defs::k_nLangIdEnglish, {"speed", "频率"}},
        // The exact comparison keeps "Caption" as an item.
        {1, 0, defs::k_nLangIdEnglish, {"speed", "Caption", "run"}},
        {3, 2, defs::k_nLangIdEnglish, {"speed(D200)", "频率(D300)"}},
        {3, 1, defs::k_nLangIdChinese, {"speed（D200）", "频率（D300）"}},
        {4, 2, defs::k_nLangIdChinese, {}},
    };
    for (const Case& c : cases) {
        ThreadLanguage language(c.lang);
        Strings items;
        EXPECT_EQ(reader->GetItemList(k_szProtocols, c.type, items, c.mode), 1);
        EXPECT_EQ(items, c.expected) << c.type << " " << c.mode;
    }

    Strings types;
    Strings captions;
    EXPECT_EQ(reader->GetTypeCaptionList("//MDI/FACTORY", types, captions), 1);
    EXPECT_EQ(types, (Strings{"1", "2", "7"}));
    EXPECT_EQ(captions, (Strings{"Norvik Drives", "变频器厂", "NORVIK drives"}));
    EXPECT_EQ(reader->GetTypeCaptionList("//MDI/FACTORY[", types, captions), 0);   // not an XPath
}

TEST(CommLinkedLexer, NodesWithoutTypeOrCaptionBreakTheirQueries)
{
    LinkedReader reader = FromText("<MDI><FACTORY><caption>No number</caption></FACTORY>"
                                   "<FACTORY type=\"2\"><caption>Two</caption><PRODUCT type=\"1\"/></FACTORY>"
                                   "<FACTORY type=\"3\"/></MDI>");
    ASSERT_TRUE(reader);
    std::string caption = "kept";
    EXPECT_EQ(reader->GetFactoryCaption(2, caption), 0);   // the first maker has no number
    EXPECT_EQ(caption, "kept");
    Strings makers;
    EXPECT_EQ(reader->GetFactoryList(makers), 0);   // the third maker has no caption
    EXPECT_EQ(makers, (Strings{"No number", "Two"}));
    int type = -1;
    EXPECT_EQ(reader->GetFactoryType("no number", type), 0);   // matches, but has no type
    Strings items;
    EXPECT_EQ(reader->GetItemList("//MDI/FACTORY", 2, items, 0), 0);

    LinkedReader empty = FromText("<MDI/>");
    ASSERT_TRUE(empty);
    Strings none;
    EXPECT_EQ(empty->GetFactoryList(none), 1);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(empty->GetProductList(1, none), 0);
}
