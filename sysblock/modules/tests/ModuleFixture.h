/*
 * Builds the inputs of the module dialog tests in memory: XML text for a hardware definition and
 * for special-module documents, parsed by the real lexers. A structModule describes one module,
 * ModuleXml and Document turn descriptions into XML, and Reader parses the result. Record then
 * fills a module record from that reader, and CModuleTest opens the matching dialog on it. Choose
 * and Type stand in for the user; Texts and Refusal give the values to compare. Register ids and
 * mode ids are produced here, so changing an order or a default changes what the tests expect.
 */
#pragma once
// Authored definitions for the module tests: a hardware definition whose D
// area is D0-D7999, and special-module documents written per test.

#include "defs/XHWLexer.h"
#include "sysblock/modules/ModuleDlg.h"
#include "sysblock/modules/ModuleDlgFactory.h"

#include <gtest/gtest.h>
#include "defs/XSMLexer.h"
#include "sysblock/modules/ModuleDefinitionReader.h"

#include <memory>
#include <string>
#include <vector>

namespace modtest {

// The lexers are freed through ReleaseLexer and not through delete, which is why the pointer needs
// its own deleter.
struct structReleaseHW {
    void operator()(IHWLexer* lexer) const
    {
        if (lexer)
            lexer->ReleaseLexer();
    }
};
using HardwarePtr = std::unique_ptr<IHWLexer, structReleaseHW>;

// `extra`: more elements of the definition.
inline HardwarePtr Hardware(int dHigh = 7999, const std::string& extra = "")
{
    auto* lexer = new CXHWLexer;
    lexer->CreateDocument();
    // dHigh sets the limits that the dialogs check: with 7999 a one-register field accepts 0 to
    // 7999 and a two-register field ends at 7998.
    lexer->LoadXML("<HARDWAREDEF><SoftElement><D><StartAddr>0</StartAddr><EndAddr>" + std::to_string(dHigh) +
                   "</EndAddr><NumberSystem>10</NumberSystem></D></SoftElement>" + extra + "</HARDWAREDEF>");
    return HardwarePtr(lexer);
}

// The definition's statement of the built-in analog channels.
inline std::string BuiltInAnalog(unsigned inputs, unsigned outputs, unsigned temperatures, const char* sensor)
{
    // The result is meant for the `extra` argument of Hardware(). The sensor name goes in
    // unescaped.
    return "<BuiltInAnalog><InputChannels>" + std::to_string(inputs) + "</InputChannels><OutputChannels>" +
           std::to_string(outputs) + "</OutputChannels><TemperatureChannels>" + std::to_string(temperatures) +
           "</TemperatureChannels><TemperatureSensor>" + sensor + "</TemperatureSensor></BuiltInAnalog>";
}

// One module of a document.
struct structModule {
    // The order of the members matters: Counter(), Gprs() and Control() initialise them by
    // position, so a new member belongs at the end or those lists must change too.
    std::string name = {};
    int type = 0;
    int errorStateCount = 1;
    // The mode id that closes a channel, which has to match the closing entry of inModes; the
    // thermocouple module uses 14 instead of 3. closeOut does the same for outModes.
    int closeIn = 3;
    int closeOut = 3;
    int low = 0;
    int high = 2000;
    int samples = 8;
    std::vector<std::pair<int, std::string>> inModes = {};
    std::vector<std::pair<int, std::string>> outModes = {};
    // The size of this list is also the module's channel count.
    std::vector<int> channels = {}; // IsInCh of each channel
    std::string extra = {};         // more elements of the module
};

// The id and attribute come back as the first and third members of a BFMNode, so the tests expect
// nodes such as {52, 300, 2, 1}.
inline std::string Area(const std::string& name, int id, int attribute = 2)
{
    return "<" + name + "><ID>" + std::to_string(id) + "</ID><WRAttr>" + std::to_string(attribute) + "</WRAttr></" +
           name + ">";
}

// The module's name becomes an XML element, so it has to be a valid element name; the mode texts
// are inserted unescaped.
inline std::string ModuleXml(const structModule& m)
{
    std::string xml = "<" + m.name + "><Identifier>4129</Identifier><ModuleType>" + std::to_string(m.type) +
                      "</ModuleType><ErrorStateCount>" + std::to_string(m.errorStateCount) +
                      "</ErrorStateCount><CHCloseValueIn>" + std::to_string(m.closeIn) +
                      "</CHCloseValueIn><CHCloseValueOut>" + std::to_string(m.closeOut) + "</CHCloseValueOut><LowPoint>" +
                      std::to_string(m.low) + "</LowPoint><HighPoint>" + std::to_string(m.high) +
                      "</HighPoint><SampleCount>" + std::to_string(m.samples) + "</SampleCount>";
    // Module registers are numbered from 50 in list order: BFMTransSpeed is 50, BFMErrorState 51
    // and BFMOverflow 52. Tests state these ids directly, so the list must not be reordered.
    int bfm = 50;
    for (const char* area : {"BFMTransSpeed", "BFMErrorState", "BFMOverflow", "BFMVersion", "BFMIdentify",
                             "BFMConfirm1", "BFMConfirm2"})
        xml += Area(area, bfm++);
    // An empty mode list still produces its element, without items.
    auto modes = [](const char* list, const std::vector<std::pair<int, std::string>>& items) {
        std::string out = std::string("<") + list + ">";
        for (const auto& [id, text] : items)
            out += "<item id=\"" + std::to_string(id) + "\">" + text + "</item>";
        return out + "</" + list + ">";
    };
    xml += modes("InputModals", m.inModes) + modes("OutputModals", m.outModes) + m.extra + "<ChBFMDefine>";
    for (size_t i = 0; i < m.channels.size(); ++i) {
        const std::string name = "Channel_" + std::to_string(i);
        // Channel_0 gets the ids 100 to 108 and Channel_1 gets 200 to 208. A step of 100 keeps the
        // nine areas of different channels apart.
        const int base = 100 * static_cast<int>(i + 1);
        xml += "<" + name + "><IsInCh>" + std::to_string(m.channels[i]) + "</IsInCh>";
        int k = 0;
        for (const char* area : {"BFMModeIn", "BFMModeOut", "BFMAvgCount", "BFMAvgValue", "BFMCurValue", "BFMX0",
                                 "BFMX1", "BFMY0", "BFMY1"})
            xml += Area(area, base + k++);
        xml += "</" + name + ">";
    }
    return xml + "</ChBFMDefine></" + m.name + ">";
}

inline std::string Document(const std::vector<structModule>& modules)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Modules><ModuleDefine>";
    for (const structModule& m : modules)
        xml += ModuleXml(m);
    return xml + "</ModuleDefine></Modules>";
}

