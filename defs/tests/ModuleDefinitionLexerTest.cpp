// The special-module reader over the delivered model libraries (both
// languages) and over small documents with faults.

#include "defs/LexerCreater.h"
#include "defs/ThreadLanguage.h"
#include "defs/XSMLexer.h"

#include "ReaderPtr.h"
#include "tests/support/ShippedModels.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

std::string ModelLibrary(const char* model)
{
    return std::string(TARVIK_CONFIG_DIR) + "/" + model + ".so";
}

using SpecReader = LexerPtr<ISpecModalLexer>;

// The special-module reader of a delivered model in one language.
SpecReader Delivered(const char* model, unsigned short lang, std::string* why = nullptr)
{
    defs::g_fSetThreadLangID(lang);
    ILexerCreater creater;
    SpecReader reader(creater.CreateSpecModalLexer(ModelLibrary(model).c_str()));
    defs::g_fSetThreadLangID(0);
    if (why)
        *why = creater.LastError();
    return reader;
}

// A reader over a document given as text.
SpecReader FromText(const std::string& text)
{
    auto* reader = new CXSMLexer;
    if (!reader->CreateDocument() || !reader->LoadXML(std::string_view(text))) {
        reader->ReleaseLexer();
        return nullptr;
    }
    return SpecReader(reader);
}

const char* const k_externalModules =
    "QX310-2AD|QX310-4AD|QX310-2DA|QX310-4DA|QX310-5AM|QX310-2TC|QX310-4TC|QX310-2PT|QX310-4PT|QX310-4FV";

// One channel of a module, as the fixtures write it.
std::string Channel(int index, int input, const std::string& extra = "")
{
    auto area = [](const char* name, const char* id, const char* attribute) {
        return std::string("<") + name + "><ID>" + id + "</ID><WRAttr>" + attribute + "</WRAttr></" + name + ">";
    };
    std::string name = "Channel_" + std::to_string(index);
    return "<" + name + "><IsInCh>" + std::to_string(input) + "</IsInCh>" + area("BFMModeIn", "1", "2") +
           area("BFMModeOut", "2", "2") + area("BFMAvgCount", "65535", "0") + area("BFMAvgValue", "65535", "0") +
           area("BFMCurValue", "7", "1") + area("BFMX0", "65535", "0") + area("BFMX1", "65535", "0") +
           area("BFMY0", "65535", "0") + area("BFMY1", "65535", "0") + extra + "</" + name + ">";
}

// A module of the given type whose required module areas are all present.
std::string ModuleDocument(const char* name, int type, const std::string& channels, const std::string& extra = "")
{
    std::string areas;
    for (const char* area : {"BFMTransSpeed", "BFMIdentify", "BFMVersion", "BFMErrorState", "BFMOverflow",
                             "BFMConfirm1", "BFMConfirm2"})
        areas += std::string("<") + area + "><ID>65535</ID></" + area + ">";
    return std::string("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><Modules><ModuleDefine><") + name +
           "><Identifier>77</Identifier><ModuleType>" + std::to_string(type) +
           "</ModuleType><ErrorStateCount>1</ErrorStateCount><CHCloseValueIn>4</CHCloseValueIn>"
           "<CHCloseValueOut>5</CHCloseValueOut>" +
           areas + extra + "<ChBFMDefine>" + channels + "</ChBFMDefine></" + name + "></ModuleDefine></Modules>";
}

} // namespace

TEST(SpecModalLexer, ExternalModulesOfEveryModelAndLanguage)
{
    struct Case {
        std::string english, chinese;
    };
    const std::string all = k_externalModules;
    const std::map<std::string, Case> cases = {
        {"QX310KA", {all, all}},
        {"QX310KAN", {all, all}},
        // The English copy of QX310KB loads (nothing before its declaration);
        // its Chinese copy also offers the GPRS communication module.
        {"QX310KB", {all, all + "|QX320-JNV"}},
        // The high-speed counter module belongs to QX310KC, the temperature-control
        // and the weighing module to QX310KAT; the display model takes none.
        {"QX310KC", {all + "|QX310-2HC", all + "|QX310-2HC"}},
        {"QX310KAT", {all + "|QX310-4LC|QX310-2WT", all + "|QX310-4LC|QX310-2WT"}},
        {"QXNR", {"", ""}},
    };
    shipped::g_fForEachShippedModel(cases, [](const shipped::structShippedModel& model, const Case& c) {
        for (unsigned short lang : {defs::k_nLangIdEnglish, defs::k_nLangIdChinese}) {
            std::string why;
            SpecReader reader = Delivered(model.library, lang, &why);
            ASSERT_TRUE(reader) << lang << ": " << why;
            std::string names = "untouched";
            EXPECT_EQ(reader->GetExtModuleList(names), 1);
            EXPECT_EQ(names, lang == defs::k_nLangIdEnglish ? c.english : c.chinese) << lang;
        }
    });
}

