// The project's CAN ports record with the CANopen masters' configurations: a
// record that reads writes back to the same bytes and keeps to the limits;
// a refused record leaves the setting as it was.
#include "FuzzInput.h"

#include "commcfg/can/CanPortSetting.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes = g_fFuzzBytes(data, size);
    structCanPortSetting setting;
    setting.Ports[1].Master.Master.baudRate = 3;
    const structCanPortSetting before = setting;
    if (!g_fReadCanPorts(bytes, setting)) {
        g_fFuzzCheck(setting == before, "a refused record changes nothing");
        return 0;
    }
    for (const structCanPortBlock& port : setting.Ports) {
        const CCommCanOpen& m = port.Master.Master;
        g_fFuzzCheck(m.slaves.size() <= static_cast<size_t>(k_nCanOpenMaxSlaves), "at most 32 slaves");
        for (const structSLAVEINFO& s : m.slaves)
            for (int k = 0; k < k_nCanOpenPdosPerDirection; ++k)
                g_fFuzzCheck(s.rxPdo[k].mappedCount <= 8 && s.txPdo[k].mappedCount <= 8, "8 objects a PDO");
    }
    structCanPortSetting back;
    g_fFuzzCheck(g_fReadCanPorts(g_fCanPortsBytes(setting), back), "a written record reads");
    g_fFuzzCheck(back == setting, "the record comes back");
    return 0;
}