// The caller owns the result and normally wraps it in SpecReaderPtr. Null means that the XML could
// not be loaded.
inline ISpecModalLexer* Reader(const std::string& xml)
{
    auto* reader = new CXSMLexer;
    if (!reader->CreateDocument() || !reader->LoadXML(std::string_view(xml))) {
        reader->ReleaseLexer();
        return nullptr;
    }
    return reader;
}

// Modules of every kind the tests use.
inline structModule Analog()
{
    // Only the name and type are given here; the other members keep their defaults until they are
    // set below.
    structModule m{"QX310-5AM", 2};
    m.high = 10000;
    m.inModes = {{0, "-10~10V"}, {1, "-5~5V"}, {3, "关闭"}};
    // The ids skip 1, so a mode's place in the list differs from its id: id 2 is at index 1.
    m.outModes = {{0, "-10~10V"}, {2, "4~20mA"}, {3, "关闭"}};
    // Inputs come before outputs, so the record's channels 0 to 2 are inputs and 3 and 4 are
    // outputs.
    m.channels = {1, 1, 1, 0, 0};
    return m;
}
inline structModule AnalogOut()
{
    structModule m{"QX310-2DA", 1};
    m.outModes = {{0, "-10~10V"}, {3, "关闭"}};
    m.channels = {0, 0};
    return m;
}
// The error state count decides whether the over-temperature field can be used, so that test
// passes 2.
inline structModule Thermo(int errorStateCount = 1)
{
    structModule m{"QX310-4TC", 3};
    m.errorStateCount = errorStateCount;
    m.closeIn = 14;
    m.high = 12000;
    m.inModes = {{0, "K型，摄氏度"}, {1, "K型，华氏度"}, {14, "关闭"}};
    m.channels = {1, 1};
    return m;
}
inline structModule Frequency()
{
    structModule m{"QX310-4FV", 5};
    m.inModes = {{0, "-10V~10V"}, {3, "关闭"}};
    // The output at the end is there to show that the dialog's walk stops after the two inputs.
    m.channels = {1, 1, 0};
    return m;
}
// No modes, and zero for the scale and sample count: this module's fields take nothing from them.
inline structModule Counter() { return {"QX310-2HC", 7, 1, 3, 3, 0, 0, 0, {}, {}, {1, 1}}; }
inline structModule Weighing()
{
    structModule m{"QX310-1WT", 10};
    m.inModes = {{0, "称重"}, {3, "关闭"}};
    m.channels = {1};
    return m;
}
inline structModule Gprs() { return {"QX320-JNV", 8, 1, 3, 3, 0, 0, 0, {}, {}, {1}}; }
inline structModule Control() { return {"QX310-4LC", 6, 1, 3, 3, 0, 0, 0, {}, {}, {1, 1}}; }
inline structModule Inner()
{
    structModule m{"KE-Inner", 9};
    m.inModes = {{0, "0~10V"}, {14, "关闭"}};
    m.closeIn = 14;
    m.outModes = {{0, "0~10V"}, {2, "4~20mA"}, {3, "关闭"}};
    // Six inputs, two outputs and two temperature channels, which count as inputs in the
    // definition; the first temperature channel therefore has index 8.
    m.channels = {1, 1, 1, 1, 1, 1, 0, 0, 1, 1};
    return m;
}