// The modules of particular models are read whole, with what their dialogs need.
TEST(SpecModalLexer, TheTemperatureControlCounterAndWeighingModulesAreReadWhole)
{
    struct Case {
        const char* model;
        const char* module;
        int type;
        int identifier;
        int channels;
    };
    for (const Case& c : {Case{"QX310KAT", "QX310-4LC", 6, 36929, 4}, Case{"QX310KC", "QX310-2HC", 7, 40993, 2},
                          Case{"QX310KAT", "QX310-2WT", 10, 53281, 2}}) {
        for (unsigned short lang : {defs::k_nLangIdEnglish, defs::k_nLangIdChinese}) {
            SpecReader reader = Delivered(c.model, lang);
            ASSERT_TRUE(reader) << c.model;
            int type = -1, identifier = -1, channels = -1;
            ASSERT_EQ(reader->GetModuleIdent(c.module, type, identifier, channels), 1) << c.module;
            EXPECT_EQ(type, c.type) << c.module;
            EXPECT_EQ(identifier, c.identifier) << c.module;
            EXPECT_EQ(channels, c.channels) << c.module;
            SpecModal record(c.module, static_cast<size_t>(channels));
            ASSERT_EQ(reader->GetModuleDefine(&record), 1) << c.module;
            EXPECT_EQ(record.BFMConfirm1.Value, 0x1111) << c.module;
            int low = -1, high = -1, samples = -1;
            EXPECT_EQ(reader->GetSampleLimit(c.module, low, high, samples), 1) << c.module;
            int closedIn = -1, closedOut = -1;
            std::vector<uint16_t> inIds, outIds;
            std::vector<std::string> inTexts, outTexts;
            ASSERT_EQ(reader->GetChannelModals(c.module, closedIn, closedOut, inIds, inTexts, outIds, outTexts), 1);
            for (const SpecChannel& channel : record.Channels) EXPECT_EQ(channel.IsInCh, 1) << c.module;
            switch (c.type) {
            case 6: // every item a D register: the start/stop words, and per loop seven values
                EXPECT_EQ(record.BFMTransSpeed.ID, 0);
                EXPECT_EQ(record.BFMVersion.ID, 1);
                EXPECT_EQ(record.Channels[3].BFMY1.ID, 29); // the fourth loop's output
                EXPECT_EQ(record.Channels[3].BFMCurValue.WRAttr, 3); // its set value, written repeatedly
                break;
            case 7: // the module's command and state words, the 32-bit values of each channel
                EXPECT_EQ(record.BFMHCCmd.ID, 40);
                EXPECT_EQ(record.BFMBiJiaoRes.ID, 41);
                EXPECT_EQ(record.BFMDuanziState.ID, 42);
                EXPECT_EQ(record.BFMInputOption.ID, 43);
                EXPECT_EQ(record.Channels[1].BFMCurrentValueH.ID, 10);
                EXPECT_EQ(record.Channels[1].BFMCurrentValueL.ID, 11);
                EXPECT_EQ(record.Channels[1].BFMBiJiaoValueL.ID, 19);
                break;
            default: // weighing: the channel's state list, closed by its own mode
                EXPECT_EQ(closedIn, 1);
                EXPECT_EQ(inIds, (std::vector<uint16_t>{0, 1}));
                EXPECT_EQ(record.Channels[0].BFMModeIn.Value, 1);
                EXPECT_EQ(record.Channels[1].BFMF0.ID, 31);
                EXPECT_EQ(record.Channels[1].BFMF1.ID, 32);
                EXPECT_EQ(record.BFMOverflow.ID, 52);
                break;
            }
        }
    }
}

