/*
 * Sets up one simulated PLC and runs it: it restores the flash buffers from the image file, picks
 * the element ranges, opens the listening socket and starts the engine on top of them. The engine
 * then calls back through the ISimHost methods, where Post turns messages into fields of the input
 * record or a save request and AfterOutputs decides when to save. Persist compares the buffers
 * with m_strSaved before it writes, so an unchanged flash costs no file access.
 */
#include "sim/host/SimHostApp.h"

#include "model/FileHelpers.h"
#include "platform/AtomicFile.h"
#include "platform/PathUtil.h"
#include "platform/Registry.h"
#include "sim/ModelLayout.h"
#include "sim/host/FlashImageFile.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace sim {

int CBuiltinQueryer::GetSoftElementRange(const std::string&, std::map<std::string, uint32_t>& ranges)
{
    // The last number goes into the upper 16 bits and the first into the lower ones: range(0, 255)
    // gives 0x00FF0000.
    auto range = [](unsigned start, unsigned end) { return (end << 16) | start; };
    ranges = {{"X", range(0, 255)}, {"Y", range(0, 255)}, {"M", range(0, 2047)}, {"SM", range(0, 511)},
              {"S", range(0, 999)}, {"T", range(0, 255)}, {"C", range(0, 255)}, {"D", range(0, 7999)},
              {"Z", range(0, 15)},  {"SD", range(0, 255)}, {"LM", range(0, 63)}, {"V", range(0, 63)}};
    return 1;
}

bool CBuiltinQueryer::GetModuleID(const std::string&, int& id)
{
    id = 10;
    return true;
}

const char* g_fImageRefusalText(EnumImageRefusal refusal)
{
    switch (refusal) {
    case IMAGE_BYTE_ORDER: return "its images keep multi-byte values least significant byte first";
    case IMAGE_DATA_BLOCK_FORM: return "its data block has a form the engine does not read for its series";
    default: return "";
    }
}

// Stop resets m_pEngine, so this call does nothing after an explicit Stop or a failed Start.
CSimHostApp::~CSimHostApp() { Stop(); }

bool CSimHostApp::Start(const structSimOptions& options, std::string* error)
{
    const std::string dir = options.strDataDir.empty() ? platform::g_fJoinPath(platform::g_fUserDataDirectory(), "Sim")
                                                       : options.strDataDir;
    platform::g_fMakeDirectories(dir);
    m_strImage = platform::g_fJoinPath(dir, "SimFlash.img");
    // Stays 1 when there is no image file or it cannot be loaded; only a successful Load lets the
    // engine keep what is in the buffers.
    int restoreDefaults = 1;
    std::string why;
    if (platform::g_fPathIsFile(m_strImage)) {
        if (CFlashImageFile::Load(m_strImage, m_buffers, &why))
            restoreDefaults = 0;
        else
            std::fprintf(stderr, "Sim: %s: %s; starting from the built-in blocks\n", m_strImage.c_str(), why.c_str());
    }
    int idleMs = options.nIdleLinkMs;
    // The cap is 24 * 3600 * 1000 = 86400000 ms, one day. It also keeps a large stored value such
    // as 0xFFFFFFFF from turning into a negative int.
    if (idleMs < 0) {
        uint32_t stored = 0;
        idleMs = platform::CRegistry::CurrentUser().QueryDWORD(k_strSimKey, k_strIdleLinkValue, stored)
                     ? static_cast<int>(std::min<uint32_t>(stored, 24u * 3600u * 1000u))
                     : k_nDefaultIdleLinkMs;
    }
    // The simulated model's own definitions, or the built-in ones (said once).
    IModuleDefQueryer* queryer = &m_builtin;
    m_strLibrary.clear();
    const std::string config = options.strConfigDir.empty() ? g_fGetConfigPath() : options.strConfigDir;
    if (m_definitions.Load(config, options.strModel, &why)) {
        // A model whose images the engine would misread is not simulated at all.
        const EnumImageRefusal refusal =
            g_fImageRefusal(m_definitions.ProductCode(), m_definitions.ModuleName(),
                            m_definitions.MostSignificantFirst(), m_definitions.BitmapDataBlock());
        // Checked before Listen, so a refused model never opens the port.
        if (refusal != IMAGE_RUNS) {
            if (error)
                *error = "the simulator cannot run the images of " + options.strModel + " (" +
                         m_definitions.LibraryPath() + "): " + g_fImageRefusalText(refusal);
            return false;
        }
        queryer = &m_definitions;
        m_strLibrary = m_definitions.LibraryPath();
    } else {
        std::fprintf(stderr, "Sim: %s; the simulated PLC runs with the built-in element ranges and reports code 10\n",
                     why.c_str());
    }
    m_transport.SetIdleTimeout(std::chrono::milliseconds(idleMs));
    // CSocketComm::Init returns false while there is no listening socket, so this must succeed
    // before the engine is given the transport.
    if (!m_transport.Listen(options.nPort, &why)) {
        if (error)
            *error = "cannot listen on 127.0.0.1:" + std::to_string(options.nPort) + ": " + why;
        return false;
    }
    m_in.inputs.assign(256, 0);
    m_out.outputs.assign(256, 0);
    m_out.want_outputs = 1;
    m_pEngine = std::make_unique<CExecUCode>();
    if (!m_pEngine->Initialize(queryer, &m_buffers.flash, &m_transport, restoreDefaults, this, &m_in, &m_out,
                               options.strModel)) {
        if (error)
            *error = "the frame transport cannot serve";
        m_pEngine.reset();
        return false;
    }
    // The baseline for Persist is taken after Initialize and before the scan thread starts, so
    // nothing changes the buffers meanwhile, and the file is written only once they differ from
    // this state.
    m_strSaved = CFlashImageFile::Serialize(m_buffers);
    m_pEngine->Start();
    return true;
}

