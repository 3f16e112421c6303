#pragma once
// The fixture of the sheet's widget tests: the pages of this library
// registered, a data centre of the model that SetUp gives it, installed as the application's through a fake host (whose
// prompter records the messages), and the record as the project holds it.

#include "docview/tests/FakeEditorHost.h"
#include "model/DCenter.h"
#include "model/ModCharacter.h"
#include "sysblock/SysBlockOwnPages.h"
#include "sysblock/SysBlockRecords.h"

#include <gtest/gtest.h>

class CSheetViewFixture : public ::testing::Test {
protected:
    CSheetViewFixture() { g_fRegisterSysBlockOwnPages(); }
    void UseModel(const structModCharacter& features)
    {
        centre.SetModCharacter(features);
        host.pDataCenter = &centre;
    }
    structSysBlockInfo Stored()
    {
        structSysBlockInfo info;
        g_fLoadSysBlockInfo(*centre.GetSysBlockInfoPtr(), info);
        return info;
    }
    CDCenter centre;
    CFakeEditorHost host;
    CFakeEditorHost::CInstalled installed{host};
};