TEST(SpecModalLexer, TheBuiltInModuleIsInTheModelsThatCarryIt)
{
    // QX310KB has no built-in analog module, the display model no modules at all.
    const std::map<std::string, bool> carries = {{"QX310KA", true}, {"QX310KB", false}, {"QX310KC", true},
                                                 {"QX310KAT", true}, {"QX310KAN", true}, {"QXNR", false}};
    shipped::g_fForEachShippedModel(carries, [](const shipped::structShippedModel& model, bool builtIn) {
        for (unsigned short lang : {defs::k_nLangIdEnglish, defs::k_nLangIdChinese}) {
            SpecReader reader = Delivered(model.library, lang);
            ASSERT_TRUE(reader) << lang;
            std::string name = "none";
            int type = -1;
            int channels = -1;
            EXPECT_EQ(reader->GetModuleByIdent(47297, name, type, channels), 1);
            if (!builtIn) {
                EXPECT_EQ(name, "none") << lang;
            } else {
                EXPECT_EQ(name, "KE-Inner") << lang;
                EXPECT_EQ(type, 9);
                EXPECT_EQ(channels, 10);
            }
        }
    });
}

TEST(SpecModalLexer, IdentifiersOfTheShippedModules)
{
    struct Case {
        const char* module;
        int type;
        int identifier;
        int channels;
    };
    const Case cases[] = {
        {"QX310-2AD", 0, 4129, 2},  {"QX310-4AD", 0, 4161, 4},  {"QX310-2DA", 1, 8705, 2},
        {"QX310-4DA", 1, 9217, 4},  {"QX310-5AM", 2, 12609, 5}, {"QX310-2TC", 3, 16417, 2},
        {"QX310-4TC", 3, 16449, 4}, {"QX310-2PT", 4, 20513, 2}, {"QX310-4PT", 4, 20545, 4},
        {"QX310-4FV", 5, 49169, 4}, {"KE-Inner", 9, 47297, 10},
    };
    SpecReader reader = Delivered("QX310KA", defs::k_nLangIdEnglish);
    ASSERT_TRUE(reader);
    for (const Case& c : cases) {
        int type = -1;
        int identifier = -1;
        int channels = -1;
        ASSERT_EQ(reader->GetModuleIdent(c.module, type, identifier, channels), 1) << c.module;
        EXPECT_EQ(type, c.type) << c.module;
        EXPECT_EQ(identifier, c.identifier) << c.module;
        EXPECT_EQ(channels, c.channels) << c.module;

        std::string name;
        int typeBack = -1;
        int channelsBack = -1;
        ASSERT_EQ(reader->GetModuleByIdent(c.identifier, name, typeBack, channelsBack), 1);
        EXPECT_EQ(name, c.module);
        EXPECT_EQ(typeBack, c.type);
        EXPECT_EQ(channelsBack, c.channels);

        std::string error = "kept";
        EXPECT_EQ(reader->GetErrorText(c.module, error), 0) << c.module;
        EXPECT_EQ(error, "kept");
    }
    // Element names are exact; an unknown identifier writes nothing.
    int type = -1;
    int identifier = -1;
    int channels = -1;
    EXPECT_EQ(reader->GetModuleIdent("qx310-4tc", type, identifier, channels), 0);
    EXPECT_EQ(identifier, -1);
    std::string name = "none";
    EXPECT_EQ(reader->GetModuleByIdent(1, name, type, channels), 1);
    EXPECT_EQ(name, "none");
    EXPECT_EQ(type, -1);
    EXPECT_EQ(channels, -1);
}

