#pragma once
// The program password dialog and the project password dialog: thin Qt views
// over CProgramCrypt and the password checks.

#include <string>

class QWidget;
class CMainFrame;
class CTarvikApp;

// Encrypts or decrypts the program at path (or every program); true after a pass succeeded.
bool g_fRunCryptSetDlg(QWidget* parent, CMainFrame* frame, CTarvikApp& app, const std::string& path, bool encrypt,
                       bool& allPrograms);
// Asks for a new project password; true on OK, password empty to remove it.
bool g_fRunProjectPasswordDlg(QWidget* parent, std::string& password);
