#pragma once
// The fixture of the road tests below the IDE's windows: a model's compile
// environment with its features, the communication library set up for a
// link to the real simulator Sim, the build command's image of program
// units, and the start of that image running in Sim.

#include "JobTestBase.h"
#include "SimProcess.h"
#include "SimToolLink.h"
#include "UnitsEnv.h"

#include "compiler/Compiler.h"
#include "model/UCodeCrypt.h"
#include "platform/Prompter.h"

#include <memory>

class CSimRoadTest : public CJobTestBase, public simtest::CSimToolLink {
protected:
    void SetUp() override
    {
        CJobTestBase::SetUp();
        ASSERT_NO_FATAL_FAILURE(UseModel("QX310KA"));
        platform::g_fSetPrompter(&prompter);
        CComm::Destroy();
        CComm::SetTimings(structCommTimings{});
        CComm::m_nPLCVersion = 1;
    }
    void TearDown() override
    {
        CComm::Destroy();
        CComm::m_nPLCVersion = 0;
        platform::CMessagePort::Instance().ProcessPending();
        registry.reset();
        platform::g_fSetPrompter(nullptr);
        CJobTestBase::TearDown();
    }

    // The model library (its file name in the configuration folder) the
    // programs are compiled for and the simulator simulates.
    void UseModel(const std::string& model)
    {
        m_strModel = model;
        ASSERT_TRUE(env.Load(std::string(TARVIK_CONFIG_DIR) + "/" + model + ".so")) << model;
        env.dc.SetProjectPath(dir.File("Road.tvp"));
        // As the IDE does on opening a project: the model's features give
        // the image its byte order and layouts.
        structModCharacter features{};
        ASSERT_EQ(env.hw->GetModCharacter(&features), 1);
        env.dc.SetModCharacter(features);
    }

    // The build command's image, opened as the download opens it.
    std::string BuildProgramImage(const FilePropList& files)
    {
        CCompiler job(&files, 0, CMP_BUILD, &env.dc);
        if (!job.BuildDownloadImage())
            return {};
        const std::string plain = dir.File("PLCAPP.UCD");
        if (!CUCodeCrypt::UCodeDecrypt(dir.File("Release/PLCAPP.UCD"), plain))
            return {};
        return plain;
    }

    // Starts Sim for the model, downloads the image and sets the PLC running.
    void RunInSimulator(const std::string& image)
    {
        sim = std::make_unique<simtest::CSimProcess>(
            std::vector<std::string>{"--port", "0", "--model", m_strModel, "--data", dir.File("simdata")},
            TARVIK_CONFIG_DIR, dir.File("sim.err"));
        ASSERT_NE(sim->Port(), 0);
        ASSERT_NO_FATAL_FAILURE(Connect(sim->Port(), dir.File("registry.txt")));
        ASSERT_EQ(CComm::Download(image, 0x5D, window.Id(), EXECUTE_WAIT, LEVEL_URGENT), 1);
        ASSERT_EQ(CComm::SingleCommand(0x54, window.Id(), EXECUTE_WAIT, LEVEL_URGENT), 1);
        EnumPLCState state = PLC_STOP;
        for (int i = 0; i < 200 && state != PLC_RUN; ++i)
            ASSERT_EQ(CComm::GetVKRState(&state, window.Id(), EXECUTE_WAIT, LEVEL_URGENT), 1);
        ASSERT_EQ(state, PLC_RUN);
    }

    platform::CScriptedPrompter prompter;
    std::unique_ptr<simtest::CSimProcess> sim;
    std::string m_strModel;
};