void CSimHostApp::Stop()
{
    if (!m_pEngine)
        return;
    // The engine ends first, so that the scan thread no longer changes the buffers while Persist
    // reads them.
    m_pEngine->Stop();
    Persist();
    m_pEngine.reset();
}

void CSimHostApp::AfterOutputs()
{
    // A pending solidify request is served without counting the pass, because || skips the
    // increment. Otherwise each 256th counted pass goes to Persist.
    if (m_bSolidify || ++m_nPasses % 256 == 0) {
        m_bSolidify = false;
        Persist();
    }
}

void CSimHostApp::StopToRun(uint32_t& first, uint32_t& second)
{
    first = 0;
    second = 0;
}

void CSimHostApp::Post(uint32_t message)
{
    // Posted on the scan thread inside the poll; the input record is read
    // by the same thread at the start of the next pass.
    switch (message) {
    case POST_RUN:
        m_in.mode_cmd = HOSTCMD_RUN;
        // The number moves on with each command, so a second RUN in a row differs from the first
        // although mode_cmd stays the same.
        ++m_in.cmd_seq;
        ++m_nRuns;
        break;
    case POST_STOP:
        m_in.mode_cmd = HOSTCMD_STOP;
        ++m_in.cmd_seq;
        ++m_nStops;
        break;
    case POST_SOLIDIFY: m_bSolidify = true; break;
    default: break;
    }
}

void CSimHostApp::SysBlockRead(const structSysBlockReport& report)
{
    std::string text = report.Text();
    if (!text.empty() && text != m_strSysBlockReport)
        std::fprintf(stderr, "Sim: %s\n", text.c_str());
    // Stored even when empty: a report that goes away and later comes back is printed again.
    m_strSysBlockReport = std::move(text);
}

void CSimHostApp::Persist()
{
    std::string image = CFlashImageFile::Serialize(m_buffers);
    if (image == m_strSaved)
        return;
    std::string error;
    // After a failed write m_strSaved keeps the older image, so the next Persist still sees a
    // difference and tries again.
    if (platform::g_fWriteFileAtomic(m_strImage, image, &error))
        m_strSaved = std::move(image);
    else
        std::fprintf(stderr, "Sim: cannot save %s: %s\n", m_strImage.c_str(), error.c_str());
}

} // namespace sim
