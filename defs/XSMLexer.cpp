#include "XSMLexer.h"

#include "DefNodes.h"

using defs::CXmlDocument;
using defs::g_fChildElements;
using defs::g_fChildInt;

namespace {

constexpr const char* k_szModuleDefine = "//Modules/ModuleDefine";
constexpr std::uint16_t k_nConfirmValue = 0x1111;
// The built-in module's channels 8 and 9 are inputs of mode 6 when their
// first reserved area is BFM 1000.
constexpr std::int32_t k_nInnerInputMode = 6;
constexpr std::uint16_t k_nInnerInputMarker = 1000;

struct structArea {
    const char* name;
    BFMNode SpecModal::*node;
};

const structArea k_requiredAreas[] = {
    {"BFMTransSpeed", &SpecModal::BFMTransSpeed}, {"BFMIdentify", &SpecModal::BFMIdentify},
    {"BFMVersion", &SpecModal::BFMVersion},       {"BFMErrorState", &SpecModal::BFMErrorState},
    {"BFMOverflow", &SpecModal::BFMOverflow},     {"BFMConfirm1", &SpecModal::BFMConfirm1},
    {"BFMConfirm2", &SpecModal::BFMConfirm2},
};

const structArea k_optionalAreas[] = {
    {"BFMHCCmd", &SpecModal::BFMHCCmd},           {"BFMInputOption", &SpecModal::BFMInputOption},
    {"BFMBiJiaoRes", &SpecModal::BFMBiJiaoRes},   {"BFMDuanziState", &SpecModal::BFMDuanziState},
    {"BFMSaveSet", &SpecModal::BFMSaveSet},
};

struct structChannelArea {
    const char* name;
    BFMNode SpecChannel::*node;
};

#define TARVIK_CHANNEL_AREA(name) {#name, &SpecChannel::name}

// Every channel has these, read in this order.
const structChannelArea k_channelRequired[] = {
    TARVIK_CHANNEL_AREA(BFMModeIn), TARVIK_CHANNEL_AREA(BFMModeOut), TARVIK_CHANNEL_AREA(BFMAvgCount),
    TARVIK_CHANNEL_AREA(BFMAvgValue), TARVIK_CHANNEL_AREA(BFMCurValue), TARVIK_CHANNEL_AREA(BFMX0),
    TARVIK_CHANNEL_AREA(BFMY0), TARVIK_CHANNEL_AREA(BFMX1), TARVIK_CHANNEL_AREA(BFMY1),
};

const structChannelArea k_channelOptional[] = {
    TARVIK_CHANNEL_AREA(BFMF0), TARVIK_CHANNEL_AREA(BFMF1),
    TARVIK_CHANNEL_AREA(BFMCurrentValueH), TARVIK_CHANNEL_AREA(BFMCurrentValueL),
    TARVIK_CHANNEL_AREA(BFMMinValueH), TARVIK_CHANNEL_AREA(BFMMinValueL),
    TARVIK_CHANNEL_AREA(BFMMaxValueH), TARVIK_CHANNEL_AREA(BFMMaxValueL),
    TARVIK_CHANNEL_AREA(BFMPresetValueH), TARVIK_CHANNEL_AREA(BFMPresetValueL),
    TARVIK_CHANNEL_AREA(BFMBiJiaoValueH), TARVIK_CHANNEL_AREA(BFMBiJiaoValueL),
    TARVIK_CHANNEL_AREA(BFMReserve1), TARVIK_CHANNEL_AREA(BFMReserve2),
    TARVIK_CHANNEL_AREA(BFMReserve3), TARVIK_CHANNEL_AREA(BFMReserve4),
    TARVIK_CHANNEL_AREA(BFMReserve2000), TARVIK_CHANNEL_AREA(BFMReserve5),
    TARVIK_CHANNEL_AREA(BFMReserve6), TARVIK_CHANNEL_AREA(BFMReserve7),
    TARVIK_CHANNEL_AREA(BFMReserve8), TARVIK_CHANNEL_AREA(BFMReserve9),
    TARVIK_CHANNEL_AREA(BFMReserve10), TARVIK_CHANNEL_AREA(BFMReserve11),
    TARVIK_CHANNEL_AREA(BFMReserve12), TARVIK_CHANNEL_AREA(BFMReserve13),
    TARVIK_CHANNEL_AREA(BFMReserve14), TARVIK_CHANNEL_AREA(BFMReserve15),
};

#undef TARVIK_CHANNEL_AREA

// Number of channel elements of a module; false without ChBFMDefine.
bool ChannelCount(defs::XmlNode module, int& count)
{
    defs::XmlNode channels = CXmlDocument::ChildElement(module, "ChBFMDefine");
    if (!channels)
        return false;
    count = static_cast<int>(g_fChildElements(channels).size());
    return true;
}

// A number that must fit the field it goes to; a wider one is a fault of
// the document, never cut down to another BFM.
bool ChildInRange(defs::XmlNode parent, const char* name, long long low, long long high, long long& value)
{
    int wide = 0;
    if (!g_fChildInt(parent, name, wide))
        return false;
    value = wide;
    return value >= low && value <= high;
}

} // namespace

