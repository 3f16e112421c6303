#pragma once
// A hardware reader that knows element areas only: IsElemAddrValid answers
// from the ranges a test sets ("X" -> 0..15), GetAddressLimitByName from the
// limits it sets (in radix 10; number system 8 for X and Y, 10 for the
// rest); every other query finds nothing.

#include "defs/HWLexer.h"

#include <map>
#include <string>
#include <utility>

class CRangeHWLexer : public IHWLexer {
public:
    std::map<std::string, std::pair<unsigned, unsigned>> ranges;
    std::map<std::string, std::pair<unsigned, unsigned>> limits;

    int IsElemAddrValid(const char* area, unsigned address) override
    {
        auto it = ranges.find(area);
        return it != ranges.end() && address >= it->second.first && address <= it->second.second;
    }
    int GetMDIRunErrorInfo(int, std::string&, std::string&) override { return 0; }
    int GetExpModTypeText(int, std::string&) override { return 0; }
    int GetCommModTypeText(int, std::string&) override { return 0; }
    int GetBatteryStateText(int, std::string&) override { return 0; }
    int GetRunErrorInfo(int, std::string&, std::string&) override { return 0; }
    int GetRunStateText(int, std::string&) override { return 0; }
    int GetCPUVersion(std::string&) override { return 0; }
    int GetModuleName(std::string&) override { return 0; }
    int GetDefMainModule(std::string&) override { return 0; }
    int GetProgLimit(unsigned[k_nProgLimitCount]) override { return 0; }
    int GetVkrCapability(unsigned[k_nVkrCapabilityCount]) override { return 0; }
    int GetProgCapability(unsigned&) override { return 0; }
    int GetIntLimit(int&) override { return 0; }
    int GetIntList(std::map<unsigned, std::string>&) override { return 0; }
    int GetIntPriorityList(std::vector<unsigned char>&) override { return 0; }
    int IsReadOnlyElem(const char*) override { return 0; }
    int IsReadOnlyElem(const char*, int) override { return 0; }
    int GetNodeTextByName(const char*, std::string&) override { return 0; }
    int GetSpecRegisterRange(const char*, int&, int&) override { return 0; }
    int GetAddressLimitByName(const char* area, unsigned, unsigned& start, unsigned& end,
                              unsigned& numberSystem) override
    {
        auto it = limits.find(area);
        if (it == limits.end())
            return 0;
        start = it->second.first;
        end = it->second.second;
        numberSystem = std::string(area) == "X" || std::string(area) == "Y" ? 8 : 10;
        return 1;
    }
    int GetModCharacter(structModCharacter*) override { return 0; }
    void ReleaseLexer() override {}
};
