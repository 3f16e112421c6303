#include "TarvikStartup.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName("Halvex");
    QApplication::setApplicationName("Tarvik");
    QApplication::setApplicationDisplayName("Tarvik");

    CTarvikStartup startup;
    startup.MainWindow()->show();
    int rc = app.exec();
    startup.Shutdown();
    return rc;
}
