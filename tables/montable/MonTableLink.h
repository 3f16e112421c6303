#pragma once
// IMonTableLink: what the monitor table needs of the IDE's online side: the
// frame's monitoring state, its force table, and the write, force and
// unforce commands queued to the communication library with the main
// window as the window the results go to. CMonTableHostLink is the
// application's; tests give a recording fake.

#include <memory>

class CForceTable;
class CSoftAddrMap;

class IMonTableLink {
public:
    virtual ~IMonTableLink() = default;
    // 1 while the IDE monitors the PLC.
    virtual int IsMonitoring() = 0;
    virtual bool IsOnlineModify() = 0;
    // The frame's copy of the PLC's forced elements (decimal-numbered); null without one.
    virtual CForceTable* ForceTable() = 0;
    // Queue the commands; the maps (X and Y already decimal) belong to the command.
    virtual void WriteElemValue(std::unique_ptr<CSoftAddrMap> elements, std::unique_ptr<CSoftAddrMap> rejected) = 0;
    virtual void Force(std::unique_ptr<CSoftAddrMap> elements, std::unique_ptr<CSoftAddrMap> rejected) = 0;
    virtual void Unforce(std::unique_ptr<CSoftAddrMap> elements, std::unique_ptr<CSoftAddrMap> rest) = 0;
    // The frame's unforce-all command, and its element dialog on the PLC's force table.
    virtual void UnforceAll() = 0;
    virtual void ShowForceTable() = 0;
};

// The link through the editor host and the communication library: writes at
// the normal level, forces and unforces at the urgent level, results posted
// to the main window.
class CMonTableHostLink : public IMonTableLink {
public:
    int IsMonitoring() override;
    bool IsOnlineModify() override;
    CForceTable* ForceTable() override;
    void WriteElemValue(std::unique_ptr<CSoftAddrMap> elements, std::unique_ptr<CSoftAddrMap> rejected) override;
    void Force(std::unique_ptr<CSoftAddrMap> elements, std::unique_ptr<CSoftAddrMap> rejected) override;
    void Unforce(std::unique_ptr<CSoftAddrMap> elements, std::unique_ptr<CSoftAddrMap> rest) override;
    void UnforceAll() override;
    void ShowForceTable() override;
};
