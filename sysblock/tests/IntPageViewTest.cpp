// The interrupt priorities page in the sheet offscreen: a choice in the grid
// reaches the project's block as the PLC's priority record on OK.

#include "defs/XHWLexer.h"
#include "docview/tests/FakeEditorHost.h"
#include "model/DCenter.h"
#include "model/ModCharacter.h"
#include "sysblock/IntPageView.h"
#include "sysblock/SBSet.h"
#include "sysblock/SysBlockOwnPages.h"
#include "sysblock/SysBlockPages.h"
#include "sysblock/SysBlockRecords.h"
#include "tables/gridview/GridTableWidget.h"

#include <QAbstractItemModel>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <algorithm>

TEST(IntPageView, AChoiceReachesThePriorityRecord)
{
    g_fRegisterSysBlockOwnPages();
    CXHWLexer* lexer = new CXHWLexer;
    ASSERT_EQ(lexer->CreateDocument(), 1);
    ASSERT_EQ(lexer->LoadXML("<HARDWAREDEF><IntTable>"
                             "<Int id=\"0\"><InUse>1</InUse><Priority>0</Priority><Description>X0</Description></Int>"
                             "<Int id=\"1\"><InUse>0</InUse><Priority>0</Priority><Description>-</Description></Int>"
                             "<Int id=\"2\"><InUse>1</InUse><Priority>1</Priority><Description>X2</Description></Int>"
                             "</IntTable></HARDWAREDEF>"),
              1);
    CDCenter centre;
    structModCharacter f{};
    f.IntPriSupport = 1;
    centre.SetModCharacter(f);
    centre.SetLexer(lexer, nullptr, nullptr);
    CFakeEditorHost host;
    host.pDataCenter = &centre;
    CFakeEditorHost::CInstalled installed{host};
    {
        // The project tree's item of the page.
        const std::vector<unsigned> items = g_fSystemBlockPages(f, "");
        const auto item = std::find(items.begin(), items.end(), k_nIdsPageIntPriority) - items.begin();
        CSBSet sheet(centre, static_cast<int>(item), true);
        auto* view = dynamic_cast<CintPageView*>(sheet.View(sheet.Tabs()->currentIndex()));
        ASSERT_TRUE(view);
        QAbstractItemModel* model = view->GridWidget()->model();
        ASSERT_EQ(model->rowCount(), 2);
        EXPECT_EQ(model->data(model->index(1, 1)).toString(), QStringLiteral("X2"));
        EXPECT_EQ(model->data(model->index(1, 2)).toString(), QStringLiteral("低"));
        EXPECT_FALSE(model->flags(model->index(0, 0)) & Qt::ItemIsEditable);
        view->DefaultsButton()->click();
        EXPECT_EQ(model->data(model->index(1, 2)).toString(), QStringLiteral("高"));
        ASSERT_TRUE(model->setData(model->index(0, 2), QStringLiteral("高")));
        EXPECT_TRUE(sheet.OnOK());
    }
    std::string record;
    ASSERT_TRUE(centre.GetSysBlockInfoPtr()->GetRecord(g_fSysBlockRecordName(SBPART_INTPRIORITY), record));
    ASSERT_EQ(record.size(), 44u);
    EXPECT_EQ(record.substr(0, 7), std::string("\x00\x0D\x00\x28\x01\x00\x01", 7));
    lexer->ReleaseLexer();
}
