#pragma once
// CModuleDefQueryer: the queryer over one parsed module-definition catalogue.

#include "defs/XmlDocument.h"
#include "defs/rackprobe/ModuleDefQueryer.h"

#include <string_view>

class CModuleDefQueryer final : public IModuleDefQueryer {
public:
    CModuleDefQueryer() = default;

    // Parses the catalogue text; false with the reason in why.
    bool Load(std::string_view text, std::string& why);

    void Release() override;
    int GetSeriesList(std::vector<std::string>& series) override;
    int GetMainModuleList(const std::string& series, std::vector<std::string>& modules) override;
    int GetPictures(const std::string& series, std::string& left, std::string& states, std::string& lamps,
                    std::string& right) override;
    int GetExtPicture(const std::string& series, std::string& extension) override;
    int GetModulePoints(const std::string& series, const std::string& module, bool main, int& in, int& out) override;
    int GetFlashSize(const std::string& series, int& ucode, int& system, int& dataBlock, int& dataSource,
                     int& pouTable, int& globals, int& retained) override;
    int GetPositions(const std::string& series, int& nameX, int& nameY, int& textSpace, int& textX, int& textY,
                     int& ledX, int& ledY, int& ledW, int& ledH) override;
    int GetSpecials(const std::string& series, bool& hasBattery, bool& oneLampRow) override;
    int IsSpecModule(const std::string& series, const std::string& module, bool& special) override;
    int GetExtendModuleList(const std::string& series, std::vector<std::string>& plain,
                            std::vector<std::string>& special) override;
    int GetMaxExtNum(const std::string& series, int& count) override;
    int GetSoftElementRange(const std::string& series, std::map<std::string, std::uint32_t>& ranges) override;
    int IsElemAddrValid(const std::string& series, const std::string& element, std::uint16_t address) override;
    int HasModule(const std::string& series, const std::string& module, bool main) override;
    int GetModuleID(const std::string& series, int& id) override;

private:
    ~CModuleDefQueryer() = default;

    // A section of a series ("Pictures", "MainModule", ...), or null.
    defs::XmlNode Section(const std::string& series, const char* section);
    // A module of a series, among the main or the extension modules, or null.
    defs::XmlNode Module(const std::string& series, const std::string& module, bool main);

    defs::CXmlDocument m_document;
};