CLexerEx::XmlNode CXSMLexer::ModuleDefine()
{
    return SelectSingleNode(nullptr, k_szModuleDefine);
}

CLexerEx::XmlNode CXSMLexer::Module(const char* module)
{
    if (!module || !*module)
        return nullptr;
    return CXmlDocument::ChildElement(ModuleDefine(), module);
}

int CXSMLexer::GetExtModuleList(std::string& names)
{
    XmlNode define = ModuleDefine();
    if (!define)
        return 0;
    std::string list;
    for (XmlNode module : g_fChildElements(define)) {
        std::string name = CXmlDocument::NodeName(module);
        if (name.find("Inner") == std::string::npos)
            list += name + "|";
    }
    while (!list.empty() && list.back() == '|')
        list.pop_back();
    names = list;
    return 1;
}

int CXSMLexer::GetModuleIdent(const char* module, int& moduleType, int& identifier, int& channelCount)
{
    XmlNode node = Module(module);
    if (!node)
        return 0;
    if (!g_fChildInt(node, "ModuleType", moduleType) || !g_fChildInt(node, "Identifier", identifier))
        return 0;
    return ChannelCount(node, channelCount) ? 1 : 0;
}

int CXSMLexer::GetModuleByIdent(int identifier, std::string& module, int& moduleType, int& channelCount)
{
    XmlNode define = ModuleDefine();
    if (!define)
        return 0;
    for (XmlNode node : g_fChildElements(define)) {
        int value = 0;
        if (!g_fChildInt(node, "Identifier", value))
            return 0;
        if (value != identifier)
            continue;
        module = CXmlDocument::NodeName(node);
        if (!g_fChildInt(node, "ModuleType", moduleType))
            return 0;
        return ChannelCount(node, channelCount) ? 1 : 0;
    }
    return 1;
}

// An area element holds ID (65535: the module has no such area) and WRAttr.
// A missing element fails when the area is required and is skipped when not;
// an area the module lacks leaves the node as the record had it.
bool CXSMLexer::ReadArea(XmlNode parent, const char* name, bool required, BFMNode& node)
{
    XmlNode area = CXmlDocument::ChildElement(parent, name);
    if (!area)
        return !required;
    long long id = 0;
    if (!ChildInRange(area, "ID", 0, BFMNode::k_nNoArea, id))
        return false;
    if (id == BFMNode::k_nNoArea)
        return true;
    long long attribute = 0;
    if (!ChildInRange(area, "WRAttr", 0, 255, attribute))
        return false;
    node.ID = static_cast<std::uint16_t>(id);
    node.WRAttr = static_cast<std::uint8_t>(attribute);
    return true;
}

bool CXSMLexer::ReadChannel(XmlNode element, SpecChannel& channel)
{
    // A channel that does not say keeps the kind the record gave it.
    int input = 0;
    if (g_fChildInt(element, "IsInCh", input))
        channel.IsInCh = input != 0 ? 1 : 0;
    for (const structChannelArea& area : k_channelRequired) {
        if (!ReadArea(element, area.name, true, channel.*area.node))
            return false;
    }
    for (const structChannelArea& area : k_channelOptional) {
        if (!ReadArea(element, area.name, false, channel.*area.node))
            return false;
    }
    return true;
}

