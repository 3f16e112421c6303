// The ladder's element dialogs as a user first meets them: in a new project,
// and in the project opened again, before any line was typed, the contact
// and coil dialogs list the model's element names and the box dialog the
// model's instruction groups.

#include "GuiTestSupport.h"

#include "docview/ChildFrame.h"
#include "docview/CommandIds.h"
#include "editors/ladder/LadderCommandIds.h"
#include "editors/ladder/LadderView.h"

#include <QComboBox>
#include <QTimer>

namespace {

// The items of the combo box of that name in the modal dialog the command
// opens; the dialog is then closed.
QStringList ComboItemsOfCommand(CMainFrame& frame, int command, const char* combo)
{
    QStringList items;
    bool opened = false;
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        opened = true;
        if (auto* box = modal->findChild<QComboBox*>(QString::fromLatin1(combo)))
            for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
        modal->close();
    });
    frame.UpdateCommandUI();
    EXPECT_TRUE(frame.ExecuteCommand(command)) << command;
    EXPECT_TRUE(opened) << "no dialog for command " << command;
    return items;
}

void ExpectTheModelsNamesAndGroups(CMainFrame& frame)
{
    ASSERT_NE(frame.ActiveChild(), nullptr);
    ASSERT_NE(qobject_cast<CLadderView*>(frame.ActiveChild()->EditorView()), nullptr);
    const QStringList contacts = ComboItemsOfCommand(frame, ldcmd::ID_CONTACT_NO, "list1045");
    EXPECT_TRUE(contacts.contains(QStringLiteral("X"))) << contacts.join(' ').toStdString();
    const QStringList coils = ComboItemsOfCommand(frame, ldcmd::ID_COIL, "list1045");
    EXPECT_TRUE(coils.contains(QStringLiteral("Y"))) << coils.join(' ').toStdString();
    EXPECT_FALSE(ComboItemsOfCommand(frame, ldcmd::ID_BOX, "list1045").isEmpty());
}

} // namespace

TEST(LadderDialogsFrame, ANewAndAReopenedProjectOfferTheModelsElementsAtOnce)
{
    CTestTempDir work;
    auto started = g_fStartWithNewProject(work.Path(), true);
    ASSERT_NE(started, nullptr);
    CMainFrame& frame = *started->Frame();
    {
        SCOPED_TRACE("new project");
        ExpectTheModelsNamesAndGroups(frame);
    }
    const std::string project = started->App().GetProjectFilePath();
    frame.UpdateCommandUI();
    ASSERT_TRUE(frame.ExecuteCommand(cmd::ID_FILE_CLOSE_PROJECT));
    ASSERT_FALSE(started->App().IsProjectOpen());
    started->Prompter().PushText(project);
    frame.UpdateCommandUI();
    ASSERT_TRUE(frame.ExecuteCommand(cmd::ID_FILE_OPEN_PROJECT));
    ASSERT_TRUE(started->App().IsProjectOpen());
    QApplication::processEvents();
    {
        SCOPED_TRACE("opened again");
        ExpectTheModelsNamesAndGroups(frame);
    }
}
