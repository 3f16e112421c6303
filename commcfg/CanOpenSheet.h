#pragma once
// The CANopen master configuration sheet's logic: it edits a private copy of
// the caller's configuration (Cancel leaves the caller's object untouched, OK
// copies back after the access-address check) and carries the operations its
// pages share: finding slaves and their EDS, inserting and renumbering slaves,
// deriving PDOs from EDS files and laying the mapped objects into D words.

#include "commcfg/CommCanOpen.h"
#include "commcfg/EdsCfgData.h"

#include <map>
#include <string>
#include <vector>

class IHWLexer;

// A PDO's default mapping as its EDS gives it: the entries of 8, 16 and 32
// bits that fit a PDO (8 objects, 64 bits), and one text for each thing that
// kept a part of it out. `underivable` tells the problems of the file (a count
// or an entry without a usable value, a count beyond the 254 sub-objects an
// object holds, more than a PDO holds) from entries of other lengths.
struct structEdsMapping {
    std::vector<uint32_t> entries;
    struct structProblem {
        std::string text;
        bool underivable = true;
    };
    std::vector<structProblem> problems;
};

// EDS file name (without folder, case counts) to the loaded file; owned by the caller.
using EdsCatalogue = std::map<std::string, CEdsCfgData*>;

class CCanOpenSheet {
public:
    // hwLexer answers which D words exist (may be null: every word is valid).
    CCanOpenSheet(CCommCanOpen* config, EdsCatalogue& catalogue, IHWLexer* hwLexer);

    CCommCanOpen& WorkingCopy() { return m_copy; }
    EdsCatalogue& Catalogue() { return m_catalogue; }

    // OK: false with the 1-based faulty row (message shown) and nothing written
    // back; true after the caller's configuration took the working copy.
    bool Ok(int& row);
    // Cancel: the working copy is dropped, the caller's object stays as it was.
    void Cancel();

    CEdsCfgData* FindSlaveEds(const structSLAVEINFO& slave) const;
    structSLAVEINFO* FindSlave(unsigned nodeId);
    // False (nothing inserted) when the list already holds 32 slaves.
    structSLAVEINFO* InsertSlave(const structSLAVEINFO& record);
    void NumberHeartbeatSlaves();

    // PDO derivation.
    bool ComputeCobId(const structSLAVEINFO& slave, CEdsCfgData& eds, unsigned index, uint32_t& cobId) const;
    uint16_t ReadEdsTransmissionType(CEdsCfgData& eds, unsigned index) const;
    uint16_t ReadEdsInhibitTime(CEdsCfgData& eds, unsigned index) const;
    uint16_t ReadEdsEventTimer(CEdsCfgData& eds, unsigned index) const;
    bool RxMappingMatchesEds(const structSLAVEINFO& slave, CEdsCfgData& eds, int pdo) const;
    bool TxMappingMatchesEds(const structSLAVEINFO& slave, CEdsCfgData& eds, int pdo) const;
    void UpdateChangeMasks(structSLAVEINFO& slave, CEdsCfgData& eds) const;
    static void CountPdosInUse(structSLAVEINFO& slave);
    static structEdsMapping ReadEdsMapping(CEdsCfgData& eds, unsigned mapIndex);

    // Fills a freshly inserted slave from its EDS (file name as in the catalogue).
    // False, with a message, when its default mappings would overflow a map.
    bool BuildSlaveFromEds(structSLAVEINFO& slave, CEdsCfgData& eds, const std::string& edsFileName);
    void RefreshSlavePdos();
    static void SetSlaveNode(structSLAVEINFO& slave, uint8_t newNode);

    // Access addresses. False when a map would exceed its entries or the D
    // area ends (message shown once).
    bool AssignAccessAddresses(int keep);
    bool CheckAccessAddresses(int& row) const;

    // Mapped objects of supported lengths in one direction over all slaves.
    int CountMapEntries(bool receiveMap) const;

private:
    bool MappingMatchesEds(const structPdoParam_Cfg& pdo, int count, int k, CEdsCfgData& eds) const;
    void ReadPdoParams(structPdoParam_Cfg& pdo, CEdsCfgData& eds, uint16_t mapIndex, uint32_t cobId) const;
    void ReadDefaultMapping(structPdoParam_Cfg& pdo, CEdsCfgData& eds) const;
    bool AssignMap(structCanOpenVarMap& map, bool transmitPdos, int keep, uint16_t& cur, bool& failed,
                   bool& overflow);

    CCommCanOpen* m_config;
    CCommCanOpen m_copy;
    EdsCatalogue& m_catalogue;
    IHWLexer* m_hwLexer;
};
