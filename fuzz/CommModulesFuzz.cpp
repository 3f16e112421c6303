// The project's communication modules record, CANopen masters included: a
// record that reads writes back to bytes that read as the same modules and
// keeps to the limits; a refused record leaves the list as it was.
#include "FuzzInput.h"

#include "commcfg/modules/CommModals.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes = g_fFuzzBytes(data, size);
    CCommModals modules;
    modules.push_back(g_fNewCommModal(COMMMODAL_CORVANE));
    if (!g_fReadCommModals(bytes, modules)) {
        g_fFuzzCheck(modules.size() == 1 && modules[0]->m_wType == COMMMODAL_CORVANE,
                     "a refused record changes nothing");
        return 0;
    }
    for (const auto& module : modules) {
        g_fFuzzCheck(module && module->m_wType >= COMMMODAL_PROFIBUS && module->m_wType <= COMMMODAL_CANBUS,
                     "every module of a known type");
        if (auto* m = dynamic_cast<const CCommCanOpen*>(module.get())) {
            g_fFuzzCheck(m->slaves.size() <= static_cast<size_t>(k_nCanOpenMaxSlaves), "at most 32 slaves");
            for (const structSLAVEINFO& s : m->slaves)
                for (int k = 0; k < k_nCanOpenPdosPerDirection; ++k)
                    g_fFuzzCheck(s.rxPdo[k].mappedCount <= 8 && s.txPdo[k].mappedCount <= 8, "8 objects a PDO");
        }
    }
    CCommModals back;
    g_fFuzzCheck(g_fReadCommModals(g_fCommModalsBytes(modules), back), "a written record reads");
    g_fFuzzCheck(back.size() == modules.size(), "every module comes back");
    for (size_t i = 0; i < back.size() && i < modules.size(); ++i)
        g_fFuzzCheck(g_fSameCommModal(*back[i], *modules[i]), "each module as it was");
    return 0;
}
