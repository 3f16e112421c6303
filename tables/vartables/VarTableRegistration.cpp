#include "tables/vartables/VarTableRegistration.h"

#include "docview/DocTemplateTable.h"
#include "docview/LocalVarPane.h"
#include "model/FileProp.h"
#include "tables/vartables/GTableDoc.h"
#include "tables/vartables/GTableView.h"
#include "tables/vartables/GTableWidget.h"
#include "tables/vartables/LTableWidget.h"

namespace {

constexpr int k_nEditMenu = 64002;

// The table's rows join the Edit menu.
structEditorMenu rowsMenu()
{
    structEditorMenu menu;
    menu.nMainPopup = k_nEditMenu;
    menu.items = {{k_nCmdInsertRow, "插入行(&I)"}, {k_nCmdDeleteRows, "删除行(&L)"},
                  {k_nCmdAddLines, "添加行(&B)..."}, {k_nCmdSequenceFill, "序列填充"}};
    return menu;
}

// The pane's rows join the Edit menu while it has the focus (a line is added at once, without asking how many).
structEditorMenu paneRowsMenu()
{
    structEditorMenu menu;
    menu.nMainPopup = k_nEditMenu;
    menu.items = {{k_nCmdInsertRow, "插入行(&I)"}, {k_nCmdDeleteRows, "删除行(&L)"}, {k_nCmdAddLines, "添加行(&B)"}};
    return menu;
}

} // namespace

structEditorFactory g_fGlobalTableFactory()
{
    structEditorFactory factory;
    factory.strId = "CGTableView";
    factory.strDisplayName = "Global variable table";
    factory.fileTypes = {k_nFileGVT};
    factory.fnCreateDocument = [](int) { return std::unique_ptr<CMDIDocBase>(new CGTableDoc); };
    factory.fnCreateView = [](CMDIDocBase& document) -> QWidget* {
        auto* doc = dynamic_cast<CGTableDoc*>(&document);
        return doc ? new CGTableWidget(*doc) : nullptr;
    };
    factory.menus = {rowsMenu()};
    return factory;
}

void g_fAttachVarTables(CDocTemplateTable& templates)
{
    templates.RegisterEditor(g_fGlobalTableFactory());
    g_fSetLocalVarPaneFactory([](CMDIDocBase& document) -> QWidget* { return new CLTableWidget(document); });
    g_fSetLocalVarPaneMenus({paneRowsMenu()});
}
