#pragma once
// CTextDoc: the document base of the text editors. It owns one text data
// object and fixes how the document and its view exchange text, markers and
// the read-only state; a locked program (stored encrypted and shown only as
// a notice) never counts as modified.

#include "docview/MDIDocBase.h"

#include "model/TextBaseData.h"

#include <memory>

class CPLCTextCtrl;

class CTextDoc : public CMDIDocBase {
public:
    ~CTextDoc() override;

    virtual CPLCTextCtrl* GetCtrl() const { return nullptr; }
    virtual CTextBaseData* CreateData() { return nullptr; }
    virtual void SyncData(bool bToCtrl, bool bLocked) {}
    virtual void SetReadOnly(bool bReadOnly) {}
    virtual bool IsDataModified() const { return true; }

    bool IsModified() const override { return !IsLocked() && IsDataModified(); }
    bool SetMonitorMode(bool on) override;
    bool SetOnlineModifyMode(bool on) override;
    void SetPassword(const std::string& password) override;
    bool IsLocked() const override { return m_pData && m_pData->IsLocked(); }
    // Monitoring as the document last heard of it (read-only while on, unless online modify).
    bool m_bMonitor = false;
    bool m_bOnlineModify = false;
    bool IsReadOnly() const override;

protected:
    std::unique_ptr<CTextBaseData> m_pData;
};
