#include "defs/rackprobe/ModuleDefQueryerImpl.h"

#include "defs/DefNodes.h"
#include "defs/ModuleCode.h"

#include "platform/TextCodec.h"

#include <initializer_list>
#include <string>

using defs::CXmlDocument;
using defs::XmlNode;

namespace {

// Reads the named children of node as numbers into the outputs, in order,
// each written as soon as read; false at the first missing one.
bool ReadNumbers(XmlNode node, std::initializer_list<std::pair<const char*, int*>> fields)
{
    for (const auto& [name, out] : fields) {
        if (!defs::g_fChildInt(node, name, *out))
            return false;
    }
    return true;
}

bool ReadTexts(XmlNode node, std::initializer_list<std::pair<const char*, std::string*>> fields)
{
    for (const auto& [name, out] : fields) {
        if (!defs::g_fChildText(node, name, *out))
            return false;
    }
    return true;
}

// An address limit: a 16-bit number, or the catalogue is not sound.
bool ReadLimit(XmlNode area, const char* name, std::uint32_t& value)
{
    std::string text;
    if (!defs::g_fChildText(area, name, text))
        return false;
    long long number = defs::g_fParseLeadingNumber(text);
    if (number < 0 || number > 0xFFFF)
        return false;
    value = static_cast<std::uint32_t>(number);
    return true;
}

} // namespace

bool CModuleDefQueryer::Load(std::string_view text, std::string& why)
{
    if (!m_document.Parse(text)) {
        why = "module-definition catalogue: " + m_document.LastError();
        return false;
    }
    if (CXmlDocument::NodeName(m_document.Root()) != "Modules") {
        why = "module-definition catalogue: the root element is not Modules";
        m_document.Reset();
        return false;
    }
    return true;
}

void CModuleDefQueryer::Release()
{
    m_document.Reset();
    delete this;
}

XmlNode CModuleDefQueryer::Section(const std::string& series, const char* section)
{
    if (series.empty())
        return nullptr;
    XmlNode root = m_document.Root();
    if (CXmlDocument::NodeName(root) != "Modules")
        return nullptr;
    return CXmlDocument::ChildElement(CXmlDocument::ChildElement(root, series), section);
}

XmlNode CModuleDefQueryer::Module(const std::string& series, const std::string& module, bool main)
{
    if (module.empty())
        return nullptr;
    return CXmlDocument::ChildElement(Section(series, main ? "MainModule" : "ExtendModule"),
                                      defs::g_fModuleElementName(module));
}

int CModuleDefQueryer::GetSeriesList(std::vector<std::string>& series)
{
    XmlNode root = m_document.Root();
    if (CXmlDocument::NodeName(root) != "Modules")
        return 0;
    series = defs::g_fChildNames(root);
    return 1;
}

int CModuleDefQueryer::GetMainModuleList(const std::string& series, std::vector<std::string>& modules)
{
    XmlNode section = Section(series, "MainModule");
    if (!section)
        return 0;
    modules = defs::g_fModuleCodes(section);
    return 1;
}

int CModuleDefQueryer::GetPictures(const std::string& series, std::string& left, std::string& states,
                                   std::string& lamps, std::string& right)
{
    XmlNode section = Section(series, "Pictures");
    if (!section)
        return 0;
    return ReadTexts(section, {{"LeftSide", &left}, {"SysStates", &states}, {"InOutLamps", &lamps},
                               {"RightSide", &right}})
               ? 1
               : 0;
}

int CModuleDefQueryer::GetExtPicture(const std::string& series, std::string& extension)
{
    XmlNode section = Section(series, "Pictures");
    return section && defs::g_fChildText(section, "Extension", extension) ? 1 : 0;
}

int CModuleDefQueryer::GetModulePoints(const std::string& series, const std::string& module, bool main, int& in,
                                       int& out)
{
    XmlNode node = Module(series, module, main);
    if (!node)
        return 0;
    return ReadNumbers(node, {{"InPoint", &in}, {"OutPoint", &out}}) ? 1 : 0;
}

int CModuleDefQueryer::GetFlashSize(const std::string& series, int& ucode, int& system, int& dataBlock,
                                    int& dataSource, int& pouTable, int& globals, int& retained)
{
    XmlNode section = Section(series, "FlashSize");
    if (!section)
        return 0;
    return ReadNumbers(section, {{"UCodeLen", &ucode}, {"SysLen", &system}, {"DBLen", &dataBlock},
                                 {"DBSrcLen", &dataSource}, {"POUTableLen", &pouTable}, {"GVTLen", &globals},
                                 {"SaveElemLen", &retained}})
               ? 1
               : 0;
}

