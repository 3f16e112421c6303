#include "LadderEditorRegistration.h"

#include "LadderCommandIds.h"
#include "LadderDoc.h"
#include "LadderView.h"

#include "model/FileProp.h"

namespace {

// The ladder menu: placing elements, rows and comments, and the display.
structEditorMenu ladderMenu()
{
    using namespace ldcmd;
    structEditorMenu menu;
    menu.strCaption = "梯形图(&L)";
    menu.items = {
        {ID_CONTACT_NO, "常开触点(&O)..."}, {ID_CONTACT_NC, "常闭触点(&F)..."}, {ID_CONTACT_RISE, "上升沿触点(&P)"},
        {ID_CONTACT_FALL, "下降沿触点(&N)"}, {ID_STEP, "步进点(&S)..."},     {ID_COMPARE, "比较触点(&M)..."},
        {0, ""},
        {ID_COIL, "线圈(&C)..."},           {ID_BOX, "应用指令(&I)..."},    {ID_CALL, "子程序(B)..."},
        {0, ""},
        {ID_HLINE, "横线(&H)"},             {ID_VLINE, "竖线(&V)"},         {ID_DELETE_VLINE, "删除竖线(&D)"},
        {ID_INVERT, "反向器(&R)"},          {ID_TOGGLE_CONTACT, "反转(&V)"},
        {0, ""},
        {ID_ROW_INSERT, "行插入(&I)"},      {ID_ROW_DELETE, "行删除(&L)"},  {ID_BLOCK_COMMENT, "插入块注释(&B)..."},
        {ID_EDIT_GLOBALS, "编辑全局变量(&E)"}, {ID_LOCATE_SFC, "定位SFC元件(&S)"},
        {0, ""},
        {ID_FORMAT, "优化显示(&O)"},
    };
    return menu;
}

} // namespace

structEditorFactory g_fLadderEditorFactory()
{
    structEditorFactory factory;
    factory.strId = "CLadderView";
    factory.strDisplayName = "LD";
    factory.fileTypes = {k_nFileLD};
    factory.fnCreateDocument = [](int) { return std::unique_ptr<CMDIDocBase>(new CLadderDoc); };
    factory.fnCreateView = [](CMDIDocBase& document) -> QWidget* {
        auto* doc = dynamic_cast<CLadderDoc*>(&document);
        return doc ? new CLadderView(doc) : nullptr;
    };
    factory.menus = {ladderMenu()};
    return factory;
}