TEST(SpecModalLexer, FreshRecordOfTheTwoChannelInputModule)
{
    SpecReader reader = Delivered("QX310KA", defs::k_nLangIdEnglish);
    ASSERT_TRUE(reader);
    SpecModal record("QX310-2AD", 2);
    record.BFMOverflow.Value = 1234;   // the module has no overflow area: left as it was
    record.BFMOverflow.WRAttr = 3;
    ASSERT_EQ(reader->GetModuleDefine(&record), 1);
    EXPECT_EQ(record.Identifier, 4129);
    EXPECT_EQ(record.ModuleType, 0);
    EXPECT_EQ(record.ErrorStateCount, 1);
    EXPECT_EQ(record.BFMOverflow.ID, BFMNode::k_nNoArea);
    EXPECT_EQ(record.BFMOverflow.Value, 1234);
    EXPECT_EQ(record.BFMOverflow.WRAttr, 3);
    for (const BFMNode* confirm : {&record.BFMConfirm1, &record.BFMConfirm2}) {
        EXPECT_EQ(confirm->Value, 4369);
        EXPECT_EQ(confirm->Used, 1);
        EXPECT_NE(confirm->ID, BFMNode::k_nNoArea);
    }
    EXPECT_EQ(record.BFMConfirm1.WRAttr, 2);
    ASSERT_EQ(record.Channels.size(), 2u);
    for (const SpecChannel& channel : record.Channels) {
        EXPECT_EQ(channel.IsInCh, 1);
        EXPECT_EQ(channel.BFMModeIn.Value, 3);
        EXPECT_EQ(channel.BFMModeIn.Used, 1);
        EXPECT_EQ(channel.BFMModeOut.Used, 0);
        EXPECT_EQ(channel.BFMModeOut.ID, BFMNode::k_nNoArea);
    }
    EXPECT_NE(record.Channels[0].BFMModeIn.ID, record.Channels[1].BFMModeIn.ID);
    // Optional areas the module lacks keep the record's defaults.
    EXPECT_EQ(record.BFMHCCmd, BFMNode());
    EXPECT_EQ(record.Channels[0].BFMF0, BFMNode());
}

TEST(SpecModalLexer, BuiltInModuleTurnsItsPotentiometerChannelsIntoInputs)
{
    SpecReader reader = Delivered("QX310KC", defs::k_nLangIdChinese);
    ASSERT_TRUE(reader);
    SpecModal record("KE-Inner", 10);
    ASSERT_EQ(reader->GetModuleDefine(&record), 1);
    int closeIn = -1;
    int closeOut = -1;
    std::vector<std::uint16_t> inIds, outIds;
    std::vector<std::string> inTexts, outTexts;
    ASSERT_EQ(reader->GetChannelModals("KE-Inner", closeIn, closeOut, inIds, inTexts, outIds, outTexts), 1);
    for (std::size_t i = 0; i < record.Channels.size(); ++i) {
        const SpecChannel& channel = record.Channels[i];
        if (i >= 8) {
            EXPECT_EQ(channel.IsInCh, 1) << i;
            EXPECT_EQ(channel.BFMReserve1.ID, 1000) << i;
            EXPECT_EQ(channel.BFMModeIn.Value, 6) << i;
            EXPECT_EQ(channel.BFMModeIn.Used, 1) << i;
            EXPECT_EQ(channel.BFMModeOut.Used, 0) << i;
        } else if (channel.IsInCh) {
            EXPECT_EQ(channel.BFMModeIn.Value, closeIn) << i;
        } else {
            EXPECT_EQ(channel.BFMModeOut.Value, closeOut) << i;
            EXPECT_EQ(channel.BFMModeOut.Used, 1) << i;
        }
    }
    EXPECT_EQ(record.Channels[5].IsInCh, 1);
    EXPECT_EQ(record.Channels[6].IsInCh, 0);
}

TEST(SpecModalLexer, ChannelModesInBothLanguages)
{
    SpecReader english = Delivered("QX310KA", defs::k_nLangIdEnglish);
    SpecReader chinese = Delivered("QX310KA", defs::k_nLangIdChinese);
    ASSERT_TRUE(english);
    ASSERT_TRUE(chinese);
    int closeIn = -1;
    int closeOut = -1;
    std::vector<std::uint16_t> inIds, outIds = {9, 9};
    std::vector<std::string> inTexts, outTexts = {"old"};
    ASSERT_EQ(english->GetChannelModals("QX310-2AD", closeIn, closeOut, inIds, inTexts, outIds, outTexts), 1);
    EXPECT_EQ(closeIn, 3);
    EXPECT_EQ(inIds, (std::vector<std::uint16_t>{0, 1, 3}));
    EXPECT_EQ(inTexts, (std::vector<std::string>{"-10~10V", "-5~5V or -20~20mA", "Close"}));
    EXPECT_TRUE(outIds.empty());
    EXPECT_TRUE(outTexts.empty());

    ASSERT_EQ(chinese->GetChannelModals("QX310-2AD", closeIn, closeOut, inIds, inTexts, outIds, outTexts), 1);
    EXPECT_EQ(inIds, (std::vector<std::uint16_t>{0, 1, 3}));
    EXPECT_EQ(inTexts, (std::vector<std::string>{"-10~10V", "-5~5V或-20~20mA", "关闭"}));

    int low = -1;
    int high = -1;
    int samples = -1;
    EXPECT_EQ(english->GetSampleLimit("QX310-2AD", low, high, samples), 1);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 10000);
    EXPECT_EQ(samples, 8);
}

