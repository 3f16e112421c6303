#pragma once
// IHWLexer: the hardware definition of a PLC model (element areas, program
// limits, read-only registers, interrupt sources, texts of the codes the PLC
// reports, the feature record). Made by ILexerCreater; the holder ends it with
// ReleaseLexer, never with delete. Every int result is 1 for success and 0 for
// failure; a query that finds nothing leaves its outputs as they were unless
// its description says otherwise. Texts are UTF-8.

#include "model/ModCharacter.h"

#include <map>
#include <string>
#include <vector>

// Indexes of the GetProgLimit array.
enum EnumProgLimit {
    k_nMaxSubProg = 0,
    k_nMaxSubProgPar = 1,
    k_nMaxCallDepth = 2,
    k_nMaxForDepth = 3,
    k_nMaxProgLbl = 4,
    k_nMaxEnEu = 5,
    k_nMaxHcnt = 6,
    k_nMaxFGen = 7,
    k_nMaxModbusIns = 8,
    k_nMaxERom = 9,
    k_nProgLimitCount = 10
};

// Indexes of the GetVkrCapability array.
enum EnumVkrCapability {
    k_nUcdCapability = 0,
    k_nSbkCapability = 1,
    k_nDbkCapability = 2,
    k_nPouCapability = 3,
    k_nGvtCapability = 4,
    k_nDbsCapability = 5,
    k_nDbkWordCount = 6,
    k_nVkrCapabilityCount = 7
};

class IHWLexer {
public:
    IHWLexer() = default;
    IHWLexer(const IHWLexer&) = default;
    IHWLexer& operator=(const IHWLexer&) = default;

    // Error text of a communication-linked drive: desc, then level.
    virtual int GetMDIRunErrorInfo(int code, std::string& desc, std::string& level) = 0;
    virtual int GetExpModTypeText(int type, std::string& text) = 0;
    virtual int GetCommModTypeText(int type, std::string& text) = 0;
    virtual int GetBatteryStateText(int state, std::string& text) = 0;
    // Text of a run error the PLC reports: desc, then level.
    virtual int GetRunErrorInfo(int code, std::string& desc, std::string& level) = 0;
    virtual int GetRunStateText(int state, std::string& text) = 0;
    virtual int GetCPUVersion(std::string& text) = 0;
    virtual int GetModuleName(std::string& text) = 0;
    virtual int GetDefMainModule(std::string& text) = 0;
    // Ten limits, indexed by EnumProgLimit; stops at the first missing one with 0.
    virtual int GetProgLimit(unsigned limits[k_nProgLimitCount]) = 0;
    // Seven capacities, indexed by EnumVkrCapability; stops at the first missing one with 0.
    virtual int GetVkrCapability(unsigned capacities[k_nVkrCapabilityCount]) = 0;
    virtual int GetProgCapability(unsigned& value) = 0;
    // Number of interrupt entries, reserved ones included.
    virtual int GetIntLimit(int& count) = 0;
    // Interrupt number -> description of every source in use on the model.
    virtual int GetIntList(std::map<unsigned, std::string>& map) = 0;
    // Priority byte by interrupt number, one per entry.
    virtual int GetIntPriorityList(std::vector<unsigned char>& priorities) = 0;
    // 1 when the register ("SM0", case ignored) is read-only.
    virtual int IsReadOnlyElem(const char* element) = 0;
    virtual int IsReadOnlyElem(const char* prefix, int number) = 0;
    // 1 when the area exists and start <= address <= end (plain numbers).
    virtual int IsElemAddrValid(const char* area, unsigned address) = 0;
    // Text of the node at a path from the document's top.
    virtual int GetNodeTextByName(const char* path, std::string& text) = 0;
    // Value range of a special data register ("SD172", case as written).
    virtual int GetSpecRegisterRange(const char* name, int& low, int& high) = 0;
    // First and last address and number system (8 or 10) of an element area;
    // with radix 8 an octal area's limits come back written in octal digits.
    virtual int GetAddressLimitByName(const char* area, unsigned radix, unsigned& start, unsigned& end,
                                      unsigned& numberSystem) = 0;
    // Fills the feature record; the caller zeroes it first.
    virtual int GetModCharacter(structModCharacter* record) = 0;
    // Releases the document and deletes the reader.
    virtual void ReleaseLexer() = 0;

protected:
    ~IHWLexer() = default;
};
