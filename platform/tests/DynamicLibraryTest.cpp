#include "platform/DynamicLibrary.h"
#include "platform/AtomicFile.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {
bool mappedInProcess(const std::string& path)
{
    std::string maps;
    g_fReadWholeFile("/proc/self/maps", maps);
    return maps.find(path) != std::string::npos;
}
} // namespace

TEST(DynamicLibrary, LoadsCallsAndUnloads)
{
    const std::string path = TEST_MODULE_PATH;
    {
        CDynamicLibrary lib;
        ASSERT_TRUE(lib.Open(path)) << lib.LastError();
        EXPECT_TRUE(mappedInProcess(path));
        auto answer = lib.Function<int (*)()>("TestAnswer");
        ASSERT_NE(answer, nullptr);
        EXPECT_EQ(answer(), 42);
        EXPECT_EQ(lib.Symbol("NoSuchExport"), nullptr);
        EXPECT_NE(lib.LastError().find("NoSuchExport"), std::string::npos);
        lib.Close();
        EXPECT_FALSE(mappedInProcess(path));
        ASSERT_TRUE(lib.Open(path));
    } // the destructor closes too
    EXPECT_FALSE(mappedInProcess(path));
}

TEST(DynamicLibrary, MissingOrBrokenLibraryGivesAReason)
{
    CDynamicLibrary lib;
    EXPECT_FALSE(lib.Open("/nonexistent/QX310KA.so"));
    EXPECT_NE(lib.LastError().find("QX310KA"), std::string::npos);
    EXPECT_FALSE(lib.Open(TARVIK_TEST_DATA_DIR "/not-a-library.so"));
    EXPECT_FALSE(lib.LastError().empty());
    EXPECT_EQ(lib.Symbol("TestAnswer"), nullptr);
}