int CXSMLexer::GetModuleDefine(SpecModal* record)
{
    if (!record)
        return 0;
    XmlNode node = Module(record->Name.c_str());
    if (!node)
        return 0;
    long long identifier = 0;
    long long errorStates = 0;
    int moduleType = 0;
    int closeIn = 0;
    int closeOut = 0;
    if (!ChildInRange(node, "Identifier", 0, 0xFFFF, identifier))
        return 0;
    record->Identifier = static_cast<std::uint16_t>(identifier);
    if (!g_fChildInt(node, "ModuleType", moduleType))
        return 0;
    record->ModuleType = moduleType;
    if (!ChildInRange(node, "ErrorStateCount", 0, 0xFFFF, errorStates))
        return 0;
    record->ErrorStateCount = static_cast<std::uint16_t>(errorStates);
    if (!g_fChildInt(node, "CHCloseValueIn", closeIn) || !g_fChildInt(node, "CHCloseValueOut", closeOut))
        return 0;

    for (const structArea& area : k_requiredAreas) {
        BFMNode& target = record->*area.node;
        if (!ReadArea(node, area.name, true, target))
            return 0;
        if (area.node == &SpecModal::BFMConfirm1 || area.node == &SpecModal::BFMConfirm2) {
            target.Value = static_cast<std::int16_t>(k_nConfirmValue);
            target.Used = 1;
        }
    }
    for (const structArea& area : k_optionalAreas) {
        if (!ReadArea(node, area.name, false, record->*area.node))
            return 0;
    }

    std::vector<XmlNode> channels = g_fChildElements(CXmlDocument::ChildElement(node, "ChBFMDefine"));
    if (channels.empty())
        return 0;
    bool switchesModes = moduleType != k_nSpecTemperatureControl && moduleType != k_nSpecHighSpeedCounter &&
                         moduleType != k_nSpecCommunication;
    for (std::size_t i = 0; i < channels.size() && i < record->Channels.size(); ++i) {
        SpecChannel& channel = record->Channels[i];
        if (!ReadChannel(channels[i], channel))
            return 0;
        if (switchesModes) {
            if (channel.IsInCh) {
                channel.BFMModeIn.Value = static_cast<std::int16_t>(closeIn);
                channel.BFMModeIn.Used = 1;
                channel.BFMModeOut.Used = 0;
            } else {
                channel.BFMModeOut.Value = static_cast<std::int16_t>(closeOut);
                channel.BFMModeOut.Used = 1;
                channel.BFMModeIn.Used = 0;
            }
        }
        if (moduleType == k_nSpecBuiltIn && (i == 8 || i == 9) && channel.BFMReserve1.ID == k_nInnerInputMarker) {
            channel.IsInCh = 1;
            channel.BFMModeIn.Value = k_nInnerInputMode;
            channel.BFMModeIn.Used = 1;
            channel.BFMModeOut.Used = 0;
        }
    }
    return 1;
}

bool CXSMLexer::ReadModes(XmlNode module, const char* list, std::vector<std::uint16_t>& ids,
                          std::vector<std::string>& texts)
{
    std::vector<XmlNode> items;
    for (XmlNode item : g_fChildElements(CXmlDocument::ChildElement(module, list))) {
        if (CXmlDocument::NodeName(item) == "item")
            items.push_back(item);
    }
    ids.assign(items.size(), 0);
    texts.assign(items.size(), std::string());
    for (std::size_t i = 0; i < items.size(); ++i) {
        std::string id;
        if (!CXmlDocument::Attribute(items[i], "id", id))
            return false;
        ids[i] = static_cast<std::uint16_t>(defs::g_fParseLeadingInt(id));
        texts[i] = CXmlDocument::NodeText(items[i]);
    }
    return true;
}

int CXSMLexer::GetChannelModals(const char* module, int& closeValueIn, int& closeValueOut,
                                std::vector<std::uint16_t>& inputIds, std::vector<std::string>& inputTexts,
                                std::vector<std::uint16_t>& outputIds, std::vector<std::string>& outputTexts)
{
    XmlNode node = Module(module);
    if (!node)
        return 0;
    if (!g_fChildInt(node, "CHCloseValueIn", closeValueIn) || !g_fChildInt(node, "CHCloseValueOut", closeValueOut))
        return 0;
    if (!ReadModes(node, "InputModals", inputIds, inputTexts))
        return 0;
    return ReadModes(node, "OutputModals", outputIds, outputTexts) ? 1 : 0;
}

int CXSMLexer::GetSampleLimit(const char* module, int& lowPoint, int& highPoint, int& sampleCount)
{
    XmlNode node = Module(module);
    if (!node)
        return 0;
    return g_fChildInt(node, "LowPoint", lowPoint) && g_fChildInt(node, "HighPoint", highPoint) &&
                   g_fChildInt(node, "SampleCount", sampleCount)
               ? 1
               : 0;
}

int CXSMLexer::GetErrorText(const char* module, std::string& text)
{
    XmlNode error = CXmlDocument::ChildElement(Module(module), "Error2Text");
    if (!error)
        return 0;
    text = CXmlDocument::NodeText(error);
    return 1;
}

void CXSMLexer::ReleaseLexer()
{
    Close();
    delete this;
}
