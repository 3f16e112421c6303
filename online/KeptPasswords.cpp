/*
 * Holds the proven passwords as globals, each text paired with its flag. Clearing resets both
 * halves, so no flag outlives its text.
 */
#include "KeptPasswords.h"

std::string g_strDownloadPassword;
int g_bDownloadPasswordOK = 0;
std::string g_strUploadPassword;
int g_bUploadPasswordOK = 0;
std::string g_strMonitorPassword;
int g_bMonitorPasswordOK = 0;

void g_fClearKeptPasswords()
{
    for (std::string* text : {&g_strDownloadPassword, &g_strUploadPassword, &g_strMonitorPassword})
        text->clear();
    g_bDownloadPasswordOK = 0;
    g_bUploadPasswordOK = 0;
    g_bMonitorPasswordOK = 0;
}
