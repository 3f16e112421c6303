/*
 * SetUp gives each test its own folder, installs the prompter and starts the application with the
 * list host as both frame and document owner. From then on, what the application asks of its frame
 * ends up in plain fields that tests preset or read. NewProject stores a name and an editor, and
 * the dialog runner from SetUp types them into the real dialog. TearDown stops the application
 * first and only then undoes the process-wide settings it was using.
 */
#pragma once
// A started application without widgets for the project-command tests: a
// frame host whose document windows are a plain list, a private registry,
// a configuration folder with a real model library, and a scripted prompter.

#include "app/DocumentHost.h"
#include "app/LanguageList.h"
#include "docview/MDIDocBase.h"
#include "docview/PlaceholderDoc.h"
#include "app/ProjProperty.h"
#include "app/TarvikApp.h"

#include "model/StringTable.h"
#include "platform/Prompter.h"
#include "platform/Registry.h"
#include "platform/tests/TestTempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

class CListDocumentHost : public IMainFrameHost, public IDocumentHost {
public:
    std::vector<std::unique_ptr<CMDIDocBase>> documents;
    // Borrowed from documents or null. Whatever removes windows has to reset it, or it would point
    // at a destroyed one.
    CMDIDocBase* active = nullptr;
    int refreshes = 0;
    int clears = 0;
    int forcedInstructionTrees = 0;
    bool monitoring = false;
    int pending = 0;

    // IMainFrameHost
    void EnableSplashScreen(bool) override {}
    bool CreateFrame() override { return true; }
    void LoadMenuBar() override {}
    void SetHelpFilePath(const std::string&) override {}
    void ShowFrame() override {}
    void DestroyFrame() override {}
    IDocumentHost* DocumentHost() override { return this; }

    // IDocumentHost
    CMDIDocBase* FindFileWindow(int fileId) override
    {
        for (auto& d : documents)
            if (d->GetFileID() == fileId) return d.get();
        return nullptr;
    }
    void ActivateDocument(CMDIDocBase* document) override { active = document; }
    CMDIDocBase* OpenDocumentFile(structDocTemplate& docTemplate, const std::string& path) override
    {
        std::unique_ptr<CMDIDocBase> document = g_fCreatePlaceholderDocument(docTemplate.nFileType);
        // A failed open returns before the list and the active window are touched, and the new
        // document is destroyed here.
        if (!document->OnOpenDocument(path)) return nullptr;
        // Taken before the move below empties the unique_ptr; the document itself does not move,
        // so the pointer stays valid.
        active = document.get();
        documents.push_back(std::move(document));
        return active;
    }
    CMDIDocBase* ActiveDocument() override { return active; }
    int GetActiveViewType() override
    {
        // The cast gives null both for no active window and for a document of another class, and
        // either way the answer is 9.
        auto* doc = dynamic_cast<CPlaceholderDoc*>(active);
        return doc ? g_fViewTypeOfFileType(doc->FileType()) : 9;
    }
    IEditorLocation* ActiveLocationTarget() override { return dynamic_cast<CPlaceholderDoc*>(active); }
    void CloseAllDocumentsWaiting() override
    {
        documents.clear();
        active = nullptr;
    }
    bool SaveAllDocuments() override
    {
        bool all = true;
        // A failed save does not end the loop: the remaining documents are still saved and only
        // the result turns false.
        for (auto& d : documents)
            if (d->IsModified() && !d->DoFileSave()) all = false;
        if (fnAfterSavingDocuments) fnAfterSavingDocuments();
        return all;
    }
    // Runs once the documents are saved (a test that stops the save there).
    std::function<void()> fnAfterSavingDocuments;
    bool RebaseDocumentPaths() override
    {
        for (auto& d : documents) CTarvikApp::Instance()->RebaseDocumentPath(d.get());
        return true;
    }
    void CloseFileWindow(int fileId) override
    {
        documents.erase(std::remove_if(documents.begin(), documents.end(),
                                       [&](auto& d) { return d->GetFileID() == fileId; }),
                        documents.end());
        // The last remaining window becomes active even if the closed one was not: with 1, 2 and 3
        // open and 1 active, closing 2 activates 3.
        active = documents.empty() ? nullptr : documents.back().get();
    }
    bool AnyDocumentModified() override
    {
        return std::any_of(documents.begin(), documents.end(), [](auto& d) { return d->IsModified(); });
    }
    std::vector<CMDIDocBase*> OpenDocuments() override
    {
        std::vector<CMDIDocBase*> open;
        for (auto& document : documents) open.push_back(document.get());
        return open;
    }
    void RefreshWorkspaceBars() override { ++refreshes; }
    void ClearWorkspaceBars() override { ++clears; }
    void UpdateInstructionTree(bool force) override { forcedInstructionTrees += force ? 1 : 0; }
    // The project file each title update saw ("" without a project).
    void UpdateFrameTitle() override
    {
        CTarvikApp* app = CTarvikApp::Instance();
        titledPaths.push_back(app && app->IsProjectOpen() ? app->GetProjectFilePath() : std::string());
    }
    std::vector<std::string> titledPaths;
    bool HasPendingAction() const override { return pending != 0; }
    int IsMonitoring() const override { return monitoring ? 1 : 0; }
    bool IsOnlineModify() const override { return false; }
    // Stays -1 until a page is asked for, since 0 is a real page.
    int shownSystemBlockPage = -1;
    void ShowSystemBlock(int page) override { shownSystemBlockPage = page; }
};

class CProjectCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::g_fSetPrompter(&m_prompter);
        // The value is copied at once, because the setenv below may invalidate the pointer getenv
        // returned.
        const char* old = std::getenv("TARVIK_CONFIG_DIR");
        if (old) m_oldConfig = old;
        m_hadConfig = old != nullptr;
        ::setenv("TARVIK_CONFIG_DIR", m_dir.File("Config").c_str(), 1);
        std::filesystem::create_directories(m_dir.File("Config"));
        // Unquoted, TARVIK_CONFIG_DIR is a macro holding the source folder; the quoted name above
        // is the environment variable. The target folder must exist before the copy.
        std::filesystem::copy_file(std::string(TARVIK_CONFIG_DIR) + "/QX310KA.so", m_dir.File("Config/QX310KA.so"));
        std::filesystem::create_directories(m_dir.File("Work"));
        structStartupOptions options;
        options.strProgramPath = m_dir.File("bin/Tarvik");
        options.nStartPauseMs = 0;
        options.pRegistry = &m_registry;
        options.nSystemLangID = 2052;
        options.strDataHome = m_dir.File("share");
        // A failure here skips the test body, but TearDown still runs.
        ASSERT_TRUE(m_app.InitInstance(m_host, options));
        // The new-project dialog as a user fills it: base folder and name.
        m_app.SetProjPropertyRunner([this](CProjProperty& dialog) {
            // The runner reads the fixture's members when the dialog opens, so a test can change
            // m_base or m_name after SetUp.
            dialog.OnInitDialog();
            dialog.OnFolderChosen(m_base.empty() ? m_dir.File("Work") : m_base);
            dialog.OnChangeName(m_name);
            // A negative value keeps the editor that OnInitDialog chose.
            if (m_editor >= 0) dialog.m_nDefaultEditor = m_editor;
            return dialog.OnOK();
        });
    }
    void TearDown() override
    {
        // Comes first so that the application can still reach its prompter and string table while
        // it closes.
        m_app.ExitInstance();
        platform::g_fSetPrompter(nullptr);
        g_fFreeLanguageList();
        g_fUseBuiltInStringTable();
        if (m_hadConfig)
            ::setenv("TARVIK_CONFIG_DIR", m_oldConfig.c_str(), 1);
        else
            ::unsetenv("TARVIK_CONFIG_DIR");
    }

    // A new project "Work/<name>/<name>.tvp"; its path.
    std::string NewProject(const std::string& name = "Pump", int editor = -1)
    {
        // Stored before the call below, because the dialog runner reads both during it.
        m_name = name;
        m_editor = editor;
        EXPECT_TRUE(m_app.NewProject(0, m_model, 0)) << testing::PrintToString(m_prompter.MessageTexts());
        return m_dir.File("Work/" + name + "/" + name + ".tvp");
    }

    bool Exists(const std::string& path) const { return std::filesystem::exists(path); }

    // Order matters: the registry's initialiser uses this folder, and the application, declared
    // after the registry, prompter and host, is destroyed before them.
    CTestTempDir m_dir;
    platform::CRegistry m_registry{m_dir.File("registry.txt")};
    platform::CScriptedPrompter m_prompter;
    CListDocumentHost m_host;
    CTarvikApp m_app;
    std::string m_base;
    std::string m_name = "Pump";
    std::string m_model;
    int m_editor = -1;

private:
    bool m_hadConfig = false;
    std::string m_oldConfig;
};