// The thermocouple modules measure the seven thermocouple types, the
// resistance-thermometer modules three resistance thermometers, each in
// Celsius and in Fahrenheit, with the closed mode after them; QX310KAT's
// built-in thermocouple inputs offer the types in the modules' order.
TEST(SpecModalLexer, TheTemperatureModulesOfferEachSensorInBothScales)
{
    struct structScale {
        std::string texts;  // "K型，摄氏度|K型，华氏度|...|关闭"
        int closed;
        int low, high;
    };
    auto scale = [](const std::vector<std::string>& sensors, int high) {
        std::string texts;
        for (const std::string& sensor : sensors)
            texts += sensor + "，摄氏度|" + sensor + "，华氏度|";
        return structScale{texts + "关闭", static_cast<int>(sensors.size() * 2), 0, high};
    };
    const structScale thermocouples = scale({"K型", "J型", "E型", "N型", "T型", "R型", "S型"}, 12000);
    const structScale resistances = scale({"Pt100型", "Cu100型", "Cu50型"}, 6000);
    const std::map<std::string, structScale> modules = {{"QX310-2TC", thermocouples}, {"QX310-4TC", thermocouples},
                                                        {"QX310-2PT", resistances}, {"QX310-4PT", resistances}};
    // Every model but the display model takes the modules.
    const std::map<std::string, bool> takes = {{"QX310KA", true},  {"QX310KB", true},  {"QX310KC", true},
                                               {"QX310KAT", true}, {"QX310KAN", true}, {"QXNR", false}};
    auto modes = [](ISpecModalLexer& reader, const char* module, int& closed) {
        int closedOut = -1;
        std::vector<std::uint16_t> ids, outIds;
        std::vector<std::string> texts, outTexts;
        EXPECT_EQ(reader.GetChannelModals(module, closed, closedOut, ids, texts, outIds, outTexts), 1) << module;
        std::string joined;
        for (std::size_t i = 0; i < ids.size(); ++i) {
            EXPECT_EQ(ids[i], i) << module; // the ids count up from 0
            joined += (i ? "|" : "") + texts[i];
        }
        return joined;
    };
    shipped::g_fForEachShippedModel(takes, [&](const shipped::structShippedModel& model, bool taken) {
        SpecReader reader = Delivered(model.library, defs::k_nLangIdChinese);
        ASSERT_TRUE(reader);
        for (const auto& [module, expected] : modules) {
            SCOPED_TRACE(module);
            int type = -1, identifier = -1, channels = -1;
            ASSERT_EQ(reader->GetModuleIdent(module.c_str(), type, identifier, channels), taken ? 1 : 0);
            if (!taken)
                continue;
            int closed = -1;
            EXPECT_EQ(modes(*reader, module.c_str(), closed), expected.texts);
            EXPECT_EQ(closed, expected.closed);
            int low = -1, high = -1, samples = -1;
            ASSERT_EQ(reader->GetSampleLimit(module.c_str(), low, high, samples), 1);
            EXPECT_EQ(low, expected.low);
            EXPECT_EQ(high, expected.high);
            // A module as placed has every channel closed.
            SpecModal record(module, static_cast<std::size_t>(channels));
            ASSERT_EQ(reader->GetModuleDefine(&record), 1);
            for (const SpecChannel& channel : record.Channels)
                EXPECT_EQ(channel.BFMModeIn.Value, expected.closed);
        }
        if (std::string(model.library) == "QX310KAT") {
            int closed = -1;
            EXPECT_EQ(modes(*reader, "KE-Inner", closed), thermocouples.texts);
            EXPECT_EQ(closed, thermocouples.closed);
        }
    });
    // The English copy names the same modes.
    SpecReader english = Delivered("QX310KAT", defs::k_nLangIdEnglish);
    ASSERT_TRUE(english);
    int closed = -1;
    const std::string texts = modes(*english, "QX310-4TC", closed);
    EXPECT_EQ(texts.substr(0, texts.find('|', texts.find('|') + 1)), "Type K, Celsius|Type K, Fahrenheit");
    EXPECT_EQ(modes(*english, "KE-Inner", closed), texts);
    EXPECT_EQ(modes(*english, "QX310-2PT", closed),
              "Type Pt100, Celsius|Type Pt100, Fahrenheit|Type Cu100, Celsius|Type Cu100, Fahrenheit|"
              "Type Cu50, Celsius|Type Cu50, Fahrenheit|Close");
}

