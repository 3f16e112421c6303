#pragma once
// CXHWLexer: the reader of a model's hardware definition (root HARDWAREDEF).
// The element areas and read-only registers, which the compiler asks for
// every operand, are read from the document once into plain tables on the
// first such query; the other queries select from the document.

#include "HWLexer.h"
#include "HardwareFacts.h"
#include "LexerEx.h"

#include <memory>

class CXHWLexer : public IHWLexer, public CLexerEx {
public:
    CXHWLexer() = default;

    int GetMDIRunErrorInfo(int code, std::string& desc, std::string& level) override;
    int GetExpModTypeText(int type, std::string& text) override;
    int GetCommModTypeText(int type, std::string& text) override;
    int GetBatteryStateText(int state, std::string& text) override;
    int GetRunErrorInfo(int code, std::string& desc, std::string& level) override;
    int GetRunStateText(int state, std::string& text) override;
    int GetCPUVersion(std::string& text) override;
    int GetModuleName(std::string& text) override;
    int GetDefMainModule(std::string& text) override;
    int GetProgLimit(unsigned limits[k_nProgLimitCount]) override;
    int GetVkrCapability(unsigned capacities[k_nVkrCapabilityCount]) override;
    int GetProgCapability(unsigned& value) override;
    int GetIntLimit(int& count) override;
    int GetIntList(std::map<unsigned, std::string>& map) override;
    int GetIntPriorityList(std::vector<unsigned char>& priorities) override;
    int IsReadOnlyElem(const char* element) override;
    int IsReadOnlyElem(const char* prefix, int number) override;
    int IsElemAddrValid(const char* area, unsigned address) override;
    int GetNodeTextByName(const char* path, std::string& text) override;
    int GetSpecRegisterRange(const char* name, int& low, int& high) override;
    int GetAddressLimitByName(const char* area, unsigned radix, unsigned& start, unsigned& end,
                              unsigned& numberSystem) override;
    int GetModCharacter(structModCharacter* record) override;
    void ReleaseLexer() override;

private:
    ~CXHWLexer() override = default;

    void DocumentChanged() override { m_pFacts.reset(); }
    // The tables of the document, read on the first call; null without a document.
    const defs::CHardwareFacts* Facts();

    int CodeText(const char* parentPath, const char* format, int code, std::string& text);
    int CodeErrorInfo(const char* parentPath, int code, std::string& desc, std::string& level);
    int RootChildText(const char* child, std::string& text);
    // The Int entries' id attribute as a number; false when it is missing or negative.
    static bool IntId(XmlNode node, unsigned& id);

    std::unique_ptr<defs::CHardwareFacts> m_pFacts;
};
