/*
 * Sets up Qt, the message port binding and the prompter, then runs the application object inside a
 * scope that ends before the prompter is withdrawn.
 */
#include "EditorRegistration.h"
#include "MainFrame.h"
#include "MainFrameHost.h"
#include "TarvikApp.h"

#include "platform/qt/QtMessagePortBinding.h"
#include "platform/qt/QtPrompter.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setOrganizationName("Halvex");
    QApplication::setApplicationName("Tarvik");

    platform::CQtMessagePortBinding binding;
    platform::CQtPrompter prompter;
    platform::g_fSetPrompter(&prompter);

    std::vector<std::string> arguments;
    const QStringList args = QApplication::arguments();
    for (qsizetype i = 1; i < args.size(); ++i) arguments.push_back(args[i].toStdString());

    structStartupOptions options;
    options.arguments = std::move(arguments);
    options.fnAttachEditors = g_fAttachEditors;

    // Stays 1 when InitInstance fails, since the event loop is then never entered.
    int rc = 1;
    {
        CTarvikApp app;
        CMainFrameHost host;
        if (app.InitInstance(host, options)) {
            prompter.SetParent(host.Frame());
            rc = QApplication::exec();
        }
        // Runs after a failed start too, while the host still exists.
        app.ExitInstance();
    }
    platform::g_fSetPrompter(nullptr);
    return rc;
}
