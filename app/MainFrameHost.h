#pragma once
// The Qt side of start-up: makes, shows and destroys the main frame for CTarvikApp.

#include "TarvikApp.h"

#include <memory>

class CMainFrame;

class CMainFrameHost : public IMainFrameHost {
public:
    CMainFrameHost();
    ~CMainFrameHost() override;

    void EnableSplashScreen(bool enable) override;
    bool CreateFrame() override;
    void LoadMenuBar() override;
    void SetHelpFilePath(const std::string& path) override;
    void ShowFrame() override;
    void DestroyFrame() override;
    std::string IconPng() override;
    IDocumentHost* DocumentHost() override;

    CMainFrame* Frame() const { return m_pFrame.get(); }

private:
    std::unique_ptr<CMainFrame> m_pFrame;
};
