#pragma once
// CXPowerLexer: the reader of the power-budget tool's power table.

#include "AmpcapLexer.h"
#include "LexerEx.h"

class CXPowerLexer : public IAmpcapLexer, public CLexerEx {
public:
    CXPowerLexer() = default;

    void ReleaseLexer() override;
    int GetSeriesList(std::vector<std::string>& series) override;
    int GetMainModuleList(const std::string& series, std::vector<std::string>& modules) override;
    int GetExtendModuleList(const std::string& series, std::string& modules) override;
    int GetModulePower(bool main, const std::string& series, const std::string& module, int& gnd5V, int& gnd24V,
                       int& com24V, int& power) override;

private:
    ~CXPowerLexer() override = default;

    // The MainModule or ExtendModule element of a series, or null.
    XmlNode Branch(const std::string& series, bool main);
};
