/*
 * Answers the hardware reader's interface from in-memory tables, so a test decides which codes
 * have a text. The map lookups return 1 and fill the output on a hit; on a miss they return 0 and
 * leave the output as it was. The limit, capability and list queries return 0 without writing
 * anything. A test fills the public fields first, hands the object over as an IHWLexer, and reads
 * the recorded codes afterwards.
 */
#pragma once
// A hardware reader whose texts a test sets, and which records the codes asked.

#include "defs/HWLexer.h"

#include <map>
#include <string>
#include <vector>

class CFakeHWLexer final : public IHWLexer {
public:
    std::map<int, std::string> runErrors, mdiErrors, expTypes, commTypes, runStates, batteryStates;
    std::map<std::string, std::string> nodes; // text by path, for GetNodeTextByName
    structModCharacter features{};
    std::vector<int> expAsked, commAsked;
    bool released = false;

    int GetMDIRunErrorInfo(int code, std::string& desc, std::string& level) override { return find(mdiErrors, code, desc, &level); }
    // The code is recorded before the lookup, so a type without a text and a repeated request both
    // show up in expAsked.
    int GetExpModTypeText(int type, std::string& text) override { expAsked.push_back(type); return find(expTypes, type, text); }
    int GetCommModTypeText(int type, std::string& text) override { commAsked.push_back(type); return find(commTypes, type, text); }
    int GetBatteryStateText(int state, std::string& text) override { return find(batteryStates, state, text); }
    int GetRunErrorInfo(int code, std::string& desc, std::string& level) override { return find(runErrors, code, desc, &level); }
    int GetRunStateText(int state, std::string& text) override { return find(runStates, state, text); }
    int GetCPUVersion(std::string&) override { return 0; }
    // The assignment runs before the test for emptiness, so an unset name clears text and returns
    // 0, unlike a miss in the maps.
    int GetModuleName(std::string& text) override { return text = moduleName, !moduleName.empty(); }
    int GetDefMainModule(std::string& text) override { return text = mainModule, !mainModule.empty(); }
    int GetProgLimit(unsigned[k_nProgLimitCount]) override { return 0; }
    int GetVkrCapability(unsigned[k_nVkrCapabilityCount]) override { return 0; }
    int GetProgCapability(unsigned&) override { return 0; }
    int GetIntLimit(int&) override { return 0; }
    int GetIntList(std::map<unsigned, std::string>&) override { return 0; }
    int GetIntPriorityList(std::vector<unsigned char>&) override { return 0; }
    int IsReadOnlyElem(const char*) override { return 0; }
    int IsReadOnlyElem(const char*, int) override { return 0; }
    int IsElemAddrValid(const char*, unsigned) override { return 0; }
    int GetNodeTextByName(const char* path, std::string& text) override
    {
        // A null path is looked up as an empty one, since a std::string must not be built from
        // null.
        const auto found = nodes.find(path ? path : "");
        if (found == nodes.end()) return 0;
        text = found->second;
        return 1;
    }
    int GetSpecRegisterRange(const char*, int&, int&) override { return 0; }
    int GetAddressLimitByName(const char*, unsigned, unsigned&, unsigned&, unsigned&) override { return 0; }
    int GetModCharacter(structModCharacter* record) override { *record = features; return 1; }
    void ReleaseLexer() override { released = true; }

    std::string moduleName, mainModule;

private:
    static int find(const std::map<int, std::string>& table, int code, std::string& out, std::string* level = nullptr)
    {
        auto it = table.find(code);
        if (it == table.end()) return 0;
        out = it->second;
        // Only the two error queries pass level, and each hit gives the same fixed word whatever
        // the code.
        if (level) *level = "level";
        return 1;
    }
};
