#include "MainFrameHost.h"

#include "MainFrame.h"
#include "ProjPropertyDlg.h"
#include "ProjProperty.h"
#include "SplashWnd.h"
#include "ToolbarIcons.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QScreen>

CMainFrameHost::CMainFrameHost() = default;
CMainFrameHost::~CMainFrameHost() { DestroyFrame(); }

void CMainFrameHost::EnableSplashScreen(bool enable) { CSplashWnd::EnableSplashScreen(enable); }

bool CMainFrameHost::CreateFrame()
{
    m_pFrame = std::make_unique<CMainFrame>();
    if (!m_pFrame->Create()) {
        m_pFrame.reset();
        return false;
    }
    // The project commands show their dialogs over this frame.
    if (CTarvikApp* app = CTarvikApp::Instance()) {
        CMainFrame* frame = m_pFrame.get();
        app->SetProjPropertyRunner([frame](CProjProperty& logic) {
            CProjPropertyDlg dialog(logic, frame);
            return dialog.exec() == QDialog::Accepted;
        });
    }
    return true;
}

IDocumentHost* CMainFrameHost::DocumentHost() { return m_pFrame.get(); }

void CMainFrameHost::LoadMenuBar()
{
    if (m_pFrame) m_pFrame->LoadMenuBar();
}

void CMainFrameHost::SetHelpFilePath(const std::string& path)
{
    if (m_pFrame) m_pFrame->SetHelpFilePath(path);
}

void CMainFrameHost::ShowFrame()
{
    if (!m_pFrame) return;
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect area = screen->availableGeometry();
        QRect frame = m_pFrame->frameGeometry();
        m_pFrame->move(area.center() - frame.center() + m_pFrame->pos());
    }
    m_pFrame->show();
    m_pFrame->setAcceptDrops(true);
    m_pFrame->UpdateCommandUI();
}

void CMainFrameHost::DestroyFrame() { m_pFrame.reset(); }

std::string CMainFrameHost::IconPng()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    CToolbarIcons::ProgramPixmap(48).save(&buffer, "PNG");
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}
