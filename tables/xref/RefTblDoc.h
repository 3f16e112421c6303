#pragma once
// CRefTblDoc: the document of the cross-reference table (file type 7). The
// records are the data centre's (read and saved with the project); the
// document reads nothing when opened, stores nothing and is read-only. The
// frame's symbol switch renames the elements at once.

#include "docview/MDIDocBase.h"
#include "tables/xref/RefTblView.h"

class CRefTblDoc : public CMDIDocBase {
public:
    CRefTblDoc();

    CRefTblView& Table() { return m_table; }
    // The project's records onto the table, named as "bShowSymbol" says, refilled.
    void BindTable();

    bool IsReadOnly() const override { return true; }
    void SetShowSymbol(bool symbols) override;
    void RefreshAll() override { BindTable(); }

protected:
    bool LoadFile(const std::string& path) override;
    // The data centre reads the table's file.
    bool ReadsOwnFile() const override { return false; }
    bool OnSaveDocument(const std::string&) override { return true; }

private:
    CRefTblView m_table;
};
