#pragma once
// Element commands: watch registration and watch reads, element writes,
// forcing and releasing, the force table, element reads and runs of words.
// Element names, types and values go on the wire in the encoding of
// CProtocolBase. Lists longer than one count byte can say (255) are sent in
// several lists where that keeps the meaning (writes, forces, releases) and
// refused where it does not (a watch registration replaces the PLC's list).

#include <memory>
#include <string>
#include <vector>

#include "CommRecords.h"
#include "VirtualCmd.h"
#include "model/MonitElemBuffer.h"
#include "model/SoftAddr.h"

// Registers the watch list of the buffer with the PLC. Posts WM_USER+202
// (result, 72) to the window every time.
class CCmdWriteWatchElem : public CVirtualCmd {
public:
    CCmdWriteWatchElem(std::shared_ptr<CMonitElemBuffer> buffer, uint8_t unit, EnumProgType kind,
                       platform::TargetId window, EnumExecuteMode mode, EnumCommandLevel level);
    int Execute() override;
    int ExecCPP() override;
    int ExecModbus() override;
    EnumCmdKind GetKind() const override { return EnumCmdKind::WatchRegistration; }

private:
    std::shared_ptr<CMonitElemBuffer> m_pBuffer;
    uint8_t m_nUnit;
    EnumProgType m_nKind;
    platform::TargetId m_window;
};

// Reads the values of the registered list into the buffer. Posts
// WM_USER+202 (result, 73) only when it fails.
class CCmdReadWatchElemValue : public CVirtualCmd {
public:
    CCmdReadWatchElemValue(std::shared_ptr<CMonitElemBuffer> buffer, platform::TargetId window, EnumExecuteMode mode,
                           EnumCommandLevel level);
    int Execute() override;
    int ExecCPP() override;
    int ExecModbus() override;
    EnumCmdKind GetKind() const override { return EnumCmdKind::WatchRead; }

private:
    std::shared_ptr<CMonitElemBuffer> m_pBuffer;
    platform::TargetId m_window;
};

// The common work of writes, forces and releases. The command owns both
// maps until it posts them with its structElemCmdResult (WM_USER+203, wParam
// the second map); the receiver frees the record and both maps. When the
// message is never handled the payload is freed for it.
struct structElemWriteKind {
    unsigned int nTextId; // operation text
    bool bWithValues;
    int32_t nOneV1, nOneV2;   // code for one element, by protocol version
    int32_t nManyV1, nManyV2; // code for several
};

// A write, force or release of an element map: the frame-protocol exchange
// and the posted result are the same for all three; each names its codes
// and its Modbus requests.
class CElemWriteCmd : public CVirtualCmd {
public:
    CElemWriteCmd(const structElemWriteKind& kind, std::unique_ptr<CSoftAddrMap> elements, platform::TargetId window,
                  std::unique_ptr<CSoftAddrMap> second, EnumExecuteMode mode, EnumCommandLevel level);
    int Execute() override;
    int ExecCPP() override;

protected:
    const CSoftAddrMap* Elements() const { return m_pElements.get(); }

private:
    const structElemWriteKind& m_kind;
    std::unique_ptr<CSoftAddrMap> m_pElements, m_pSecond;
    platform::TargetId m_window;
    int32_t m_nCodeSent = 0;
};

class CCmdWriteElemValue : public CElemWriteCmd {
public:
    CCmdWriteElemValue(std::unique_ptr<CSoftAddrMap> elements, platform::TargetId window,
                       std::unique_ptr<CSoftAddrMap> second, EnumExecuteMode mode, EnumCommandLevel level)
        : CElemWriteCmd(kKind, std::move(elements), window, std::move(second), mode, level)
    {
    }
    int ExecModbus() override;
    static const structElemWriteKind kKind;
};

class CCmdForce : public CElemWriteCmd {
public:
    CCmdForce(std::unique_ptr<CSoftAddrMap> elements, platform::TargetId window, std::unique_ptr<CSoftAddrMap> second,
              EnumExecuteMode mode, EnumCommandLevel level)
        : CElemWriteCmd(kKind, std::move(elements), window, std::move(second), mode, level)
    {
    }
    int ExecModbus() override;
    static const structElemWriteKind kKind;
};

class CCmdUnforce : public CElemWriteCmd {
public:
    CCmdUnforce(std::unique_ptr<CSoftAddrMap> elements, platform::TargetId window,
                std::unique_ptr<CSoftAddrMap> second, EnumExecuteMode mode, EnumCommandLevel level)
        : CElemWriteCmd(kKind, std::move(elements), window, std::move(second), mode, level)
    {
    }
    int ExecModbus() override;
    static const structElemWriteKind kKind;
};

// Reads the PLC's force table; the forced elements are added to the caller's map.
class CCmdReadForceTable : public CVirtualCmd {
public:
    CCmdReadForceTable(CSoftAddrMap* map, EnumExecuteMode mode, EnumCommandLevel level);
    int Execute() override;
    int ExecCPP() override;
    int ExecModbus() override;

private:
    CSoftAddrMap* m_pMap;
    CSoftAddrMap m_read;
};

// Reads the values of the caller's elements (one frame of names); the
// records of the caller's map take the values.
class CCmdReadElemValue : public CVirtualCmd {
public:
    CCmdReadElemValue(CSoftAddrMap* map, platform::TargetId window, EnumExecuteMode mode, EnumCommandLevel level);
    int Execute() override;
    int ExecCPP() override;
    int ExecModbus() override;

private:
    CSoftAddrMap* m_pMap;
    CSoftAddrMap m_request; // the caller's map as it was at the call
    CSoftAddrMap m_read;    // what the PLC answered
    platform::TargetId m_window;
};

// Reads a run of consecutive words from a start element into the caller's
// array (from index 0; the array's size at the call is the room there is).
class CCmdReadSeriesWordElem : public CVirtualCmd {
public:
    CCmdReadSeriesWordElem(std::string start, uint16_t* count, std::vector<uint16_t>* words, EnumExecuteMode mode,
                           EnumCommandLevel level);
    int Execute() override;
    int ExecCPP() override;
    int ExecModbus() override;

private:
    std::string m_strStart;
    uint16_t* m_pCount;
    uint16_t m_wCount;
    std::vector<uint16_t>* m_pWords;
    size_t m_nRoom;
    size_t m_nNameSize = 4;
    std::vector<uint16_t> m_read;
    uint16_t m_wReplyCount = 0;
};

// Consecutive registers over Modbus; over the frame protocol they end with 2.
class CCmdMultiWordRd : public CVirtualCmd {
public:
    CCmdMultiWordRd(std::string start, uint16_t count, std::vector<uint16_t>* words, EnumExecuteMode mode,
                    EnumCommandLevel level);
    int Execute() override;
    int ExecCPP() override;
    int ExecModbus() override;

private:
    std::string m_strStart;
    uint16_t m_wCount;
    std::vector<uint16_t>* m_pWords;
    size_t m_nRoom;              // the caller's array size at the call
    std::vector<uint16_t> m_read; // the words read, copied out at the end
};

class CCmdMultiWordWrt : public CVirtualCmd {
public:
    CCmdMultiWordWrt(std::string start, uint16_t count, std::vector<uint16_t>* words, EnumExecuteMode mode,
                     EnumCommandLevel level);
    int Execute() override;
    int ExecCPP() override;
    int ExecModbus() override;

private:
    std::string m_strStart;
    uint16_t m_wCount;
    std::vector<uint16_t> m_words;
};
