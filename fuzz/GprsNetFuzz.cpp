// The GPRS module's ".net" files as the connection dialog opens them. A
// refused file leaves the record as it was; a file that opens stores to
// bytes that load to the same record, and its values go through the
// dialog's fields and the SMS dialog's fields and back to a record that the
// next round through the fields keeps as it is.
#include "FuzzInput.h"

#include "commcfg/gprs/GPRSConfig.h"
#include "commcfg/gprs/SMSConfig.h"
#include "platform/Prompter.h"

namespace {

// The record through the connection dialog's fields and the SMS dialog's fields.
void ThroughTheDialogs(CGPRSConfigData& data)
{
    CGPRSConfig dialog(&data, {});
    dialog.ShowConfig();
    dialog.EnableUpgradeSettings();
    dialog.StoreConfig();
    dialog.Title();
    dialog.CheckPassword();
    structSMSConfig sms = data.m_SMS;
    CSMSConfig smsDialog(&sms, "12345678");
    smsDialog.Init();
    smsDialog.CheckInput();
    if (smsDialog.OnOK())
        CopySMSConfig(sms, data.m_SMS);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes = g_fFuzzBytes(data, size);
    const std::string path = g_fFuzzFolder() + "/Fuzz.net";
    g_fFuzzCheck(platform::g_fWriteFileAtomic(path, bytes), "the .net file is written");

    platform::CScriptedPrompter prompter;
    platform::g_fSetPrompter(&prompter);
    CGPRSConfigData record("12345678");
    const std::string before = record.Store();
    CGPRSConfig dialog(&record, {});
    if (!dialog.OnOpenConfig(path)) {
        g_fFuzzCheck(record.Store() == before, "a refused file changes nothing");
        platform::g_fSetPrompter(nullptr);
        return 0;
    }
    const std::string stored = record.Store();
    CGPRSConfigData again("12345678");
    std::string error;
    g_fFuzzCheck(again.Load(stored, &error), "a stored record loads");
    g_fFuzzCheck(again.Store() == stored, "the stored record keeps its bytes");

    ThroughTheDialogs(record);
    const std::string shown = record.Store();
    ThroughTheDialogs(record);
    g_fFuzzCheck(record.Store() == shown, "the dialogs keep what they showed");
    platform::g_fSetPrompter(nullptr);
    return 0;
}
