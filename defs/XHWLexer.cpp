#include "XHWLexer.h"

#include "platform/TextCodec.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>

using defs::CXmlDocument;

namespace {

constexpr const char* k_szRoot = "//HARDWAREDEF";
constexpr const char* k_szRunState = "//HARDWAREDEF/VkrRunInfoCode/RunState";
constexpr const char* k_szBatteryState = "//HARDWAREDEF/VkrRunInfoCode/BatteryState";
constexpr const char* k_szExpModType = "//HARDWAREDEF/VkrRunInfoCode/ExpModType";
constexpr const char* k_szCommModType = "//HARDWAREDEF/VkrRunInfoCode/CommModType";
constexpr const char* k_szRunError = "//HARDWAREDEF/VkrRunInfoCode/RunError";
constexpr const char* k_szMDIRunError = "//HARDWAREDEF/MDIRunInfoCode/RunError";
constexpr const char* k_szProgLimit = "//HARDWAREDEF/ProgLimit";
constexpr const char* k_szVkrCapability = "//HARDWAREDEF/VkrCapability";
constexpr const char* k_szInts = "//HARDWAREDEF/IntTable/Int";
constexpr const char* k_szSpecRegisterRange = "//HARDWAREDEF/SpecRegisterRange";
constexpr const char* k_szModCharacter = "//HARDWAREDEF/ModCharacter";

struct structKeyIndex {
    const char* key;
    int index;
};

// Read order of the limits and where each lands in the array.
constexpr structKeyIndex k_progLimits[] = {
    {"MaxSubProg", k_nMaxSubProg},   {"MaxSubProgPar", k_nMaxSubProgPar}, {"MaxCallDepth", k_nMaxCallDepth},
    {"MaxForDepth", k_nMaxForDepth}, {"MaxProgLbl", k_nMaxProgLbl},       {"MaxEnEu", k_nMaxEnEu},
    {"MaxHcnt", k_nMaxHcnt},         {"MaxFGen", k_nMaxFGen},             {"MaxERom", k_nMaxERom},
    {"MaxModbusIns", k_nMaxModbusIns},
};

constexpr structKeyIndex k_capabilities[] = {
    {"UcdCapability", k_nUcdCapability}, {"SbkCapability", k_nSbkCapability},
    {"DbkCapability", k_nDbkCapability}, {"DbkWordCount", k_nDbkWordCount},
    {"PouCapability", k_nPouCapability}, {"GvtCapability", k_nGvtCapability},
    {"DbsCapability", k_nDbsCapability},
};

struct structModField {
    const char* key;
    std::uint16_t structModCharacter::*narrow;
    std::uint32_t structModCharacter::*wide;
};

#define TARVIK_FIELD16(name) {#name, &structModCharacter::name, nullptr}
#define TARVIK_FIELD32(name) {#name, nullptr, &structModCharacter::name}

// The keys in the order they are read (not quite the record's memory order).
const structModField k_modFields[] = {
    TARVIK_FIELD16(BatterySupport), TARVIK_FIELD16(FreeHighLowByte), TARVIK_FIELD16(ModbusASC),
    TARVIK_FIELD16(DBSSupport), TARVIK_FIELD16(InOutOnline), TARVIK_FIELD16(NeedSolidity),
    TARVIK_FIELD16(SpecModSupport), TARVIK_FIELD16(MaxModalCount), TARVIK_FIELD16(IntPriSupport),
    TARVIK_FIELD16(FilterMode), TARVIK_FIELD16(SaveAreaMode), TARVIK_FIELD16(TolbusSupport),
    TARVIK_FIELD16(CryptSupport), TARVIK_FIELD16(POUCompress), TARVIK_FIELD16(DBCompress),
    TARVIK_FIELD16(FormatForbid), TARVIK_FIELD16(UploadForbid), TARVIK_FIELD32(SupportedGuide),
    TARVIK_FIELD16(CommCount), TARVIK_FIELD16(MDILibSupp), TARVIK_FIELD16(SaveGroupNum),
    TARVIK_FIELD16(CommModalSupport), TARVIK_FIELD16(EROMLowLimit), TARVIK_FIELD16(MDIConfigSupport),
    TARVIK_FIELD16(DispBatteryInfo), TARVIK_FIELD16(DispCOM1Info), TARVIK_FIELD16(Support485Modal),
    TARVIK_FIELD16(SupportCanOpenModal), TARVIK_FIELD16(Comm0SupportModbusM), TARVIK_FIELD16(SelfHasCom2),
    TARVIK_FIELD16(InputPoint0to17), TARVIK_FIELD16(MenuVQCUPRG), TARVIK_FIELD16(HighSpeedModbus),
    TARVIK_FIELD16(SupportETC), TARVIK_FIELD16(ModbusSupport0), TARVIK_FIELD16(Com0SupportCPPP),
    TARVIK_FIELD16(LimitY0Y1High), TARVIK_FIELD16(MODRWNolySurport1), TARVIK_FIELD16(NumberOfCanPort),
    TARVIK_FIELD16(CanHaveJ1399), TARVIK_FIELD16(CanHaveMaster), TARVIK_FIELD16(CanHaveSlave),
    TARVIK_FIELD16(SupportMODLINK), TARVIK_FIELD16(SerialQXNW), TARVIK_FIELD16(SerialQX380),
    TARVIK_FIELD16(SupportsaveArea), TARVIK_FIELD16(SupportinputFilter), TARVIK_FIELD16(SupportinputPoint),
    TARVIK_FIELD16(SupportadvanceSetting), TARVIK_FIELD16(SupportComJNV), TARVIK_FIELD16(SupportComCanSerial),
    TARVIK_FIELD16(Reverse), TARVIK_FIELD16(SelfHasCom3),
};

#undef TARVIK_FIELD16
#undef TARVIK_FIELD32

static_assert(sizeof(k_modFields) / sizeof(k_modFields[0]) == 53, "the feature record has 53 keys");

// The number of a group's child by atol rules; false (out untouched) when missing.
bool ChildNumber(defs::XmlNode group, const char* key, unsigned& out)
{
    const defs::structDefNumber number = defs::g_fChildNumber(group, key);
    if (!number.bPresent)
        return false;
    out = number.Unsigned();
    return true;
}

std::string FormatCode(const char* format, int code)
{
    char name[48];
    std::snprintf(name, sizeof name, format, code);
    return name;
}

} // namespace