// The two languages' copies hold the same modules with the same numbers;
// only the captions of the modes differ.
TEST(SpecModalLexer, LanguagesAgreeOnEveryNumber)
{
    for (const char* model : {"QX310KA", "QX310KB"}) {
        SpecReader english = Delivered(model, defs::k_nLangIdEnglish);
        SpecReader chinese = Delivered(model, defs::k_nLangIdChinese);
        ASSERT_TRUE(english && chinese);
        std::string names;
        ASSERT_EQ(english->GetExtModuleList(names), 1);
        std::string module;
        for (std::size_t start = 0; start <= names.size();) {
            std::size_t end = names.find('|', start);
            module = names.substr(start, end == std::string::npos ? std::string::npos : end - start);
            int type = 0, identifier = 0, channels = 0;
            ASSERT_EQ(english->GetModuleIdent(module.c_str(), type, identifier, channels), 1);
            SpecModal fromEnglish(module, static_cast<std::size_t>(channels));
            SpecModal fromChinese(module, static_cast<std::size_t>(channels));
            ASSERT_EQ(english->GetModuleDefine(&fromEnglish), 1) << module;
            ASSERT_EQ(chinese->GetModuleDefine(&fromChinese), 1) << module;
            EXPECT_EQ(fromEnglish, fromChinese) << model << " " << module;
            int inE = 0, outE = 0, inC = 0, outC = 0;
            std::vector<std::uint16_t> idsE, idsC, outIdsE, outIdsC;
            std::vector<std::string> textsE, textsC, outTextsE, outTextsC;
            english->GetChannelModals(module.c_str(), inE, outE, idsE, textsE, outIdsE, outTextsE);
            chinese->GetChannelModals(module.c_str(), inC, outC, idsC, textsC, outIdsC, outTextsC);
            EXPECT_EQ(idsE, idsC) << module;
            EXPECT_EQ(outIdsE, outIdsC) << module;
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
    }
}

TEST(SpecModalLexer, CommunicationModuleKeepsItsModesAndReadsItsExtraAreas)
{
    SpecReader reader = Delivered("QX310KB", defs::k_nLangIdChinese);
    ASSERT_TRUE(reader);
    SpecModal record("QX320-JNV", 1);
    ASSERT_EQ(reader->GetModuleDefine(&record), 1);
    EXPECT_EQ(record.Identifier, 45056);
    EXPECT_EQ(record.ModuleType, 8);
    EXPECT_NE(record.BFMHCCmd.ID, BFMNode::k_nNoArea);
    EXPECT_EQ(record.BFMSaveSet.WRAttr, 4);
    // Type 8: the mode nodes are not switched off.
    EXPECT_EQ(record.Channels[0].BFMModeOut.Used, 0);
    EXPECT_EQ(record.Channels[0].BFMModeIn.Used, 0);
}

TEST(SpecModalLexer, DocumentWithOnlyABuiltInModuleListsNothing)
{
    SpecReader reader = FromText("<Modules><ModuleDefine><KE-Inner/><X-Inner2/></ModuleDefine></Modules>");
    ASSERT_TRUE(reader);
    std::string names = "untouched";
    EXPECT_EQ(reader->GetExtModuleList(names), 1);
    EXPECT_EQ(names, "");

    SpecReader noDefine = FromText("<Modules><Other/></Modules>");
    ASSERT_TRUE(noDefine);
    names = "untouched";
    EXPECT_EQ(noDefine->GetExtModuleList(names), 0);
    EXPECT_EQ(names, "untouched");
}

TEST(SpecModalLexer, CommentsBetweenModulesAreNotModules)
{
    SpecReader reader = FromText("<Modules><ModuleDefine><!-- a note --><A><Identifier>5</Identifier>"
                                 "<ModuleType>1</ModuleType><ChBFMDefine><!-- c --><Channel_0/></ChBFMDefine></A>"
                                 "<!-- another --></ModuleDefine></Modules>");
    ASSERT_TRUE(reader);
    std::string names;
    EXPECT_EQ(reader->GetExtModuleList(names), 1);
    EXPECT_EQ(names, "A");
    std::string name;
    int type = 0;
    int channels = 0;
    EXPECT_EQ(reader->GetModuleByIdent(5, name, type, channels), 1);
    EXPECT_EQ(name, "A");
    EXPECT_EQ(channels, 1);
}

TEST(SpecModalLexer, ModuleDefineFailuresLeaveWhatWasRead)
{
    struct Case {
        const char* what;
        std::string document;
    };
    const Case cases[] = {
        {"a required channel area is missing",
         ModuleDocument("M", 0, "<Channel_0><IsInCh>1</IsInCh><BFMModeIn><ID>1</ID><WRAttr>2</WRAttr></BFMModeIn>"
                                "</Channel_0>")},
        {"an area has no WRAttr",
         ModuleDocument("M", 0, Channel(0, 1), "<BFMHCCmd><ID>12</ID></BFMHCCmd>")},
        {"a BFM number beyond 16 bits", ModuleDocument("M", 0, Channel(0, 1), "<BFMHCCmd><ID>70000</ID>"
                                                                              "<WRAttr>1</WRAttr></BFMHCCmd>")},
        {"no channels", ModuleDocument("M", 0, "")},
    };
    for (const Case& c : cases) {
        SpecReader reader = FromText(c.document);
        ASSERT_TRUE(reader) << c.what;
        SpecModal record("M", 1);
        EXPECT_EQ(reader->GetModuleDefine(&record), 0) << c.what;
        EXPECT_EQ(record.Identifier, 77) << c.what;   // read before the fault
        EXPECT_EQ(record.BFMConfirm2.Value, 4369) << c.what;
    }
    SpecReader reader = FromText(ModuleDocument("M", 0, Channel(0, 1)));
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->GetModuleDefine(nullptr), 0);
    SpecModal other("N", 1);
    EXPECT_EQ(reader->GetModuleDefine(&other), 0);
    EXPECT_EQ(other.Identifier, 0);
}

