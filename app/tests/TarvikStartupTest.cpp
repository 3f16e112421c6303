#include "app/TarvikStartup.h"
#include "model/SimpleDatas.h"
#include "platform/Registry.h"

#include <QApplication>
#include <QMainWindow>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

TEST(TarvikStartup, WindowOpensClosesAndSettingsSurviveARestart)
{
    // A private configuration folder for this run.
    std::string base = (std::filesystem::temp_directory_path() / "tarvik-app-XXXXXX").string();
    ASSERT_NE(mkdtemp(base.data()), nullptr);
    setenv("XDG_CONFIG_HOME", base.c_str(), 1);
    const std::string registryFile = platform::CRegistry::DefaultFilePath();
    ASSERT_EQ(registryFile.rfind(base, 0), 0u);

    {
        CTarvikStartup startup;
        QMainWindow* window = startup.MainWindow();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        EXPECT_EQ(window->windowTitle(), "Tarvik");
        CResourceCenter::m_pSimpleDatas->Set("nZoomScale", 150L);
        window->close();
        QApplication::processEvents();
        EXPECT_FALSE(window->isVisible());
    }

    platform::CRegistry next(registryFile);
    CSimpleDatas store;
    store.LoadFromRegistry(next, CResourceCenter::k_strRegistryKey);
    long zoom = 0;
    ASSERT_TRUE(store.Get("nZoomScale", zoom));
    EXPECT_EQ(zoom, 150L);
    std::filesystem::remove_all(base);
}