int CXHWLexer::CodeText(const char* parentPath, const char* format, int code, std::string& text)
{
    XmlNode parent = SelectSingleNode(nullptr, parentPath);
    if (!parent)
        return 0;
    XmlNode child = CXmlDocument::ChildElement(parent, FormatCode(format, code));
    if (!child)
        return 0;
    text = CXmlDocument::NodeText(child);
    return 1;
}

int CXHWLexer::CodeErrorInfo(const char* parentPath, int code, std::string& desc, std::string& level)
{
    XmlNode parent = SelectSingleNode(nullptr, parentPath);
    if (!parent)
        return 0;
    XmlNode entry = CXmlDocument::ChildElement(parent, FormatCode("ID_%d", code));
    if (!entry)
        return 0;
    XmlNode descNode = CXmlDocument::ChildElement(entry, "desc");
    if (!descNode)
        return 0;
    desc = CXmlDocument::NodeText(descNode);
    XmlNode levelNode = CXmlDocument::ChildElement(entry, "level");
    if (!levelNode)
        return 0;
    level = CXmlDocument::NodeText(levelNode);
    return 1;
}

int CXHWLexer::GetMDIRunErrorInfo(int code, std::string& desc, std::string& level)
{
    return CodeErrorInfo(k_szMDIRunError, code, desc, level);
}

int CXHWLexer::GetExpModTypeText(int type, std::string& text)
{
    return CodeText(k_szExpModType, "Type_%d", type, text);
}

int CXHWLexer::GetCommModTypeText(int type, std::string& text)
{
    return CodeText(k_szCommModType, "Type_%d", type, text);
}

int CXHWLexer::GetBatteryStateText(int state, std::string& text)
{
    return CodeText(k_szBatteryState, "State_%d", state, text);
}

int CXHWLexer::GetRunErrorInfo(int code, std::string& desc, std::string& level)
{
    return CodeErrorInfo(k_szRunError, code, desc, level);
}

int CXHWLexer::GetRunStateText(int state, std::string& text)
{
    return CodeText(k_szRunState, "State_%d", state, text);
}

