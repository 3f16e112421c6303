// The delivered model libraries, loaded for real from the configuration folder.

#include "defs/LexerCreater.h"
#include "defs/ThreadLanguage.h"
#include "defs/XmlDocument.h"

#include "platform/DynamicLibrary.h"
#include "tests/support/ShippedModels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>
#include <thread>

namespace {

using ProductFn = const char* (*)(int*);
using TextFn = const char* (*)();

std::string LibraryPath(const char* model)
{
    return std::string(TARVIK_CONFIG_DIR) + "/" + model + ".so";
}

class ThreadLanguage {
public:
    explicit ThreadLanguage(unsigned short langId) { defs::g_fSetThreadLangID(langId); }
    ~ThreadLanguage() { defs::g_fSetThreadLangID(0); }
};

} // namespace

TEST(ModelLibrary, EachBuildCarriesItsProductCodeAndIdentifierInBothLanguages)
{
    for (const shipped::structShippedModel& model : shipped::k_models) {
        platform::CDynamicLibrary library;
        ASSERT_TRUE(library.Open(LibraryPath(model.library))) << library.LastError();
        auto getProduct = library.Function<ProductFn>("GetProduct");
        ASSERT_NE(getProduct, nullptr) << model.library;
        for (unsigned short lang : {defs::k_nLangIdEnglish, defs::k_nLangIdChinese}) {
            ThreadLanguage language(lang);
            int code = -1;
            const char* text = getProduct(&code);
            EXPECT_EQ(code, model.productCode) << model.library << " " << lang;
            ASSERT_NE(text, nullptr) << model.library;
            EXPECT_STREQ(text, model.moduleName) << model.library << " " << lang;
        }
        EXPECT_EQ(getProduct(nullptr) != nullptr, true) << "a null code pointer is not written";
    }
}

// The product code by which a PLC names its model on the link, and the
// model the IDE lists, of each delivered library: a PLC that reports the
// code is recognised as that model.
TEST(ModelLibrary, EachLibraryReportsTheCodeItsPLCsReport)
{
    struct structDelivered {
        int productCode;
        const char* identifier;
    };
    const std::map<std::string, structDelivered> delivered = {
        {"QX310KA", {108, "QX310KE"}},  {"QX310KB", {17, "QX310KF"}},   {"QX310KC", {109, "QX310KH"}},
        {"QX310KAT", {111, "QX310KET"}}, {"QX310KAN", {110, "QX310KEN"}}, {"QXNR", {112, "QXNR-4410KG"}}};
    shipped::g_fForEachShippedModel(delivered, [](const shipped::structShippedModel& model,
                                                  const structDelivered& expected) {
        platform::CDynamicLibrary library;
        ASSERT_TRUE(library.Open(LibraryPath(model.library))) << library.LastError();
        auto getProduct = library.Function<ProductFn>("GetProduct");
        ASSERT_NE(getProduct, nullptr);
        int code = -1;
        EXPECT_STREQ(getProduct(&code), expected.identifier);
        EXPECT_EQ(code, expected.productCode);
        // The folder scan finds this library, and no other, by that code.
        ILexerCreater creater;
        PLCLibList libraries;
        ASSERT_TRUE(creater.SupportedQuery(TARVIK_CONFIG_DIR, libraries));
        std::vector<std::string> found;
        for (const structPLCLib& entry : libraries)
            if (entry.nProductCode == expected.productCode)
                found.push_back(entry.strModuleName);
        EXPECT_EQ(found, std::vector<std::string>{expected.identifier});
    });
}

TEST(ModelLibrary, HardwareTextFollowsTheThreadLanguage)
{
    platform::CDynamicLibrary library;
    ASSERT_TRUE(library.Open(LibraryPath("QX310KA"))) << library.LastError();
    auto getHard = library.Function<TextFn>("GethardXML");
    ASSERT_NE(getHard, nullptr);
    struct Case { unsigned short lang; const char* declaration; };
    const Case cases[] = {
        {defs::k_nLangIdEnglish, "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>"},
        {defs::k_nLangIdChinese, "<?xml version=\"1.0\" encoding=\"gb2312\"?>"},
        {1028, "<?xml version=\"1.0\" encoding=\"gb2312\"?>"},          // another Chinese variant
        {1031, "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>"},      // a language without data: English
    };
    for (const Case& c : cases) {
        ThreadLanguage language(c.lang);
        const char* text = getHard();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(std::strncmp(text, c.declaration, std::strlen(c.declaration)), 0) << c.lang << ": " << text;
    }
}