TEST(SpecModalLexer, ModesFollowTheTypeAndChannelsBeyondTheRecordAreNotRead)
{
    struct Case {
        int type;
        bool switched;
    };
    for (Case c : {Case{0, true}, Case{5, true}, Case{6, false}, Case{7, false}, Case{8, false}, Case{9, true}}) {
        SpecReader reader = FromText(ModuleDocument("M", c.type, Channel(0, 1) + Channel(1, 0) + Channel(2, 1)));
        ASSERT_TRUE(reader);
        SpecModal record("M", 2);
        ASSERT_EQ(reader->GetModuleDefine(&record), 1) << c.type;
        ASSERT_EQ(record.Channels.size(), 2u);
        const SpecChannel& input = record.Channels[0];
        const SpecChannel& output = record.Channels[1];
        EXPECT_EQ(input.BFMModeIn.ID, 1);
        EXPECT_EQ(input.BFMCurValue.WRAttr, 1);
        if (c.switched) {
            EXPECT_EQ(input.BFMModeIn.Value, 4) << c.type;
            EXPECT_EQ(input.BFMModeIn.Used, 1) << c.type;
            EXPECT_EQ(input.BFMModeOut.Used, 0) << c.type;
            EXPECT_EQ(output.BFMModeOut.Value, 5) << c.type;
            EXPECT_EQ(output.BFMModeOut.Used, 1) << c.type;
        } else {
            EXPECT_EQ(input.BFMModeIn.Used, 0) << c.type;
            EXPECT_EQ(output.BFMModeOut.Used, 0) << c.type;
            EXPECT_EQ(output.BFMModeOut.Value, 0) << c.type;
        }
    }
}

TEST(SpecModalLexer, FactoryRefusesWhatIsNoSpecialModuleDocument)
{
    ILexerCreater creater;
    EXPECT_EQ(creater.CreateSpecModalLexer(""), nullptr);
    EXPECT_EQ(creater.CreateSpecModalLexer(nullptr), nullptr);
    EXPECT_EQ(creater.CreateSpecModalLexer((std::string(DEFS_FIXTURE_DIR) + "/OnlyProduct.so").c_str()), nullptr);
    EXPECT_NE(creater.LastError().find("GetSpecXML"), std::string::npos) << creater.LastError();
    EXPECT_EQ(creater.CreateSpecModalLexer("/no/such/library.so"), nullptr);
    EXPECT_FALSE(creater.LastError().empty());
}
