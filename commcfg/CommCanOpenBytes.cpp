#include "commcfg/CommCanOpenBytes.h"

#include "platform/ByteStream.h"

using platform::CByteReader;
using platform::CByteWriter;

namespace {

constexpr size_t k_nMaxEdsName = 1024;

void WritePdo(CByteWriter& w, const structPdoParam_Cfg& p)
{
    w.PutU8(p.marker);
    w.PutU8(p.direction);
    w.PutU8(p.transmissionType);
    w.PutU8(p.mappedCount);
    w.PutU16(p.commIndex);
    w.PutU16(p.inhibitTime);
    w.PutU16(p.eventTimer);
    w.PutU32(p.cobId);
    for (int i = 0; i < k_nCanOpenPdoEntries; ++i) {
        w.PutU32(p.mapping[i]);
        w.PutU8(p.entrySize[i]);
        w.PutU16(p.accessAddress[i]);
    }
}

bool ReadPdo(CByteReader& r, structPdoParam_Cfg& p)
{
    p.marker = r.GetU8();
    p.direction = r.GetU8();
    p.transmissionType = r.GetU8();
    p.mappedCount = r.GetU8();
    p.commIndex = r.GetU16();
    p.inhibitTime = r.GetU16();
    p.eventTimer = r.GetU16();
    p.cobId = r.GetU32();
    for (int i = 0; i < k_nCanOpenPdoEntries; ++i) {
        p.mapping[i] = r.GetU32();
        p.entrySize[i] = r.GetU8();
        p.accessAddress[i] = r.GetU16();
    }
    return r.ok() && p.mappedCount <= k_nCanOpenPdoEntries;
}

void WriteMap(CByteWriter& w, const structCanOpenVarMap& m)
{
    w.PutU16(m.count);
    w.PutU16(m.start);
    for (int i = 0; i < k_nCanOpenMapEntries; ++i) {
        w.PutU8(m.size[i]);
        w.PutU16(m.address[i]);
    }
}

bool ReadMap(CByteReader& r, structCanOpenVarMap& m)
{
    m.count = r.GetU16();
    m.start = r.GetU16();
    for (int i = 0; i < k_nCanOpenMapEntries; ++i) {
        m.size[i] = r.GetU8();
        m.address[i] = r.GetU16();
    }
    return r.ok() && m.count <= k_nCanOpenMapEntries;
}

} // namespace

void g_fWriteCanOpen(CByteWriter& w, const CCommCanOpen& c)
{
    w.PutI32(c.baudRate);
    w.PutU16(c.syncPeriod);
    w.PutU16(c.syncCobId);
    w.PutU16(c.guardTime);
    w.PutU8(c.lifeTimeFactor);
    w.PutU8(static_cast<uint8_t>(c.slaves.size()));
    for (const structSLAVEINFO& s : c.slaves) {
        w.PutU32(s.VendorNumber);
        w.PutU32(s.ProductNumber);
        w.PutU32(s.deviceType);
        w.PutU32(s.txChangeMask);
        for (uint32_t id : s.txCobId) w.PutU32(id);
        w.PutU32(s.rxChangeMask);
        for (uint32_t id : s.rxCobId) w.PutU32(id);
        for (uint8_t b : {s.nodeId, s.FileVersion, s.FileRevision, s.errorControl, s.txInUse, s.rxInUse,
                          s.txCount, s.rxCount})
            w.PutU8(b);
        w.PutU16(s.heartbeatTime);
        w.PutU8(s.nodeCopy);
        w.PutU8(s.heartbeatNumber);
        for (const auto& p : s.rxPdo) WritePdo(w, p);
        for (const auto& p : s.txPdo) WritePdo(w, p);
        w.PutSizedBytes(s.edsFileName);
    }
    WriteMap(w, c.txMap);
    WriteMap(w, c.rxMap);
}

bool g_fReadCanOpen(CByteReader& r, CCommCanOpen& config)
{
    CCommCanOpen c;
    c.baudRate = r.GetI32();
    c.syncPeriod = r.GetU16();
    c.syncCobId = r.GetU16();
    c.guardTime = r.GetU16();
    c.lifeTimeFactor = r.GetU8();
    unsigned count = r.GetU8();
    if (!r.ok() || count > static_cast<unsigned>(k_nCanOpenMaxSlaves)) return false;
    for (unsigned n = 0; n < count; ++n) {
        structSLAVEINFO s;
        s.VendorNumber = r.GetU32();
        s.ProductNumber = r.GetU32();
        s.deviceType = r.GetU32();
        s.txChangeMask = r.GetU32();
        for (uint32_t& id : s.txCobId) id = r.GetU32();
        s.rxChangeMask = r.GetU32();
        for (uint32_t& id : s.rxCobId) id = r.GetU32();
        for (uint8_t* b : {&s.nodeId, &s.FileVersion, &s.FileRevision, &s.errorControl, &s.txInUse, &s.rxInUse,
                           &s.txCount, &s.rxCount})
            *b = r.GetU8();
        s.heartbeatTime = r.GetU16();
        s.nodeCopy = r.GetU8();
        s.heartbeatNumber = r.GetU8();
        for (auto& p : s.rxPdo)
            if (!ReadPdo(r, p)) return false;
        for (auto& p : s.txPdo)
            if (!ReadPdo(r, p)) return false;
        s.edsFileName = std::string(r.GetSizedBytes(k_nMaxEdsName));
        if (!r.ok() || s.txCount > k_nCanOpenPdosPerDirection || s.rxCount > k_nCanOpenPdosPerDirection)
            return false;
        c.slaves.push_back(std::move(s));
    }
    if (!ReadMap(r, c.txMap) || !ReadMap(r, c.rxMap)) return false;
    config = std::move(c);
    return true;
}
