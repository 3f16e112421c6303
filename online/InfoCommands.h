#pragma once
// The frame's information commands: PLC information (32889), PLC error
// history (33136) and inverter information (33118). Each reads its record
// from the PLC (waiting, urgent), builds what its dialog shows and hands it
// to the dialog runner the frame supplies; a failed read becomes one output
// line under "读取PLC信息" and no dialog.

#include "online/MDIInfoModel.h"
#include "online/PLCErrHistory.h"
#include "online/PLCInfoModel.h"

#include <functional>
#include <optional>
#include <string>

class IOnlineFrame;

class CInfoCommands {
public:
    using PLCInfoRunner = std::function<void(const CPLCInfoModel&)>;
    using ErrHistoryRunner = std::function<void(const std::vector<CPLCErrHistory::Row>&)>;
    using MDIInfoRunner = std::function<void(const CMDIInfoModel&)>;

    static constexpr const char* k_strOperation = "读取PLC信息";

    // configFolder: where the model libraries are (empty: g_fGetConfigPath()).
    explicit CInfoCommands(IOnlineFrame& frame, std::string configFolder = std::string());

    void OnPLCInfo(const PLCInfoRunner& run);
    void OnPLCErrorHistory(const ErrHistoryRunner& run);
    void OnInverterInfo(const MDIInfoRunner& run);

    // Enabling: the error history only for a project of the model "QX320";
    // the inverter commands without a data centre or with MenuVQCUPRG.
    bool CanShowErrorHistory() const;
    bool CanShowInverterInfo() const;

private:
    IOnlineFrame& m_frame;
    std::string m_strConfigFolder;
};
