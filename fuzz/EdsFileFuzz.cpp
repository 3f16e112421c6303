// CANopen EDS files as the master sheet imports them: read from a file,
// then slaves built from them with their PDOs derived, compared with the
// file's defaults, moved to other nodes, refreshed, their objects laid into
// D words and the sheet accepted. A refused file says why; a slave keeps to
// the limits of a PDO and of the maps; OK writes back only a configuration
// whose addresses pass the check.
#include "FuzzInput.h"
#include "FuzzModel.h"

#include "commcfg/CanOpenSheet.h"
#include "platform/Prompter.h"

namespace {

void CheckSlave(const structSLAVEINFO& s)
{
    g_fFuzzCheck(s.rxCount <= k_nCanOpenPdosPerDirection && s.txCount <= k_nCanOpenPdosPerDirection,
                 "4 PDOs each way");
    for (const auto* pdos : {s.rxPdo, s.txPdo})
        for (int k = 0; k < k_nCanOpenPdosPerDirection; ++k) {
            g_fFuzzCheck(pdos[k].mappedCount <= k_nCanOpenPdoEntries, "8 objects a PDO");
            int bits = 0;
            for (int i = 0; i < pdos[k].mappedCount; ++i)
                bits += static_cast<int>(pdos[k].mapping[i] & 0xFF);
            g_fFuzzCheck(bits <= k_nCanOpenPdoBits, "64 bits a PDO");
        }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CFuzzModel model;
    const std::string path = g_fFuzzFolder() + "/Fuzz.eds";
    g_fFuzzCheck(platform::g_fWriteFileAtomic(path, g_fFuzzBytes(data, size)), "the EDS file is written");
    CEdsCfgData eds;
    std::string error;
    if (!eds.LoadFile(path, error)) {
        g_fFuzzCheck(!error.empty(), "a refused EDS file says why");
        return 0;
    }
    for (const auto& [section, keys] : eds.Sections()) {
        eds.SetSection(section);
        for (const auto& [key, value] : keys) {
            std::string text;
            unsigned long number = 0;
            g_fFuzzCheck(eds.GetStrData(key, text) && text == value, "every key is found");
            eds.GetLongData(key, number);
        }
    }

    platform::CScriptedPrompter prompter;
    platform::g_fSetPrompter(&prompter);
    {
        CCommCanOpen config;
        EdsCatalogue catalogue{{"fuzz.eds", &eds}};
        CCanOpenSheet sheet(&config, catalogue, model.hw);
        // Three slaves of the file: two beside each other, one far up the node range.
        for (int n = 0; n < 3; ++n) {
            structSLAVEINFO* slave = sheet.InsertSlave(structSLAVEINFO());
            g_fFuzzCheck(slave != nullptr, "room for three slaves");
            if (n == 2)
                CCanOpenSheet::SetSlaveNode(*slave, 120);
            if (!sheet.BuildSlaveFromEds(*slave, eds, "fuzz.eds")) {
                sheet.WorkingCopy().slaves.remove_if([&](const structSLAVEINFO& s) { return &s == slave; });
                continue;
            }
            CheckSlave(*slave);
            g_fFuzzCheck(sheet.FindSlaveEds(*slave) == &eds, "a built slave finds its EDS");
            sheet.UpdateChangeMasks(*slave, eds);
        }
        // The last slave moves one node up; its COB-IDs follow it.
        if (!sheet.WorkingCopy().slaves.empty()) {
            structSLAVEINFO& last = sheet.WorkingCopy().slaves.back();
            CCanOpenSheet::SetSlaveNode(last, static_cast<uint8_t>(last.nodeId + 1));
            sheet.UpdateChangeMasks(last, eds);
            CheckSlave(last);
        }
        sheet.RefreshSlavePdos();
        for (const structSLAVEINFO& slave : sheet.WorkingCopy().slaves)
            CheckSlave(slave);
        g_fFuzzCheck(sheet.CountMapEntries(true) <= k_nCanOpenMapEntries &&
                         sheet.CountMapEntries(false) <= k_nCanOpenMapEntries,
                     "the maps hold 256 objects");
        sheet.AssignAccessAddresses(0);
        int row = 0;
        const bool checked = sheet.CheckAccessAddresses(row);
        const CCommCanOpen before = config;
        if (sheet.Ok(row)) {
            g_fFuzzCheck(checked, "OK takes only a configuration that passes the check");
            g_fFuzzCheck(config == sheet.WorkingCopy(), "OK writes the working copy back");
        } else {
            g_fFuzzCheck(config == before, "a refused OK writes nothing back");
        }
    }
    platform::g_fSetPrompter(nullptr);
    return 0;
}
