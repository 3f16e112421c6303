#pragma once
// Base of the tests that run compile jobs: the shipped model's readers, a
// temporary project folder, the calling thread as the UI thread, and an empty
// message centre before and after each test (jobs are waited for at the end).

#include "UploadJob.h"
#include "ModelEnv.h"
#include "TestTempDir.h"

#include "compiler/ExecThread.h"
#include "model/ErrorCenter.h"
#include "model/FileProp.h"
#include "model/ILData.h"
#include "platform/MessagePort.h"

#include <gtest/gtest.h>
#include <thread>

class CJobTestBase : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(env.Load(ShippedModel()));
        CErrorCenter::ClearAllMessage();
        platform::CMessagePort::Instance().SetUIThread(std::this_thread::get_id());
    }
    void TearDown() override
    {
        CExecThread::WaitIdle();
        CErrorCenter::ClearAllMessage();
    }

    // An IL unit saved in the project folder, as the project lists it.
    structFileProp ILFile(const std::string& text, int kind = k_nProgMain, int number = 0,
                          const std::string& caption = "MAIN")
    {
        CILData unit;
        unit.SetText(text);
        const std::string path = dir.File(caption + ".il");
        EXPECT_TRUE(unit.SaveFile(path));
        return FileEntry(k_nFileIL, kind, number, caption, path);
    }

    CModelEnv env;
    CTestTempDir dir;
};
