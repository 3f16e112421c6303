#pragma once
// CGTableDoc: the document of one open global variable table (file type 3).
// The entries live in the data centre's one global variable list; the
// document holds the table logic (CGTableView) over them and the table
// number it shows (the document base's table index: 0 the default table).
// Saving writes the whole global store, every table, through the data centre.

#include "docview/MDIDocBase.h"
#include "tables/vartables/GTableView.h"

class CDCenter;

class CGTableDoc : public CMDIDocBase {
public:
    CGTableDoc();

    CGTableView& Table() { return m_table; }
    // The data centre's list, the table number and the model's reader onto
    // the table logic, then the grid refilled (open, activation).
    void BindTable();

    bool SetMonitorMode(bool on) override;
    bool SetOnlineModifyMode(bool on) override;
    void RefreshAll() override { BindTable(); }

protected:
    bool LoadFile(const std::string& path) override;
    // The data centre reads the table's file.
    bool ReadsOwnFile() const override { return false; }
    bool OnSaveDocument(const std::string& path) override;

private:
    CDCenter* dataCenter() const;
    CGTableView m_table;
};
