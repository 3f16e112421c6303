#pragma once
// A project on disk with its data centre, behind the recording editor host,
// and a wizard folder holding copies of the test wizards.

#include "FakeEditorHost.h"
#include "model/DCenter.h"
#include "model/StringTable.h"
#include "project/ProjCenter.h"
#include "wizards/host/BuildZhiLing.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

inline std::string g_fReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class CWizardHostFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/wizard-host-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_root = pattern;
        m_wizards = m_root + "/Config";
        fs::create_directories(m_wizards);
        fs::create_directories(m_root + "/Demo");
        m_log = m_root + "/loads.txt";
        setenv("TARVIK_TEST_GUIDE_LOG", m_log.c_str(), 1);
        unsetenv("TARVIK_TEST_GUIDE_MODE");
        m_pc.SetDCenter(&m_dc);
        m_pc.SetProjectFilePath(m_root + "/Demo/Demo.tvp");
        m_dc.SetProjectPath(m_root + "/Demo/Demo.tvp");
        ASSERT_TRUE(m_pc.CreateProjectFolders());
        ASSERT_TRUE(m_pc.CreateDefaultFiles(true));
        SetMask(6);
        m_host.pDataCenter = &m_dc;
        m_host.pProjectCenter = &m_pc;
        m_guide.SetConfigPath(m_wizards);
    }
    void TearDown() override
    {
        unsetenv("TARVIK_TEST_GUIDE_LOG");
        unsetenv("TARVIK_TEST_GUIDE_MODE");
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }

    void SetMask(unsigned mask)
    {
        structModCharacter record{};
        record.SupportedGuide = mask;
        m_dc.SetModCharacter(record);
    }
    // Copies a built test wizard into the wizard folder, optionally under another
    // file name and with one text of its file replaced by another of the same length.
    void Install(const std::string& built, const std::string& as = "", const std::string& from = "",
                 const std::string& to = "")
    {
        std::string bytes = g_fReadWhole(std::string(TARVIK_WIZARD_TEST_DIR) + "/" + built + ".so");
        ASSERT_FALSE(bytes.empty());
        if (!from.empty()) {
            ASSERT_EQ(from.size(), to.size());
            std::size_t at = bytes.find(from);
            ASSERT_NE(at, std::string::npos);
            bytes.replace(at, from.size(), to);
        }
        std::string path = m_wizards + "/" + (as.empty() ? built : as) + ".so";
        std::ofstream(path, std::ios::binary) << bytes;
        fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
    }
    std::string Loads() { return g_fReadWhole(m_log); }
    std::vector<structFileProp> Entries(int progType)
    {
        std::vector<structFileProp> out;
        for (const structFileProp& e : m_pc.GetFileList())
            if (e.ProgType == progType) out.push_back(e);
        return out;
    }
    const structFileProp* ByCaption(const std::string& caption)
    {
        for (const structFileProp& e : m_pc.GetFileList())
            if (e.Caption == caption) return &e;
        return nullptr;
    }

    std::string m_root, m_wizards, m_log;
    CDCenter m_dc;
    CProjCenter m_pc;
    CFakeEditorHost m_host;
    CBuildZhiLing m_guide{m_host};
};
