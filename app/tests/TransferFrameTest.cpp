// The program comparison, the PLC's download password and the operation-box
// download through the IDE's commands against the real simulator Sim: an IL
// project downloaded, compared, changed and compared again; a download
// password set with the set-password command and asked for by the next
// download, once; the kept passwords cleared; the operation-box download.

#include "SimFrameSupport.h"

#include "docview/CommandIds.h"
#include "app/FrameTransfer.h"
#include "model/ILData.h"
#include "online/DownLoadBoxDlg.h"
#include "online/DownLoadSetDlg.h"
#include "online/KeptPasswords.h"
#include "online/ProgressDlg.h"
#include "online/SetPassWordDlg.h"
#include "platform/qt/QtMessagePortBinding.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <optional>

namespace {

using platform::EnumPromptAnswer;

class TransferFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_fClearKeptPasswords();
        g_fInstallOnlyModelLibrary("QX310KA");
        started = std::make_unique<CStartedApp>();
        ASSERT_TRUE(started->Started());
        frame = started->Frame();
        ASSERT_NE(frame->Transfer(), nullptr);
        platform::g_fSetPrompter(&prompter);

        started->App().SetProjPropertyRunner([this](CProjProperty& dialog) {
            dialog.OnInitDialog();
            dialog.OnFolderChosen(work.Path());
            dialog.OnChangeName("Mill");
            dialog.m_nDefaultEditor = 1;
            return dialog.OnOK();
        });
        frame->UpdateCommandUI();
        ASSERT_TRUE(frame->ExecuteCommand(cmd::ID_FILE_NEW_PROJECT));
        for (const structFileProp& e : *started->App().GetFileList())
            if (e.FileType == k_nFileIL && e.ProgType == k_nProgMain) mainProgram = e.FileName;
        ASSERT_FALSE(mainProgram.empty());
        writeProgram("LD SM0\nOUT Y0\n");

        registry = std::make_unique<platform::CRegistry>(work.File("registry.txt"));
        ASSERT_TRUE(g_fConnectFrameToSim(*frame, *registry, "QX310KA", work.File("sim"), sim));

        // The options dialog: its Download button as offered.
        frame->Transfer()->m_fnRunDownLoadSet = [this](CDownLoadSet& logic) {
            ++optionsShown;
            CDownLoadSetDlg dialog(logic, frame);
            dialog.DownloadButton()->click();
            return dialog.result() == QDialog::Accepted ? 1 : 2;
        };
        frame->Transfer()->m_fnRunProgress = [this](CTransferProgress& progress) {
            CProgressDlg dialog(progress, frame);
            return dialog.exec();
        };
        // The password entry: counted, answering with the password in `entered`.
        g_fSetPasswordEntryRunner([this](const std::string& operation, std::string& text) {
            ++passwordAsked;
            EXPECT_EQ(operation, "下载");
            text = entered;
            return true;
        });
    }
    void TearDown() override
    {
        CComm::Destroy();
        platform::CMessagePort::Instance().ProcessPending();
        g_fSetPasswordEntryRunner({});
        g_fClearKeptPasswords();
        platform::g_fSetPrompter(nullptr);
        started.reset();
    }

    void writeProgram(const std::string& text)
    {
        CILData program;
        program.SetText(text);
        ASSERT_TRUE(program.SaveFile(mainProgram));
    }
    // The download command; recompile: the answer to the recompile question
    // (asked only when an image exists).
    void download(std::optional<EnumPromptAnswer> recompile)
    {
        if (recompile) prompter.Push(*recompile);
        frame->UpdateCommandUI();
        ASSERT_TRUE(frame->ExecuteCommand(32882));
        g_fWaitWhilePending(*frame);
    }
    void run(int command)
    {
        frame->UpdateCommandUI();
        ASSERT_TRUE(frame->ExecuteCommand(command));
        g_fWaitWhilePending(*frame);
    }
    void clearCommPage()
    {
        CErrorCenter::ClearMessage(ERROR_PAGE_COMM);
        platform::CMessagePort::Instance().ProcessPending();
        QApplication::processEvents();
    }
    size_t countMessages(const std::string& text) const
    {
        const auto texts = prompter.MessageTexts();
        return static_cast<size_t>(std::count(texts.begin(), texts.end(), text));
    }

    platform::CQtMessagePortBinding binding;
    CTestTempDir work;
    std::unique_ptr<CStartedApp> started;
    CMainFrame* frame = nullptr;
    platform::CScriptedPrompter prompter;
    std::unique_ptr<platform::CRegistry> registry;
    structSimProcess sim;
    std::string mainProgram;
    int optionsShown = 0;
    int passwordAsked = 0;
    std::string entered;
};

TEST_F(TransferFrameTest, TheComparisonFindsTheDownloadedProgramThenTheChangedOne)
{
    download(std::nullopt); // no image yet: built first
    ASSERT_EQ(optionsShown, 1);
    ASSERT_TRUE(g_fAnyLineHas(g_fCommLines(*frame), "W2001", "下载")) << ::testing::PrintToString(g_fCommLines(*frame))
                                                                     << ::testing::PrintToString(prompter.MessageTexts());

    run(32883);
    EXPECT_TRUE(g_fAnyLineHas(g_fCommLines(*frame), "W2001", "比较Ucode文件"))
        << ::testing::PrintToString(g_fCommLines(*frame)) << ::testing::PrintToString(prompter.MessageTexts());
    EXPECT_EQ(countMessages("本地文件和控制器中文件不相同"), 0u);

    // A changed program: the comparison builds the project again and finds the difference.
    clearCommPage();
    writeProgram("LD SM0\nOUT Y1\n");
    run(32883);
    EXPECT_EQ(countMessages("本地文件和控制器中文件不相同"), 1u) << ::testing::PrintToString(prompter.MessageTexts());
    EXPECT_FALSE(g_fAnyLineHas(g_fCommLines(*frame), "W2001", "比较Ucode文件"))
        << ::testing::PrintToString(g_fCommLines(*frame));
}

