// The pages of the system-block sheet as the IDE registers them: every page
// described once, whole, under a caption of its own; and for each shipped
// model exactly the pages its features give, in the tab order of the sheet
// and the project tree, checked and stored on OK in the sheet's OK order,
// writing the project's system block byte for byte as the IDE always has.

#include "ModelSystemBlock.h"

#include "app/EditorRegistration.h"
#include "defs/LibraryText.h"
#include "defs/XHWLexer.h"
#include "model/StringIds.h"
#include "model/StringTable.h"
#include "platform/AtomicFile.h"
#include "sysblock/SysBlockPageRegistry.h"
#include "sysblock/SysBlockPages.h"
#include "sysblock/SysBlockSheet.h"
#include "tests/support/ShippedModels.h"

#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <memory>
#include <regex>
#include <set>

namespace {

std::vector<std::string> Captions(const std::vector<unsigned>& ids)
{
    std::vector<std::string> out;
    for (unsigned id : ids)
        out.push_back(g_fLoadString(id));
    return out;
}

// The pages every model offers, or every model offers with the words all
// the shipped models set.
const std::vector<unsigned> k_first = {k_nIdsPageSaveArea,   k_nIdsPageOutputTable, k_nIdsPageSetTime,
                                       k_nIdsPageInputFilter, k_nIdsPageInputPoint, k_nIdsPageAdvanced,
                                       k_nIdsPageCommPorts};

std::vector<unsigned> Then(std::vector<unsigned> rest)
{
    std::vector<unsigned> pages = k_first;
    pages.insert(pages.end(), rest.begin(), rest.end());
    return pages;
}

struct structModelPages {
    std::vector<unsigned> tabs; // the tabs and the project tree's items
    std::vector<unsigned> ok;   // the OK sequence
};

// The sheet of each shipped model as the IDE has always built it.
const std::map<std::string, structModelPages>& ShippedPages()
{
    static const structModelPages withAnalog{
        Then({k_nIdsPageSpecModules, k_nIdsPageModbusLink, k_nIdsPageIntPriority, k_nIdsPageCommModules,
              k_nIdsPageCanPorts, k_nIdsPageBuiltInAnalog}),
        Then({k_nIdsPageIntPriority, k_nIdsPageSpecModules, k_nIdsPageModbusLink, k_nIdsPageCommModules,
              k_nIdsPageCanPorts, k_nIdsPageBuiltInAnalog})};
    static const std::map<std::string, structModelPages> pages{
        {"QX310KA", withAnalog},
        {"QX310KAT", withAnalog},
        {"QX310KB",
         {Then({k_nIdsPageSpecModules, k_nIdsPageModbusLink, k_nIdsPageIntPriority, k_nIdsPageCommModules,
                k_nIdsPageInverters}),
          Then({k_nIdsPageIntPriority, k_nIdsPageSpecModules, k_nIdsPageModbusLink, k_nIdsPageCommModules,
                k_nIdsPageInverters})}},
        {"QX310KC",
         {Then({k_nIdsPageSpecModules, k_nIdsPageModbusLink, k_nIdsPageIntPriority, k_nIdsPageCommModules,
                k_nIdsPageInverters, k_nIdsPageCanPorts}),
          Then({k_nIdsPageIntPriority, k_nIdsPageSpecModules, k_nIdsPageModbusLink, k_nIdsPageCommModules,
                k_nIdsPageInverters, k_nIdsPageCanPorts})}},
        {"QX310KAN",
         {Then({k_nIdsPageSpecModules, k_nIdsPageModbusLink, k_nIdsPageIntPriority, k_nIdsPageCommModules,
                k_nIdsPageCanPorts, k_nIdsPageTerminalIn, k_nIdsPageTerminalOut, k_nIdsPageBuiltInAnalog}),
          Then({k_nIdsPageIntPriority, k_nIdsPageSpecModules, k_nIdsPageModbusLink, k_nIdsPageCommModules,
                k_nIdsPageCanPorts, k_nIdsPageTerminalIn, k_nIdsPageTerminalOut, k_nIdsPageBuiltInAnalog})}},
        {"QXNR", {Then({k_nIdsPageModbusLink, k_nIdsPageIntPriority}), Then({k_nIdsPageIntPriority, k_nIdsPageModbusLink})}},
    };
    return pages;
}

class SystemBlockPages : public ::testing::Test {
protected:
    void SetUp() override { g_fRegisterSystemBlockPages(); }
};

} // namespace

