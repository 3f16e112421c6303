#include "commcfg/modules/CommModals.h"

#include "commcfg/CommCanOpenBytes.h"
#include "platform/ByteStream.h"
#include "sysblock/SysBlockInfo.h"

using platform::CByteReader;
using platform::CByteWriter;

namespace {

constexpr uint16_t k_wLayout = 1;

// The fields of a module after its type and ID.
std::string Fields(const CCommModalBase& module)
{
    CByteWriter w;
    if (auto* p = dynamic_cast<const CCommProfibus*>(&module)) {
        w.PutU16(p->m_wBFMStart);
    } else if (auto* s = dynamic_cast<const CCommSerial*>(&module)) {
        w.PutU32(s->m_dwReserved);
        w.PutI32(s->m_nProtocol);
        g_fPutSerialPortSetting(w, s->m_Program);
        g_fPutSerialPortSetting(w, s->m_Modbus);
        g_fPutSerialPortSetting(w, s->m_FreePort);
    } else if (auto* j = dynamic_cast<const CCommJNV*>(&module)) {
        w.PutU16(j->m_wLead);
        for (const BFMNode& item : j->m_Items) {
            w.PutU16(item.ID);
            w.PutI16(item.Value);
            w.PutU8(item.WRAttr);
            w.PutU8(item.Used);
        }
        w.PutU16(j->m_Serial.ID);
        w.PutU16(j->m_Serial.wFirst);
        w.PutU16(j->m_Serial.wSecond);
        w.PutU8(j->m_Serial.byFirst);
        w.PutU8(j->m_Serial.bySecond);
    } else if (auto* c = dynamic_cast<const CCommCANBUS*>(&module)) {
        w.PutU16(c->m_wFirstD);
        w.PutU8(c->m_byFrameType);
        w.PutU16(c->m_wBaud);
        w.PutU8(c->m_byFrameIDInPacket);
        w.PutU8(c->m_byTransfer);
        w.PutU32(c->m_dwFilterMask);
        w.PutU32(c->m_dwFilterID);
        w.PutU8(c->m_byFilterMode);
        w.PutU8(c->m_byStation);
        w.PutU16(static_cast<uint16_t>(c->m_Receive.size()));
        for (const auto& [key, item] : c->m_Receive) {
            w.PutU16(key);
            w.PutU32(item.dwFrameID);
            w.PutU16(item.wD);
            w.PutU8(item.byCount);
            w.PutU16(item.wM);
        }
        w.PutU16(static_cast<uint16_t>(c->m_Send.size()));
        for (const auto& [key, item] : c->m_Send) {
            w.PutU16(key);
            w.PutU16(item.wD);
            w.PutU8(item.byCount);
            w.PutU8(item.byM);
        }
    } else if (auto* o = dynamic_cast<const CCommCanOpen*>(&module)) {
        g_fWriteCanOpen(w, *o);
    }
    return w.Take();
}

bool ReadFields(CByteReader& r, CCommModalBase& module)
{
    if (auto* p = dynamic_cast<CCommProfibus*>(&module)) {
        p->m_wBFMStart = r.GetU16();
    } else if (auto* s = dynamic_cast<CCommSerial*>(&module)) {
        s->m_dwReserved = r.GetU32();
        s->m_nProtocol = r.GetI32();
        s->m_Program = g_fGetSerialPortSetting(r);
        s->m_Modbus = g_fGetSerialPortSetting(r);
        s->m_FreePort = g_fGetSerialPortSetting(r);
    } else if (auto* j = dynamic_cast<CCommJNV*>(&module)) {
        j->m_wLead = r.GetU16();
        for (BFMNode& item : j->m_Items) {
            item.ID = r.GetU16();
            item.Value = r.GetI16();
            item.WRAttr = r.GetU8();
            item.Used = r.GetU8();
        }
        j->m_Serial.ID = r.GetU16();
        j->m_Serial.wFirst = r.GetU16();
        j->m_Serial.wSecond = r.GetU16();
        j->m_Serial.byFirst = r.GetU8();
        j->m_Serial.bySecond = r.GetU8();
    } else if (auto* c = dynamic_cast<CCommCANBUS*>(&module)) {
        c->m_wFirstD = r.GetU16();
        c->m_byFrameType = r.GetU8();
        c->m_wBaud = r.GetU16();
        c->m_byFrameIDInPacket = r.GetU8();
        c->m_byTransfer = r.GetU8();
        c->m_dwFilterMask = r.GetU32();
        c->m_dwFilterID = r.GetU32();
        c->m_byFilterMode = r.GetU8();
        c->m_byStation = r.GetU8();
        c->m_Receive.clear();
        c->m_Send.clear();
        const uint16_t receive = r.GetU16();
        for (uint16_t i = 0; i < receive && r.ok(); ++i) {
            const uint16_t key = r.GetU16();
            structCanRCVItem& item = c->m_Receive[key];
            item.wIndex = key;
            item.dwFrameID = r.GetU32();
            item.wD = r.GetU16();
            item.byCount = r.GetU8();
            item.wM = r.GetU16();
        }
        const uint16_t send = r.GetU16();
        for (uint16_t i = 0; i < send && r.ok(); ++i) {
            const uint16_t key = r.GetU16();
            structCanSendItem& item = c->m_Send[key];
            item.wIndex = key;
            item.wD = r.GetU16();
            item.byCount = r.GetU8();
            item.byM = r.GetU8();
        }
    } else if (auto* o = dynamic_cast<CCommCanOpen*>(&module)) {
        if (!g_fReadCanOpen(r, *o))
            return false;
    }
    return r.ok();
}

} // namespace

