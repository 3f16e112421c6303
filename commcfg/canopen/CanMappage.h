#pragma once
// CCanMappage: the logic of the CANopen master sheet's page "映射". For one
// slave at a time it lists the slave's PDOs of one direction (0 the slave's
// transmit PDOs, 1 its receive PDOs), the objects its EDS lets the master
// map into that direction, and the objects mapped into the chosen PDO; the
// user maps and removes objects, restores the EDS default mapping and edits
// a PDO's communication parameters. Changes go to the sheet's working copy.

#include "commcfg/CanOpenSheet.h"
#include "commcfg/canopen/CanOpenText.h"

#include <string>
#include <vector>

class CCanMappage {
public:
    // One object index of the available objects, with its mappable sub-objects.
    struct structObjectItem {
        std::string index;                  // "6000"
        std::vector<std::string> children;  // " 1-Read input 8-bit" ("%2s-%s")
        bool mappable = false;              // the index itself qualifies (no sub-index)
    };

    explicit CCanMappage(CCanOpenSheet& sheet);

    void OnInitDialog();
    // Every activation shows node 1's receive PDOs.
    void OnSetActive();

    CTableView& SlaveGrid() { return m_slaves; }
    CTableView& PdoGrid() { return m_pdos; }
    CTableView& MappedGrid() { return m_mapped; }
    const std::vector<structObjectItem>& Objects() const { return m_objects; }

    int Direction() const { return m_nDirection; }
    void OnDirectionChanged(int direction);
    // Click on the slave grid (and after activation).
    void SelectSlave(int row);
    structSLAVEINFO* Slave() { return m_pSlave; }
    // Click on the PDO grid: the mapped objects of that PDO.
    void SelectPdo(int row);
    // The chosen PDO (PDO row - 1 of the direction), or null.
    structPdoParam_Cfg* ChosenPdo();

    // Double click on an available object: child < 0 for the index itself.
    // False when nothing was mapped (message 63338 for a full PDO).
    bool MapObject(int item, int child);
    // "删除": mapped row of the chosen PDO.
    bool RemoveMapped(int mappedRow);
    // "默认": the chosen PDO's mapping rebuilt from the EDS.
    bool DefaultMapping();

    // The PDO properties dialog's input for PDO row a (false outside 1 to 4
    // or without a PDO there) and the taking of its result.
    bool PdoProperties(int row, uint8_t& type, uint16_t& inhibit, uint16_t& event, int& mask);
    void SetPdoProperties(int row, uint8_t type, uint16_t inhibit, uint16_t event);

    // 8, 16 or 32 bits; 0 for a CANopen data type the master does not map.
    static int BitLengthOfDataType(unsigned long dataType);
    // Bit 0 transmission type, bit 1 inhibit time, bit 2 event timer may be edited.
    static int PdoEditMask(CEdsCfgData& eds, unsigned commIndex);

private:
    void FillSlaveGrid();
    void FillObjects();
    void FillPdoGrid();
    void FillMappedGrid();
    void AfterMappingChanged();
    int PdoCount() const;
    structPdoParam_Cfg* Pdos();

    CCanOpenSheet& m_sheet;
    CCanOpenGrid m_slaves;
    CCanOpenGrid m_pdos;
    CCanOpenGrid m_mapped;
    std::vector<structObjectItem> m_objects;
    int m_nDirection = 0;
    structSLAVEINFO* m_pSlave = nullptr;
    CEdsCfgData* m_pEds = nullptr;
};
