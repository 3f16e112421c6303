#pragma once
// CMonTableDoc: the document of one monitor table (file type 6): its
// element list, stored in the list's own file format, and the table logic
// over it. While the IDE monitors, the frame's timers fill the watch list
// from the visible rows and hand the values back; the table stays editable
// while monitoring.

#include "docview/MDIDocBase.h"
#include "model/ElemMonData.h"
#include "tables/montable/MonTableLink.h"
#include "tables/montable/MonTableView.h"

class CDCenter;

class CMonTableDoc : public CMDIDocBase {
public:
    CMonTableDoc();

    CElemMonData& Data() { return m_data; }
    CMonTableView& Table() { return m_table; }
    // The project's global variables and the model's readers onto the table.
    void BindTable();
    // The link to the online side (the application's, unless a test gives its own).
    void SetLink(IMonTableLink* link) { m_table.SetLink(link); }
    // The add-to-monitor-table command: the element at the end; the grid shows it on activation.
    bool AddMonitorElement(const std::string& element, int dataType) override;

    bool FillMonitorBuffer(CMonitElemBuffer* buffer) override;
    bool ReadMonitorBuffer(CMonitElemBuffer* buffer) override;
    bool RedrawViews() override { return true; }
    void SetShowSymbol(bool show) override;
    bool SetMonitorMode(bool on) override;
    bool SetOnlineModifyMode(bool on) override;
    bool IsReadOnly() const override { return false; }
    void RefreshAll() override;

protected:
    bool LoadFile(const std::string& path) override;
    bool OnSaveDocument(const std::string& path) override;

private:
    CDCenter* dataCenter() const;
    CElemMonData m_data;
    CMonTableView m_table;
    CMonTableHostLink m_hostLink;
};