// Every page the IDE registers has a caption of its own with a text, both
// makers, a tab place and an OK place of its own; its page bears its caption
// and its view is of that page.
TEST_F(SystemBlockPages, EveryRegisteredPageIsDescribedWhole)
{
    // A model that offers every page.
    CModelCentre model("QX310KA");
    ASSERT_TRUE(model.bLoaded);
    model.OfferEveryPage();
    const structModCharacter& f = model.features;

    const std::vector<structSysBlockPageDescriptor> pages = g_fSysBlockPageDescriptors();
    std::set<unsigned> captions;
    std::set<int> tabRanks, okRanks;
    for (const structSysBlockPageDescriptor& page : pages) {
        const std::string caption = g_fLoadString(page.nCaptionId);
        EXPECT_FALSE(caption.empty()) << page.nCaptionId;
        EXPECT_TRUE(captions.insert(page.nCaptionId).second) << caption;
        EXPECT_TRUE(tabRanks.insert(page.nTabRank).second) << caption;
        EXPECT_TRUE(okRanks.insert(page.nOkRank).second) << caption;
        ASSERT_TRUE(page.fnOffered) << caption;
        EXPECT_TRUE(page.fnOffered(f, model.centre.GetHardwareLexer())) << caption;
        ASSERT_TRUE(page.fnMakePage) << caption;
        ASSERT_TRUE(page.fnMakeView) << caption;
        std::unique_ptr<CSysBlockPage> made = page.fnMakePage(model.centre);
        ASSERT_TRUE(made) << caption;
        EXPECT_EQ(made->CaptionId(), page.nCaptionId) << caption;
        QWidget parent;
        CSysBlockPageView* view = page.fnMakeView(*made, &parent);
        EXPECT_TRUE(view) << caption;
        EXPECT_EQ(g_fCreateSysBlockPageView(*made, &parent) != nullptr, view != nullptr) << caption;
    }
    EXPECT_EQ(captions, (std::set<unsigned>{k_nIdsPageSaveArea, k_nIdsPageOutputTable, k_nIdsPageInputFilter,
                                            k_nIdsPageSetTime, k_nIdsPageInputPoint, k_nIdsPageAdvanced,
                                            k_nIdsPageCommPorts, k_nIdsPageIntPriority, k_nIdsPageSpecModules,
                                            k_nIdsPageCommModules, k_nIdsPageInverters, k_nIdsPageCanPorts,
                                            k_nIdsPageModbusLink, k_nIdsPageTerminalIn, k_nIdsPageTerminalOut,
                                            k_nIdsPageBuiltInAnalog}));
    // A view maker answers only for its own page.
    const structSysBlockPageDescriptor* save = g_fFindSysBlockPage(k_nIdsPageSaveArea);
    const structSysBlockPageDescriptor* times = g_fFindSysBlockPage(k_nIdsPageSetTime);
    ASSERT_TRUE(save && times);
    std::unique_ptr<CSysBlockPage> timesPage = times->fnMakePage(model.centre);
    QWidget parent;
    EXPECT_EQ(save->fnMakeView(*timesPage, &parent), nullptr);
}

