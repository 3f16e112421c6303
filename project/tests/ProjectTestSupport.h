/*
 * Gives each test that uses the fixture its own temporary project and configuration directories,
 * and swaps two process-wide settings while it runs: the prompter and the TARVIK_CONFIG_DIR
 * variable. SetUp installs both and copies a model library into the configuration directory;
 * TearDown resets them and releases the lexers. MakeNewProject loads the lexer pair on its first
 * call, keeps it in the fixture and takes a centre through project creation.
 */
#pragma once
// What the project tests share: a scripted prompter, a project folder and a
// configuration folder of their own (with copies of real model libraries),
// and a fixed clock.

#include "project/ProjCenter.h"

#include "defs/LexerCreater.h"
#include "platform/AtomicFile.h"
#include "platform/Prompter.h"

#include "TestTempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

class CProjectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(m_project.Path().empty());
        ASSERT_FALSE(m_config.Path().empty());
        platform::g_fSetPrompter(&m_prompter);
        // The old value is copied into a string because setenv may invalidate the pointer from
        // getenv. The separate flag keeps "set but empty" apart from "not set".
        const char* old = std::getenv("TARVIK_CONFIG_DIR");
        m_hadConfig = old != nullptr;
        if (old)
            m_oldConfig = old;
        ::setenv("TARVIK_CONFIG_DIR", m_config.Path().c_str(), 1);
        AddModelLibrary("QX310KA", "QX310KA.so");
    }
    void TearDown() override
    {
        platform::g_fSetPrompter(nullptr);
        if (m_hadConfig)
            ::setenv("TARVIK_CONFIG_DIR", m_oldConfig.c_str(), 1);
        else
            ::unsetenv("TARVIK_CONFIG_DIR");
        // Both pointers stay null in a test that never calls MakeNewProject.
        if (m_hardware)
            m_hardware->ReleaseLexer();
        if (m_instructions)
            m_instructions->ReleaseLexer();
    }

    // A copy of a built model library in the test's configuration folder.
    std::string AddModelLibrary(const std::string& model, const std::string& name)
    {
        std::string to = m_config.File(name);
        // TARVIK_CONFIG_DIR is a compile-time macro here, not the environment variable of the same
        // name, so redirecting the variable does not change where the copy comes from.
        std::filesystem::copy_file(std::string(TARVIK_CONFIG_DIR) + "/" + model + ".so", to,
                                   std::filesystem::copy_options::overwrite_existing);
        return to;
    }

    std::string ProjectFile(const std::string& name = "Demo.tvp") const { return m_project.File(name); }

    // A centre as the new-project command makes it: model, paths, default files.
    void MakeNewProject(CProjCenter& centre, const std::string& model = "QX310KA", int editor = 0,
                        bool withSubprograms = true, const std::string& description = "")
    {
        ILexerCreater creater;
        std::string library = m_config.File("QX310KA.so");
        // One lexer pair serves every centre of a test. A failed ASSERT leaves only this helper,
        // so the calling test carries on unless it checks for fatal failures.
        if (!m_hardware) {
            ASSERT_EQ(1, creater.CreateVKRLexer(library, m_hardware, m_instructions)) << creater.LastError();
        }
        centre.SetHardwareLexer(m_hardware);
        centre.SetTimeSource([] { return std::string("2024-05-06 07:08:09"); });
        centre.SetProjectInfo(model, description, library, editor);
        centre.SetProjectFilePath(ProjectFile());
        ASSERT_TRUE(centre.CreateProjectFolders());
        ASSERT_TRUE(centre.CreateDefaultFiles(withSubprograms));
    }

    std::string ReadBytes(const std::string& path)
    {
        std::string bytes;
        // EXPECT, since ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(platform::g_fReadWholeFile(path, bytes)) << path;
        return bytes;
    }

    CTestTempDir m_project;
    CTestTempDir m_config;
    platform::CScriptedPrompter m_prompter;
    IHWLexer* m_hardware = nullptr;
    IInstLexer* m_instructions = nullptr;

private:
    bool m_hadConfig = false;
    std::string m_oldConfig;
};
