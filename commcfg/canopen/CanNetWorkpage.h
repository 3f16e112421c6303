#pragma once
// CCanNetWorkpage: the logic of the CANopen master sheet's page "网络". The
// user imports EDS files into the catalogue, adds the catalogue's products
// as slaves (one per node id 1 to 32), deletes and renumbers slaves, chooses
// each slave's error control and sets the bus parameters. Every change goes
// to the sheet's working copy; the SYNC period and the error-control column
// are taken by OnOK, which the sheet's OK calls.

#include "commcfg/CanOpenSheet.h"
#include "commcfg/EdsFolder.h"
#include "commcfg/canopen/CanOpenText.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CCanNetWorkpage {
public:
    // One root item of the catalogue tree: the file and, when it names one,
    // its product (the item a slave is added from).
    struct structTreeItem {
        std::string fileName;
        std::string productName;    // "" when the file has no ProductName: no child item
        CEdsCfgData* eds = nullptr;
    };
    // Takes a freshly loaded EDS into the owner's catalogue under its file
    // name and returns the entry the sheet's catalogue then holds.
    using FnAdoptEds = std::function<CEdsCfgData*(const std::string& name, std::unique_ptr<CEdsCfgData> eds)>;

    // folders: imported EDS files go to the user's folder, never to the
    // shipped one. adopt: may be empty (the page keeps them).
    CCanNetWorkpage(CCanOpenSheet& sheet, structEdsFolders folders, FnAdoptEds adopt = {});

    void OnInitDialog();

    const std::vector<structTreeItem>& Tree() const { return m_tree; }
    // The property grid for the tree item (product: its file data).
    void SelectTreeItem(int item, bool product);
    CTableView& PropertyGrid() { return m_props; }
    CTableView& NetworkGrid() { return m_net; }
    void FillNetworkGrid();

    // "==>" or a double click on a product item: false when nothing was added.
    bool AddSlave(int item);
    // "删除", "上移", "下移" on the network grid's selected row.
    bool DeleteSlave(int row);
    bool MoveUp(int row);
    bool MoveDown(int row);

    // Baud combo: index 0 = 1 Mbit/s (code 8) ... 7 = 10 kbit/s (code 1).
    static int BaudIndexOfCode(int code);
    static int BaudCodeOfIndex(int index);
    int BaudIndex() const;
    void OnBaudChanged(int index);
    std::string SyncCobIdText() const;
    std::string& SyncPeriodText() { return m_strSyncPeriod; }

    // Double click on the network grid: the slave and the capability (bit 0
    // heartbeat, bit 1 node guarding) the error-control dialog opens with;
    // null when nothing is to be done.
    structSLAVEINFO* ErrorControlTarget(int row, int col, int& capability);
    // After the dialog's OK: the slave's error control and heartbeat time, the
    // master's guard time and life time factor (shared by every guarded
    // slave), column 2 of the slave's row and the heartbeat numbers.
    void ApplyErrorControl(structSLAVEINFO& slave, uint8_t errorControl, uint16_t heartbeat, uint16_t guardTime,
                           uint8_t lifeFactor);

    // "导入" with the chosen file: false with message 63347 when the file is
    // the configuration folder's own copy or the copy fails.
    bool Import(const std::string& path);

    // The sheet's OK: false (range message shown) for a SYNC period outside 0 to 65535.
    bool OnOK();

    static const char* ErrorControlText(int errorControl);
    CCommCanOpen& Config() { return m_sheet.WorkingCopy(); }

private:
    bool MoveTo(int row, int target);
    void AddTreeItem(const std::string& name, CEdsCfgData* eds);
    void SelectRow(int row);

    CCanOpenSheet& m_sheet;
    structEdsFolders m_folders;
    FnAdoptEds m_fnAdopt;
    std::vector<std::unique_ptr<CEdsCfgData>> m_kept;
    std::vector<structTreeItem> m_tree;
    CCanOpenGrid m_props;
    CCanOpenGrid m_net;
    std::string m_strSyncPeriod;
};