// Each shipped model: the project tree, the sheet's pages and its tabs in
// the order the IDE has always shown them, and OK in its own order.
TEST_F(SystemBlockPages, EachShippedModelOffersThePagesOfItsFeaturesInTabAndOkOrder)
{
    shipped::g_fForEachShippedModel(ShippedPages(), [](const shipped::structShippedModel& shippedModel,
                                                       const structModelPages& expected) {
        CModelCentre model(shippedModel.library);
        ASSERT_TRUE(model.bLoaded);
        EXPECT_EQ(Captions(g_fSystemBlockPages(model.features, model.centre.GetHardwareLexer())),
                  Captions(expected.tabs));

        CSysBlockSheet sheet(model.centre);
        std::vector<unsigned> tabs, ok;
        for (size_t i = 0; i < sheet.PageCount(); ++i)
            tabs.push_back(sheet.Page(i).CaptionId());
        for (size_t i : sheet.OkOrder())
            ok.push_back(sheet.Page(i).CaptionId());
        EXPECT_EQ(Captions(tabs), Captions(expected.tabs));
        EXPECT_EQ(Captions(ok), Captions(expected.ok));
        // A tree item opens its own page.
        for (size_t i = 0; i < tabs.size(); ++i)
            EXPECT_EQ(sheet.StartPage(static_cast<int>(i)), i);

        CSBSet dialog(model.centre, 0, true);
        ASSERT_EQ(dialog.Tabs()->count(), static_cast<int>(tabs.size()));
        for (int i = 0; i < dialog.Tabs()->count(); ++i) {
            EXPECT_EQ(dialog.Tabs()->tabText(i).toStdString(), dialog.Sheet().Page(i).Title());
            EXPECT_EQ(dialog.Sheet().Page(i).CaptionId(), tabs[i]);
            EXPECT_NE(dialog.View(i), nullptr);
        }
    });
}

// The offers by the words of the feature record.
TEST_F(SystemBlockPages, TheModelsWordsChooseThePages)
{
    structModCharacter all{};
    all.SupportsaveArea = all.SupportinputFilter = all.SupportinputPoint = all.SupportadvanceSetting = 1;
    const structModCharacter none{};
    EXPECT_EQ(Captions(g_fSystemBlockPages(none, nullptr)), (std::vector<std::string>{"输出表", "设置时间", "通讯口"}));
    structModCharacter can{};
    for (uint16_t count : {uint16_t{0}, uint16_t{0xFFFF}}) {
        can.NumberOfCanPort = count;
        EXPECT_EQ(g_fSystemBlockPages(can, nullptr).size(), 3u) << count;
    }
    can.NumberOfCanPort = 2;
    EXPECT_EQ(Captions(g_fSystemBlockPages(can, nullptr)).back(), "Can口设置");
    EXPECT_EQ(Captions(g_fSystemBlockPages(all, nullptr)),
              (std::vector<std::string>{"保存范围", "输出表", "设置时间", "输入过滤器", "输入点", "高级设置", "通讯口"}));
}

// The built-in analog page is offered by what the model's hardware
// definition states, whatever the model's library is called.
TEST_F(SystemBlockPages, TheBuiltInAnalogPageIsOfferedWhereTheDefinitionStatesTheChannels)
{
    auto channels = [](const std::string& inputs, const std::string& sensor) {
        return "<HARDWAREDEF><BuiltInAnalog><InputChannels>" + inputs +
               "</InputChannels><OutputChannels>2</OutputChannels><TemperatureChannels>2</TemperatureChannels>"
               "<TemperatureSensor>" +
               sensor + "</TemperatureSensor></BuiltInAnalog></HARDWAREDEF>";
    };
    struct structCase {
        std::string definition;
        bool offered;
    };
    const structCase cases[] = {
        {channels("6", "resistance"), true},
        {channels("0", "thermocouple"), true},
        {"<HARDWAREDEF><ModuleName>QX310KE</ModuleName></HARDWAREDEF>", false},
        {channels("six", "resistance"), false},
        {channels("-1", "resistance"), false},
        {channels("256", "resistance"), false},
        {channels("", "resistance"), false},
        {channels("6", "infrared"), false},
        {"<HARDWAREDEF><BuiltInAnalog><InputChannels>6</InputChannels></BuiltInAnalog></HARDWAREDEF>", false},
    };
    const structModCharacter none{};
    for (const structCase& c : cases) {
        CXHWLexer* hardware = new CXHWLexer;
        ASSERT_TRUE(hardware->CreateDocument());
        ASSERT_TRUE(hardware->LoadXML(c.definition));
        const std::vector<std::string> pages = Captions(g_fSystemBlockPages(none, hardware));
        hardware->ReleaseLexer();
        EXPECT_EQ(pages.back() == "模拟量及温控配置", c.offered) << c.definition;
        EXPECT_EQ(pages.size(), c.offered ? 4u : 3u) << c.definition;
    }
}

