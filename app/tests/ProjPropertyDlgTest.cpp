// The project properties dialog offscreen: how its fields are grouped by mode.

#include "GuiTestSupport.h"

#include "app/ProjProperty.h"
#include "app/ProjPropertyDlg.h"

#include <QGroupBox>
#include <QLineEdit>

TEST(ProjPropertyDlg, ANewProjectFromAForeignProgramGroupsTheFileAndTheProject)
{
    CStartedApp started;
    ASSERT_TRUE(started.Started());
    struct {
        int mode;
        std::vector<std::string> groups;
    } cases[] = {
        {CProjProperty::k_nModeForeign, {"导入文件信息", "生成工程信息"}},
        {CProjProperty::k_nModeNew, {}},
    };
    for (const auto& c : cases) {
        CProjProperty logic(c.mode, 0, "", "", "");
        CProjPropertyDlg dialog(logic);
        std::vector<std::string> titles;
        for (QGroupBox* group : dialog.findChildren<QGroupBox*>()) titles.push_back(group->title().toStdString());
        EXPECT_EQ(titles, c.groups) << c.mode;
        if (c.mode != CProjProperty::k_nModeForeign) continue;
        // The file field sits in the first group, the project's fields in the second.
        auto* file = dialog.findChild<QGroupBox*>("ImportFileGroup");
        auto* project = dialog.findChild<QGroupBox*>("NewProjectGroup");
        ASSERT_NE(file, nullptr);
        ASSERT_NE(project, nullptr);
        EXPECT_EQ(file->findChildren<QLineEdit*>().size(), 1);
        EXPECT_EQ(project->findChildren<QLineEdit*>().size(), 3); // name, folder, description
    }
}
