/*
 * Holds the message port binding and the prompter, loads the settings at construction, makes the
 * main window on demand and tears all this down at exit. MainWindow() gives the prompter its
 * parent window.
 */
#include "TarvikStartup.h"

#include "model/Crypter.h"
#include "model/ErrorCenter.h"
#include "model/SimpleDatas.h"
#include "model/StringTable.h"
#include "platform/qt/QtMessagePortBinding.h"
#include "platform/qt/QtPrompter.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

CTarvikStartup::CTarvikStartup()
    : m_binding(std::make_unique<platform::CQtMessagePortBinding>()),
      m_prompter(std::make_unique<platform::CQtPrompter>())
{
    platform::g_fSetPrompter(m_prompter.get());
    CResourceCenter::LoadFromReg();
}

CTarvikStartup::~CTarvikStartup()
{
    Shutdown();
}

QMainWindow* CTarvikStartup::MainWindow()
{
    if (!m_window) {
        m_window = std::make_unique<QMainWindow>();
        m_window->setObjectName("TarvikMainFrame");
        m_window->setWindowTitle("Tarvik");
        m_window->resize(1280, 800);
        auto* placeholder = new QLabel(m_window.get());
        placeholder->setAlignment(Qt::AlignCenter);
        m_window->setCentralWidget(placeholder);
        m_prompter->SetParent(m_window.get());
    }
    return m_window.get();
}

void CTarvikStartup::Shutdown()
{
    // The destructor calls this too, so a second run must do nothing.
    if (m_shutDown) return;
    m_shutDown = true;
    m_window.reset();
    // Saving comes before Destroy(), while the settings still exist.
    CResourceCenter::SaveToReg();
    CResourceCenter::Destroy();
    CErrorCenter::Destroy();
    CCrypter::Destroy();
    // The prompter dies with this object, so the global pointer must not outlive it.
    platform::g_fSetPrompter(nullptr);
}
