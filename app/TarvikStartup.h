#pragma once
// What the program does around its window's life: the services it binds at
// start and the settings it saves at exit.

#include <memory>

class QMainWindow;

namespace platform {
class CQtMessagePortBinding;
class CQtPrompter;
}

class CTarvikStartup {
public:
    CTarvikStartup();
    ~CTarvikStartup();
    CTarvikStartup(const CTarvikStartup&) = delete;
    CTarvikStartup& operator=(const CTarvikStartup&) = delete;

    // The main window; made on first call.
    QMainWindow* MainWindow();
    // Writes the settings store to the registry and frees the shared services.
    void Shutdown();

private:
    std::unique_ptr<platform::CQtMessagePortBinding> m_binding;
    std::unique_ptr<platform::CQtPrompter> m_prompter;
    std::unique_ptr<QMainWindow> m_window;
    bool m_shutDown = false;
};
