#include "UpLoadDlg.h"

#include "PasswordCheck.h"

bool CUpLoadDlg::OnUpload() { return CPasswordCheck(PASSWORD_UPLOAD, m_runner).CheckDialog(); }
