#pragma once
// CXSMLexer: the reader of a model's special-module definition.

#include "LexerEx.h"
#include "ModuleDefinitionLexer.h"

class CXSMLexer : public ISpecModalLexer, public CLexerEx {
public:
    CXSMLexer() = default;

    int GetExtModuleList(std::string& names) override;
    int GetModuleIdent(const char* module, int& moduleType, int& identifier, int& channelCount) override;
    int GetModuleByIdent(int identifier, std::string& module, int& moduleType, int& channelCount) override;
    int GetModuleDefine(SpecModal* record) override;
    int GetChannelModals(const char* module, int& closeValueIn, int& closeValueOut,
                         std::vector<std::uint16_t>& inputIds, std::vector<std::string>& inputTexts,
                         std::vector<std::uint16_t>& outputIds, std::vector<std::string>& outputTexts) override;
    int GetSampleLimit(const char* module, int& lowPoint, int& highPoint, int& sampleCount) override;
    int GetErrorText(const char* module, std::string& text) override;
    void ReleaseLexer() override;

private:
    ~CXSMLexer() override = default;

    // The ModuleDefine element, or null.
    XmlNode ModuleDefine();
    // The element of the named module (exact name), or null.
    XmlNode Module(const char* module);
    // Reads one BFM area of parent into node; see the source for the rules.
    static bool ReadArea(XmlNode parent, const char* name, bool required, BFMNode& node);
    static bool ReadChannel(XmlNode element, SpecChannel& channel);
    static bool ReadModes(XmlNode module, const char* list, std::vector<std::uint16_t>& ids,
                          std::vector<std::string>& texts);
};