inline std::string AllModules()
{
    return Document({Analog(), AnalogOut(), Thermo(), Frequency(), Counter(), Weighing(), Gprs(), Control(), Inner()});
}

// A module record as the definitions fill it.
inline SpecModal Record(ISpecModalLexer& reader, const std::string& name)
{
    // The channel count is needed first, because the record is created with that many channels
    // before GetModuleDefine fills it in. The name must exist in the reader's document.
    int type = 0, identifier = 0, channels = 0;
    reader.GetModuleIdent(name.c_str(), type, identifier, channels);
    SpecModal record(name, static_cast<size_t>(channels));
    reader.GetModuleDefine(&record);
    return record;
}

// The dialogs of every module kind of AllModules().
class CModuleTest : public ::testing::Test {
protected:
    // A dialog opened on a record (kept in `record` when named).
    std::unique_ptr<CModuleDlg> Open(const SpecModal& r)
    {
        auto dlg = g_fCreateModuleDlg(r, reader.get(), hardware.get());
        EXPECT_TRUE(dlg);
        // EXPECT_TRUE lets the test go on after a failure, so a null dialog has to be kept from
        // being used.
        if (dlg) {
            EXPECT_FALSE(dlg->Open());
            EXPECT_TRUE(dlg->IsLoaded());
        }
        return dlg;
    }
    std::unique_ptr<CModuleDlg> Open(const std::string& name)
    {
        // Each call replaces `record`, so a test that needs the earlier one has to copy it first.
        record = Record(*reader, name);
        return Open(record);
    }
    static void Type(CModuleDlg& dlg, const std::vector<std::pair<int, std::string>>& texts)
    {
        // Sets the text without telling the dialog and without regard to bEnabled. A test that
        // depends on a field being left has to call OnFieldLeft itself.
        for (const auto& [id, text] : texts)
            dlg.Control(id).strText = text;
    }

    // Dialogs receive raw pointers to these readers. The fixture outlives the dialogs that a test
    // body creates, which keeps the pointers valid.
    SpecReaderPtr reader{Reader(AllModules())};
    HardwarePtr hardware = Hardware();
    SpecModal record;
};

// A mode chosen in a dialog's combo, as the user picks it.
inline void Choose(CModuleDlg& dlg, int combo, int modeId)
{
    structModuleControl& c = dlg.Control(combo);
    // If the id is not in the list, the selection stays as it was, but the change is still
    // reported below.
    for (size_t i = 0; i < c.items.size(); ++i)
        if (c.items[i].first == modeId)
            c.nSelected = static_cast<int>(i);
    dlg.OnComboChanged(combo);
}

inline std::vector<std::string> Texts(const CModuleDlg& dlg, const std::vector<int>& ids)
{
    std::vector<std::string> out;
    for (int id : ids)
        out.push_back(dlg.Control(id).strText);
    return out;
}

// Field -1 stands for a refusal of the whole dialog, and args holds the numbers for the message,
// here the lower and upper limits.
inline structPageError Refusal(unsigned id, int field, std::vector<int> args = {})
{
    structPageError e;
    e.nStringId = id;
    e.nField = field;
    e.args = std::move(args);
    return e;
}

} // namespace modtest
