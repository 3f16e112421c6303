/*
 * Sets the three passwords and their flags, clears them with one call, and checks that the texts
 * are empty and the flags add up to 0.
 */
#include "online/KeptPasswords.h"

#include <gtest/gtest.h>

TEST(KeptPasswordsTest, ClearingEmptiesEveryKindAndItsFlag)
{
    g_strDownloadPassword = "12345678";
    g_bDownloadPasswordOK = 1;
    g_strUploadPassword = "up";
    g_bUploadPasswordOK = 1;
    g_strMonitorPassword = "mon";
    g_bMonitorPasswordOK = 1;
    g_fClearKeptPasswords();
    EXPECT_TRUE(g_strDownloadPassword.empty() && g_strUploadPassword.empty() && g_strMonitorPassword.empty());
    EXPECT_EQ(0, g_bDownloadPasswordOK + g_bUploadPasswordOK + g_bMonitorPasswordOK);
}
