#pragma once
// The headless simulator host: owns the flash image (kept in a file of the
// user data folder), the I/O records, the module-definition queryer of the
// simulated model (its model library's hardware definition and product
// code; built-in ranges and code 10 when the configuration folder has no
// library of the model) and the TCP transport, and runs one engine on its
// scan thread. Run and stop commands of the programming tool
// are relayed to the engine as host commands; the flash image is saved
// after it changed, on the solidify command and at the end.

#include "sim/ExecUCode.h"
#include "sim/FlashBuffers.h"
#include "sim/ModelLayout.h"
#include "sim/host/DefinitionQueryer.h"
#include "sim/host/SocketComm.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace sim {

struct structSimOptions {
    uint16_t nPort = 60702;
    std::string strDataDir; // empty: the user data folder
    std::string strModel = "QX310KA";
    std::string strConfigDir; // empty: the configuration folder (g_fGetConfigPath)
    // How long the tool holding the link may stay silent before another
    // tool that connects takes the link from it, in ms; 0 never; negative:
    // the user's setting (k_strSimKey, k_strIdleLinkValue), else 10 s.
    int nIdleLinkMs = -1;
};

inline constexpr const char* k_strSimKey = "Software\\Halvex\\Tarvik\\Sim";
inline constexpr const char* k_strIdleLinkValue = "IdleLinkTimeout";
inline constexpr int k_nDefaultIdleLinkMs = 10000;

// The element ranges of a generous model and code 10, for a model whose
// library cannot be found.
class CBuiltinQueryer final : public IModuleDefQueryer {
public:
    void Release() override {}
    int GetSoftElementRange(const std::string& series, std::map<std::string, uint32_t>& ranges) override;
    bool GetModuleID(const std::string& series, int& id) override;
};

// What the host says when the engine cannot run a model's images (ModelLayout.h).
const char* g_fImageRefusalText(EnumImageRefusal refusal);

class CSimHostApp final : public ISimHost {
public:
    CSimHostApp() = default;
    ~CSimHostApp() override;

    // Loads the image, listens and starts the engine; false with a message
    // when the port cannot be had or the model's images are of a format the
    // engine does not run.
    bool Start(const structSimOptions& options, std::string* error = nullptr);
    // Ends the scan thread and saves the image.
    void Stop();
    uint16_t Port() const { return m_transport.Port(); }
    const std::string& ImagePath() const { return m_strImage; }
    // The model library whose definitions the engine runs with; empty when
    // it runs with the built-in ones.
    const std::string& ModelLibrary() const { return m_strLibrary; }
    // Number of run and stop commands relayed.
    int RelayedRuns() const { return m_nRuns.load(); }
    int RelayedStops() const { return m_nStops.load(); }

    void BeforeInputs() override {}
    void AfterOutputs() override;
    void StopToRun(uint32_t& first, uint32_t& second) override;
    void Post(uint32_t message) override;
    // A walk that left records of the system block unapplied is told on the
    // error output, once for as long as the walks say the same.
    void SysBlockRead(const structSysBlockReport& report) override;

private:
    void Persist();

    CBuiltinQueryer m_builtin;
    CDefinitionQueryer m_definitions;
    std::string m_strLibrary;
    CFlashBuffers m_buffers;
    CSocketComm m_transport;
    stInputData m_in;
    stOutputData m_out;
    std::unique_ptr<CExecUCode> m_pEngine;
    std::string m_strImage;
    std::string m_strSaved;
    std::string m_strSysBlockReport; // the last walk's report
    unsigned m_nPasses = 0;
    bool m_bSolidify = false;
    std::atomic<int> m_nRuns{0};
    std::atomic<int> m_nStops{0};
};

} // namespace sim