// What the sheet writes into a fresh project of each shipped model, records
// and image, is what the IDE has always written (the files under
// data/sysblock were written by the IDE before its pages were registered as
// descriptors; those of QX310KAT and QX310KAN since their built-in analog
// module is defined with the channels their main module has; each with the
// revision of its special modules' mode ids beside their map since that is
// stored).
TEST_F(SystemBlockPages, TheSheetWritesEachShippedModelsSystemBlockAsAlways)
{
    for (const std::string& name : shipped::g_fLibraries()) {
        CModelCentre model(name);
        ASSERT_TRUE(model.bLoaded) << name;
        std::string expected;
        ASSERT_TRUE(platform::g_fReadWholeFile(std::string(TARVIK_APP_TEST_DATA) + "/sysblock/" + name + ".sysblock",
                                               expected))
            << name;
        const std::string written = model.WrittenBySheet();
        EXPECT_TRUE(written == expected) << name << ": " << written.size() << " bytes written, " << expected.size()
                                         << " expected";
    }
}

// Each page is offered by its own word of the model's features (the
// built-in analog page by its own element of the definition): QX310KA's
// hardware definition with every such word switched off offers only the
// pages every model has, and with one word switched on, that word's pages
// besides.
TEST_F(SystemBlockPages, EachPageIsOfferedByItsOwnWordAlone)
{
    std::string shipped;
    std::string why;
    ASSERT_TRUE(defs::g_fReadLibraryText(std::string(TARVIK_MODEL_CONFIG_DIR) + "/QX310KA.so", "GethardXML", shipped,
                                         why))
        << why;
    struct structWord {
        const char* element;
        std::set<unsigned> pages;
    };
    const std::vector<structWord> words = {
        {"SupportsaveArea", {k_nIdsPageSaveArea}},
        {"SupportinputFilter", {k_nIdsPageInputFilter}},
        {"SupportinputPoint", {k_nIdsPageInputPoint}},
        {"SupportadvanceSetting", {k_nIdsPageAdvanced}},
        {"IntPriSupport", {k_nIdsPageIntPriority}},
        {"SpecModSupport", {k_nIdsPageSpecModules}},
        {"SupportMODLINK", {k_nIdsPageModbusLink}},
        {"CommModalSupport", {k_nIdsPageCommModules}},
        {"MDIConfigSupport", {k_nIdsPageInverters}},
        {"NumberOfCanPort", {k_nIdsPageCanPorts}},
        {"SerialQXNW", {k_nIdsPageTerminalIn, k_nIdsPageTerminalOut}},
        {"BuiltInAnalog", {k_nIdsPageBuiltInAnalog}},
    };
    const std::set<unsigned> always = {k_nIdsPageOutputTable, k_nIdsPageSetTime, k_nIdsPageCommPorts};
    // The definition with the words switched off but `on`, which is 1; the
    // built-in analog channels stay stated only when they are `on`.
    auto definition = [&](const std::string& on) {
        std::string text = shipped;
        for (const structWord& word : words) {
            const std::string name = word.element;
            const std::regex element(name == "BuiltInAnalog" ? "<BuiltInAnalog>[\\s\\S]*?</BuiltInAnalog>"
                                                             : "<" + name + ">[^<]*</" + name + ">");
            const auto found = std::distance(std::sregex_iterator(text.begin(), text.end(), element),
                                             std::sregex_iterator());
            EXPECT_EQ(found, 1) << name;
            if (name == "BuiltInAnalog") {
                if (name != on)
                    text = std::regex_replace(text, element, "");
            } else {
                text = std::regex_replace(text, element, "<" + name + ">" + (name == on ? "1" : "0") + "</" + name + ">");
            }
        }
        return text;
    };
    auto offered = [](const std::string& text) {
        CXHWLexer* hardware = new CXHWLexer;
        EXPECT_TRUE(hardware->CreateDocument());
        EXPECT_TRUE(hardware->LoadXML(text));
        structModCharacter features{};
        hardware->GetModCharacter(&features);
        const std::vector<unsigned> pages = g_fSystemBlockPages(features, hardware);
        hardware->ReleaseLexer();
        return std::set<unsigned>(pages.begin(), pages.end());
    };
    EXPECT_EQ(offered(definition("")), always);
    for (const structWord& word : words) {
        std::set<unsigned> expected = always;
        expected.insert(word.pages.begin(), word.pages.end());
        EXPECT_EQ(offered(definition(word.element)), expected) << word.element;
    }
}