TEST_F(TransferFrameTest, ADownloadPasswordIsAskedForOnceAndAgainAfterClearingTheKeptOnes)
{
    download(std::nullopt);
    ASSERT_TRUE(g_fAnyLineHas(g_fCommLines(*frame), "W2001", "下载"));
    EXPECT_EQ(passwordAsked, 0); // the PLC is not protected yet

    // The set-password command with its dialog filled in and confirmed.
    frame->Transfer()->m_fnRunSetPassWord = [this](EnumPasswordKind kind) {
        EXPECT_EQ(kind, PASSWORD_DOWNLOAD);
        CSetPassWordDlg dialog(kind, frame);
        dialog.NewEdit()->setText("mill 42");
        dialog.ConfirmEdit()->setText("mill 42");
        dialog.OnOK();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    };
    clearCommPage();
    run(33100);
    EXPECT_TRUE(g_fAnyLineHas(g_fCommLines(*frame), "W2001", "设置下载密码"))
        << ::testing::PrintToString(g_fCommLines(*frame)) << ::testing::PrintToString(prompter.MessageTexts());

    // The next download asks once; a wrong entry is refused first.
    entered = "mill 42";
    clearCommPage();
    download(EnumPromptAnswer::No);
    EXPECT_EQ(passwordAsked, 1);
    EXPECT_TRUE(g_fAnyLineHas(g_fCommLines(*frame), "W2001", "下载")) << ::testing::PrintToString(g_fCommLines(*frame))
                                                                     << ::testing::PrintToString(prompter.MessageTexts());
    // A later download in the same run asks nothing.
    download(EnumPromptAnswer::No);
    EXPECT_EQ(passwordAsked, 1);
    EXPECT_EQ(optionsShown, 3);

    // "Clear local passwords", Yes: the next download asks again.
    prompter.Push(EnumPromptAnswer::Yes);
    run(33051);
    EXPECT_EQ(countMessages("您确认要清空本机密码吗？"), 1u);
    clearCommPage();
    download(EnumPromptAnswer::No);
    EXPECT_EQ(passwordAsked, 2);
    EXPECT_TRUE(g_fAnyLineHas(g_fCommLines(*frame), "W2001", "下载"));

    // A wrong password: the mismatch text, the dialog stays open, nothing is sent.
    g_fClearKeptPasswords();
    entered = "wrong";
    int clicks = 0;
    frame->Transfer()->m_fnRunDownLoadSet = [this, &clicks](CDownLoadSet& logic) {
        CDownLoadSetDlg dialog(logic, frame);
        dialog.DownloadButton()->click();
        ++clicks;
        return dialog.result() == QDialog::Accepted ? 1 : 2;
    };
    clearCommPage();
    download(EnumPromptAnswer::No);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(countMessages("本机下载密码和下位机下载密码校验不一致，请重新输入"), 1u)
        << ::testing::PrintToString(prompter.MessageTexts());
    EXPECT_FALSE(g_fAnyLineHas(g_fCommLines(*frame), "W2001", "下载"));
}

TEST_F(TransferFrameTest, TheOperationBoxDownloadSendsTheImageWithoutTheModelCheck)
{
    // The image first, through the PLC download.
    download(std::nullopt);
    ASSERT_TRUE(g_fAnyLineHas(g_fCommLines(*frame), "W2001", "下载"));
    clearCommPage();

    // The box's clearing buttons stand in the opposite order, yet the choice
    // is remembered by its meaning: the PLC dialog's "否" (keep the values)
    // opens the box with its own "否".
    int boxShown = 0;
    frame->Transfer()->m_fnRunDownLoadBox = [this, &boxShown](CDownLoadBox& logic) {
        ++boxShown;
        CDownLoadBoxDlg dialog(logic, frame);
        EXPECT_TRUE(dialog.ProgramBox()->isChecked());
        EXPECT_TRUE(dialog.ClearNoButton()->isChecked());
        EXPECT_FALSE(dialog.ClearYesButton()->isChecked());
        dialog.DownloadButton()->click();
        return dialog.result() == QDialog::Accepted ? 1 : 2;
    };
    prompter.Push(EnumPromptAnswer::No); // no recompile
    run(33130);
    EXPECT_EQ(boxShown, 1);
    EXPECT_TRUE(g_fAnyLineHas(g_fCommLines(*frame), "W2001", "下载")) << ::testing::PrintToString(g_fCommLines(*frame))
                                                                     << ::testing::PrintToString(prompter.MessageTexts());
    // Then the box is told the project's model (the simulator takes it).
    EXPECT_TRUE(g_fAnyLineHas(g_fCommLines(*frame), "W2001", "设置操作盒型号"))
        << ::testing::PrintToString(g_fCommLines(*frame));
    EXPECT_EQ(countMessages("设置操作盒型号失败!"), 0u);
    EXPECT_FALSE(frame->HasPendingAction());
}

} // namespace