std::unique_ptr<CCommModalBase> g_fNewCommModal(uint16_t type)
{
    switch (type) {
    case COMMMODAL_PROFIBUS: {
        auto module = std::make_unique<CCommProfibus>();
        module->m_wBFMStart = 7000;
        return module;
    }
    case COMMMODAL_SERIAL: return std::make_unique<CCommSerial>();
    case COMMMODAL_CANOPEN: return std::make_unique<CCommCanOpen>();
    case COMMMODAL_CORVANE: return std::make_unique<CCommCorvane>();
    case COMMMODAL_JNV: return std::make_unique<CCommJNV>();
    case COMMMODAL_CANBUS: return std::make_unique<CCommCANBUS>();
    default: return nullptr;
    }
}

std::unique_ptr<CCommModalBase> g_fCloneCommModal(const CCommModalBase& module)
{
    if (auto* p = dynamic_cast<const CCommProfibus*>(&module))
        return std::make_unique<CCommProfibus>(*p);
    if (auto* s = dynamic_cast<const CCommSerial*>(&module))
        return std::make_unique<CCommSerial>(*s);
    if (auto* c = dynamic_cast<const CCommCorvane*>(&module))
        return std::make_unique<CCommCorvane>(*c);
    if (auto* j = dynamic_cast<const CCommJNV*>(&module))
        return std::make_unique<CCommJNV>(*j);
    if (auto* c = dynamic_cast<const CCommCANBUS*>(&module))
        return std::make_unique<CCommCANBUS>(*c);
    if (auto* o = dynamic_cast<const CCommCanOpen*>(&module))
        return std::make_unique<CCommCanOpen>(*o);
    return nullptr;
}

CCommModals g_fCloneCommModals(const CCommModals& modules)
{
    CCommModals copy;
    for (const auto& module : modules)
        if (module)
            if (auto clone = g_fCloneCommModal(*module))
                copy.push_back(std::move(clone));
    return copy;
}

bool g_fSameCommModal(const CCommModalBase& a, const CCommModalBase& b)
{
    return a.m_wType == b.m_wType && a.m_wID == b.m_wID && Fields(a) == Fields(b);
}

std::string g_fCommModalsBytes(const CCommModals& modules)
{
    CByteWriter w;
    w.PutU16(k_wLayout);
    w.PutU16(static_cast<uint16_t>(modules.size()));
    for (const auto& module : modules) {
        // Every type's fields stay far below 64 KiB: the largest, a CANopen
        // master of 32 slaves with 1 KiB EDS names, takes about 55 KB.
        const std::string fields = Fields(*module);
        w.PutU16(module->m_wType);
        w.PutU16(module->m_wID);
        w.PutU16(static_cast<uint16_t>(fields.size()));
        w.PutBytes(fields);
    }
    return w.Take();
}

bool g_fReadCommModals(std::string_view bytes, CCommModals& modules)
{
    CByteReader r(bytes);
    if (r.GetU16() != k_wLayout)
        return false;
    const uint16_t count = r.GetU16();
    CCommModals read;
    for (uint16_t i = 0; i < count && r.ok(); ++i) {
        const uint16_t type = r.GetU16();
        const uint16_t id = r.GetU16();
        const uint16_t length = r.GetU16();
        std::unique_ptr<CCommModalBase> module = g_fNewCommModal(type);
        if (!module || !r.ok())
            return false;
        // A module's fields are read from exactly its bytes.
        CByteReader fields(r.GetBytes(length));
        if (!r.ok() || !ReadFields(fields, *module) || fields.Remaining() != 0)
            return false;
        module->m_wID = id;
        read.push_back(std::move(module));
    }
    if (!r.ok() || r.Remaining() != 0)
        return false;
    modules = std::move(read);
    return true;
}