int CXHWLexer::RootChildText(const char* child, std::string& text)
{
    XmlNode root = SelectSingleNode(nullptr, k_szRoot);
    if (!root)
        return 0;
    XmlNode node = CXmlDocument::ChildElement(root, child);
    if (!node)
        return 0;
    text = CXmlDocument::NodeText(node);
    return 1;
}

int CXHWLexer::GetCPUVersion(std::string& text)
{
    return RootChildText("CPUVersion", text);
}

int CXHWLexer::GetModuleName(std::string& text)
{
    return RootChildText("ModuleName", text);
}

int CXHWLexer::GetDefMainModule(std::string& text)
{
    return RootChildText("DefMainModule", text);
}

int CXHWLexer::GetProgLimit(unsigned limits[k_nProgLimitCount])
{
    if (!limits)
        return 0;
    XmlNode group = SelectSingleNode(nullptr, k_szProgLimit);
    if (!group)
        return 0;
    for (const structKeyIndex& item : k_progLimits) {
        if (!ChildNumber(group, item.key, limits[item.index]))
            return 0;
    }
    return 1;
}

int CXHWLexer::GetVkrCapability(unsigned capacities[k_nVkrCapabilityCount])
{
    if (!capacities)
        return 0;
    XmlNode group = SelectSingleNode(nullptr, k_szVkrCapability);
    if (!group)
        return 0;
    for (const structKeyIndex& item : k_capabilities) {
        if (!ChildNumber(group, item.key, capacities[item.index]))
            return 0;
    }
    return 1;
}

int CXHWLexer::GetProgCapability(unsigned& value)
{
    XmlNode root = SelectSingleNode(nullptr, k_szRoot);
    if (!root)
        return 0;
    return ChildNumber(root, "ProgCapability", value) ? 1 : 0;
}

int CXHWLexer::GetIntLimit(int& count)
{
    count = 0;
    std::vector<XmlNode> nodes;
    if (!SelectNodes(nullptr, k_szInts, nodes))
        return 0;
    count = static_cast<int>(nodes.size());
    return 1;
}

bool CXHWLexer::IntId(XmlNode node, unsigned& id)
{
    std::string value;
    if (!CXmlDocument::Attribute(node, "id", value))
        return false;
    long long number = defs::g_fParseLeadingNumber(value);
    if (number < 0 || number > 0xFFFFFFFFLL)
        return false;
    id = static_cast<unsigned>(number);
    return true;
}

int CXHWLexer::GetIntList(std::map<unsigned, std::string>& map)
{
    std::vector<XmlNode> nodes;
    if (!SelectNodes(nullptr, k_szInts, nodes))
        return 0;
    map.clear();
    for (XmlNode entry : nodes) {
        unsigned id = 0;
        unsigned inUse = 0;
        std::string description;
        if (!IntId(entry, id) || !GetNodeNumber(entry, "InUse", inUse) ||
            !GetNodeText(entry, "Description", description))
            return 0;
        if (inUse == 1)
            map[id] = description;
    }
    return 1;
}

int CXHWLexer::GetIntPriorityList(std::vector<unsigned char>& priorities)
{
    std::vector<XmlNode> nodes;
    if (!SelectNodes(nullptr, k_szInts, nodes))
        return 0;
    priorities.assign(nodes.size(), 0);
    for (XmlNode entry : nodes) {
        unsigned id = 0;
        unsigned priority = 0;
        if (!IntId(entry, id) || !GetNodeNumber(entry, "Priority", priority))
            return 0;
        // The array is indexed by interrupt number and sized to the entries:
        // an id beyond it is bad definition data, not a place to write.
        if (id >= priorities.size())
            return 0;
        priorities[id] = static_cast<unsigned char>(priority & 0xFF);
    }
    return 1;
}

const defs::CHardwareFacts* CXHWLexer::Facts()
{
    if (!m_pFacts) {
        defs::CXmlDocument* document = ContentDocument();
        if (!document)
            return nullptr;
        m_pFacts = std::make_unique<defs::CHardwareFacts>(*document);
    }
    return m_pFacts.get();
}

int CXHWLexer::IsReadOnlyElem(const char* element)
{
    if (!element || !*element)
        return 0;
    const defs::CHardwareFacts* facts = Facts();
    if (!facts)
        return 0;
    return facts->IsReadOnly(defs::CUpperName(element).View()) ? 1 : 0;
}