TEST(ModelLibrary, TheLanguageIsTheCallingThreadsOwn)
{
    platform::CDynamicLibrary library;
    ASSERT_TRUE(library.Open(LibraryPath("QX310KB"))) << library.LastError();
    auto getHard = library.Function<TextFn>("GethardXML");
    ASSERT_NE(getHard, nullptr);
    ThreadLanguage english(defs::k_nLangIdEnglish);
    std::string other;
    std::thread worker([&] {
        defs::g_fSetThreadLangID(defs::k_nLangIdChinese);
        other = getHard();
    });
    worker.join();
    EXPECT_NE(other.find("encoding=\"gb2312\""), std::string::npos);
    EXPECT_NE(std::string(getHard()).find("encoding=\"iso-8859-1\""), std::string::npos);
}

TEST(ModelLibrary, EveryCallGivesItsOwnCopyOfEqualText)
{
    platform::CDynamicLibrary library;
    ASSERT_TRUE(library.Open(LibraryPath("QX310KC"))) << library.LastError();
    ThreadLanguage language(defs::k_nLangIdChinese);
    for (const char* exportName : {"GethardXML", "GetInstXML", "GetSpecXML"}) {
        auto get = library.Function<TextFn>(exportName);
        ASSERT_NE(get, nullptr) << exportName;
        const char* first = get();
        const char* second = get();
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_NE(first, second) << exportName;
        EXPECT_STREQ(first, second) << exportName;
    }
}

// Every delivered document, in both languages, begins with its declaration
// (nothing before it), names the encoding of its language, and parses.
TEST(ModelLibrary, EveryShippedDocumentStartsWithItsDeclarationAndParses)
{
    for (const shipped::structShippedModel& model : shipped::k_models) {
        platform::CDynamicLibrary library;
        ASSERT_TRUE(library.Open(LibraryPath(model.library))) << library.LastError();
        for (unsigned short lang : {defs::k_nLangIdEnglish, defs::k_nLangIdChinese}) {
            ThreadLanguage language(lang);
            const char* expected = lang == defs::k_nLangIdChinese ? "gb2312" : "iso-8859-1";
            for (const char* exportName : {"GethardXML", "GetInstXML", "GetSpecXML"}) {
                auto get = library.Function<TextFn>(exportName);
                ASSERT_NE(get, nullptr);
                std::string text = get();
                std::string where = std::string(model.library) + " " + exportName + " " + std::to_string(lang);
                EXPECT_EQ(text.rfind("<?xml", 0), 0u) << where;
                defs::CXmlDocument doc;
                ASSERT_TRUE(doc.Parse(text)) << where << ": " << doc.LastError();
                EXPECT_EQ(doc.Encoding(), expected) << where;
            }
        }
    }
}

// The model name in the hardware definition is the library's identification text.
TEST(ModelLibrary, HardwareModuleNameIsTheIdentifier)
{
    for (const shipped::structShippedModel& model : shipped::k_models) {
        for (unsigned short lang : {defs::k_nLangIdEnglish, defs::k_nLangIdChinese}) {
            ThreadLanguage language(lang);
            ILexerCreater creater;
            IHWLexer* hardware = nullptr;
            IInstLexer* instructions = nullptr;
            ASSERT_EQ(creater.CreateVKRLexer(LibraryPath(model.library), hardware, instructions), 1)
                << creater.LastError();
            std::string name;
            EXPECT_EQ(hardware->GetModuleName(name), 1);
            EXPECT_EQ(name, model.moduleName);
            hardware->ReleaseLexer();
            instructions->ReleaseLexer();
        }
    }
}