int CModuleDefQueryer::GetPositions(const std::string& series, int& nameX, int& nameY, int& textSpace, int& textX,
                                    int& textY, int& ledX, int& ledY, int& ledW, int& ledH)
{
    XmlNode section = Section(series, "Positions");
    if (!section)
        return 0;
    return ReadNumbers(section, {{"ModuleName_X", &nameX}, {"ModuleName_Y", &nameY}, {"Space_SysText", &textSpace},
                                 {"SysText_X", &textX}, {"SysText_Y", &textY}, {"SysLed_X", &ledX},
                                 {"SysLed_Y", &ledY}, {"SysLed_W", &ledW}, {"SysLed_H", &ledH}})
               ? 1
               : 0;
}

int CModuleDefQueryer::GetSpecials(const std::string& series, bool& hasBattery, bool& oneLampRow)
{
    XmlNode section = Section(series, "Specials");
    if (!section)
        return 0;
    int battery = 0;
    int rows = 0;
    if (!defs::g_fChildInt(section, "HasBatt", battery))
        return 0;
    hasBattery = battery != 0;
    if (!defs::g_fChildInt(section, "LedRows", rows))
        return 0;
    oneLampRow = rows == 1;
    return 1;
}

int CModuleDefQueryer::IsSpecModule(const std::string& series, const std::string& module, bool& special)
{
    int value = 0;
    if (!defs::g_fChildInt(Module(series, module, false), "IsSpecModule", value))
        return 0;
    special = value != 0;
    return 1;
}

int CModuleDefQueryer::GetExtendModuleList(const std::string& series, std::vector<std::string>& plain,
                                           std::vector<std::string>& special)
{
    XmlNode section = Section(series, "ExtendModule");
    if (!section)
        return 0;
    plain.clear();
    special.clear();
    for (XmlNode node : defs::g_fChildElements(section)) {
        int value = 0;
        if (!defs::g_fChildInt(node, "IsSpecModule", value))
            return 0;
        (value != 0 ? special : plain).push_back(defs::g_fModuleCodeOf(CXmlDocument::NodeName(node)));
    }
    return 1;
}

int CModuleDefQueryer::GetMaxExtNum(const std::string& series, int& count)
{
    return defs::g_fChildInt(Section(series, "Specials"), "MaxExtNum", count) ? 1 : 0;
}

int CModuleDefQueryer::GetSoftElementRange(const std::string& series, std::map<std::string, std::uint32_t>& ranges)
{
    XmlNode section = Section(series, "SoftElement");
    if (!section)
        return 0;
    ranges.clear();
    for (XmlNode area : defs::g_fChildElements(section)) {
        std::uint32_t start = 0;
        std::uint32_t end = 0;
        if (!ReadLimit(area, "StartAddr", start) || !ReadLimit(area, "EndAddr", end))
            return 0;
        ranges[CXmlDocument::NodeName(area)] = (end << 16) | start;
    }
    return 1;
}

int CModuleDefQueryer::IsElemAddrValid(const std::string& series, const std::string& element, std::uint16_t address)
{
    std::map<std::string, std::uint32_t> ranges;
    if (!GetSoftElementRange(series, ranges))
        return 0;
    auto found = ranges.find(element);
    if (found == ranges.end())
        return 0;
    unsigned value = address;
    if (platform::g_fEqualsNoCase(element, "X") || platform::g_fEqualsNoCase(element, "Y")) {
        // The address is written in octal digits: X17 is the sixteenth input.
        std::string digits = std::to_string(address);
        if (digits.find_first_of("89") != std::string::npos)
            return 0;
        value = static_cast<unsigned>(std::stoul(digits, nullptr, 8));
    }
    std::uint32_t start = found->second & 0xFFFF;
    std::uint32_t end = found->second >> 16;
    return start <= value && value <= end ? 1 : 0;
}

int CModuleDefQueryer::HasModule(const std::string& series, const std::string& module, bool main)
{
    return Module(series, module, main) ? 1 : 0;
}

int CModuleDefQueryer::GetModuleID(const std::string& series, int& id)
{
    return defs::g_fChildInt(Section(series, "Specials"), "ModuleID", id) ? 1 : 0;
}