int CXHWLexer::IsReadOnlyElem(const char* prefix, int number)
{
    if (!prefix)
        return 0;
    // A prefix of letters that starts no read-only register names none with a number.
    const defs::CHardwareFacts* facts = Facts();
    const std::string_view letters(prefix);
    const bool allLetters = std::all_of(letters.begin(), letters.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    });
    if (facts && allLetters && !facts->MayBeReadOnly(defs::CUpperName(letters).View()))
        return 0;
    // The register's name, as the one-argument query takes it.
    std::string name(prefix);
    char digits[16];
    const auto written = std::to_chars(digits, digits + sizeof digits, number);
    name.append(digits, written.ptr);
    IHWLexer& self = *this;
    return self.IsReadOnlyElem(name.c_str());
}

int CXHWLexer::IsElemAddrValid(const char* area, unsigned address)
{
    unsigned start = 0;
    unsigned end = 0;
    unsigned numberSystem = 0;
    IHWLexer& self = *this;
    if (!self.GetAddressLimitByName(area, 10, start, end, numberSystem))
        return 0;
    return start <= address && address <= end ? 1 : 0;
}

int CXHWLexer::GetNodeTextByName(const char* path, std::string& text)
{
    if (!path || !*path)
        return 0;
    return GetNodeText(nullptr, path, text);
}

int CXHWLexer::GetSpecRegisterRange(const char* name, int& low, int& high)
{
    if (!name || !*name)
        return 0;
    XmlNode ranges = SelectSingleNode(nullptr, k_szSpecRegisterRange);
    XmlNode reg = CXmlDocument::ChildElement(ranges, name);
    XmlNode lowNode = CXmlDocument::ChildElement(reg, "LowBound");
    if (!lowNode)
        return 0;
    std::string text = CXmlDocument::NodeText(lowNode);
    if (!text.empty())
        low = defs::g_fParseLeadingInt(text);
    XmlNode highNode = CXmlDocument::ChildElement(reg, "HighBound");
    if (!highNode)
        return 0;
    text = CXmlDocument::NodeText(highNode);
    if (!text.empty())
        high = defs::g_fParseLeadingInt(text);
    return 1;
}

namespace {

// The number whose decimal digits are value's octal digits (127 -> 177);
// false when that number does not fit.
bool OctalDigitsAsDecimal(unsigned value, unsigned& out)
{
    unsigned long long result = 0;
    unsigned long long place = 1;
    do {
        result += (value % 8) * place;
        place *= 10;
        value /= 8;
    } while (value != 0);
    if (result > 0xFFFFFFFFULL)
        return false;
    out = static_cast<unsigned>(result);
    return true;
}

} // namespace

int CXHWLexer::GetAddressLimitByName(const char* area, unsigned radix, unsigned& start, unsigned& end,
                                     unsigned& numberSystem)
{
    if (!area || !*area)
        return 0;
    const defs::CHardwareFacts* facts = Facts();
    const defs::structAreaFacts* limits = facts ? facts->FindArea(defs::CUpperName(area).View()) : nullptr;
    if (!limits)
        return 0;
    // Written in this order up to the first limit the definition lacks.
    if (!limits->start.bPresent)
        return 0;
    start = limits->start.Unsigned();
    if (!limits->end.bPresent)
        return 0;
    end = limits->end.Unsigned();
    if (!limits->numberSystem.bPresent)
        return 0;
    numberSystem = limits->numberSystem.Unsigned();
    if (numberSystem == 8 && radix == 8) {
        unsigned octalStart = 0;
        unsigned octalEnd = 0;
        if (!OctalDigitsAsDecimal(start, octalStart) || !OctalDigitsAsDecimal(end, octalEnd))
            return 0;
        start = octalStart;
        end = octalEnd;
    }
    return 1;
}

int CXHWLexer::GetModCharacter(structModCharacter* record)
{
    if (!record)
        return 0;
    XmlNode group = SelectSingleNode(nullptr, k_szModCharacter);
    if (!group)
        return 0;
    for (const structModField& field : k_modFields) {
        unsigned value = 0;
        if (!ChildNumber(group, field.key, value))
            return 0;
        if (field.narrow)
            record->*field.narrow = static_cast<std::uint16_t>(value & 0xFFFF);
        else
            record->*field.wide = value;
    }
    return 1;
}

void CXHWLexer::ReleaseLexer()
{
    Close();
    delete this;
}
