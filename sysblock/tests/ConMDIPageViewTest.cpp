// The inverter page's widget offscreen: the grid shows the project's
// inverters, a refused OK puts the current cell on the refused station, and
// the row commands keep the 60-row limit.

#include "docview/tests/FakeEditorHost.h"
#include "model/DCenter.h"
#include "model/ModCharacter.h"
#include "sysblock/ConMDIPageView.h"
#include "sysblock/SBSet.h"
#include "sysblock/SysBlockOwnPages.h"
#include "sysblock/SysBlockPages.h"
#include "tables/gridview/GridTableWidget.h"
#include "platform/tests/ShownPrompts.h"

#include <QAbstractItemModel>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <algorithm>

TEST(ConMDIPageView, ShowsTheTableAndFocusesARefusedCell)
{
    g_fRegisterSysBlockOwnPages();
    CDCenter centre;
    structModCharacter f{};
    f.MDIConfigSupport = 1;
    centre.SetModCharacter(f);
    centre.GetLinkedData()->Devices().push_back({"", "VQ3200", 1, 4});
    CFakeEditorHost host;
    host.pDataCenter = &centre;
    CFakeEditorHost::CInstalled installed{host};

    // The project tree's item of the page.
    const std::vector<unsigned> items = g_fSystemBlockPages(f, "");
    const auto item = std::find(items.begin(), items.end(), k_nIdsPageInverters) - items.begin();
    CSBSet sheet(centre, static_cast<int>(item), true);
    auto* view = dynamic_cast<CconMDIPageView*>(sheet.View(sheet.Tabs()->currentIndex()));
    ASSERT_TRUE(view);
    QAbstractItemModel* model = view->GridWidget()->model();
    ASSERT_EQ(model->rowCount(), 1);
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("站号"));
    EXPECT_EQ(model->data(model->index(0, 1)).toString(), QStringLiteral("VQ3200"));

    view->RunRowCommand(2);
    ASSERT_EQ(model->rowCount(), 2);
    ASSERT_TRUE(model->setData(model->index(1, 0), QStringLiteral("4.2")));
    ASSERT_TRUE(model->setData(model->index(1, 1), QStringLiteral("ZJQ")));
    ASSERT_TRUE(model->setData(model->index(1, 2), QStringLiteral("COM1")));
    EXPECT_FALSE(sheet.OnOK());
    ASSERT_EQ(host.prompter.Prompts().size(), 1u);
    EXPECT_EQ(g_fPromptAt(host.prompter, 0).text, "第1行的模块地址与第2行重复，请重新设置");
    EXPECT_EQ(view->GridWidget()->currentIndex().row(), 1);
    EXPECT_EQ(view->GridWidget()->currentIndex().column(), 0);
    EXPECT_EQ(centre.GetLinkedData()->Devices().size(), 1u);

    while (model->rowCount() < 60)
        view->RunRowCommand(0);
    view->RunRowCommand(2);
    EXPECT_EQ(model->rowCount(), 60);
    EXPECT_EQ(g_fLastPrompt(host.prompter).text, "已达到最大允许行数，不能再添加行");
}
