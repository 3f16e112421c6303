#pragma once
// CUsageDoc: the document of the element usage table (file type 10). It
// holds no data of its own: the table shows the project's cross-reference
// records, reads nothing when opened, stores nothing and is read-only.

#include "docview/MDIDocBase.h"
#include "tables/xref/UsageView.h"

class CUsageDoc : public CMDIDocBase {
public:
    CUsageDoc();

    CUsageView& Table() { return m_table; }
    // The project's records onto the table (open, activation).
    void BindTable();

    bool IsReadOnly() const override { return true; }
    void RefreshAll() override;

protected:
    bool LoadFile(const std::string& path) override;
    // The data centre reads the table's file.
    bool ReadsOwnFile() const override { return false; }
    bool OnSaveDocument(const std::string&) override { return true; }

private:
    CUsageView m_table;
};
