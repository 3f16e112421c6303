#include "SFCEditorRegistration.h"

#include "SFCDoc.h"
#include "SFCView.h"

#include "model/FileProp.h"

namespace {

// The SFC menu: the elements, the branch patterns, the lines and the element's own commands.
structEditorMenu sfcMenu()
{
    structEditorMenu menu;
    menu.strCaption = "顺序功能图(&S)";
    menu.items = {
        {32853, "梯形图块(&L)"}, {32845, "初始步进符(&I)..."}, {32846, "普通步进符(&N)..."}, {0, ""},
        {32847, "转移符(&T)"},   {32848, "跳转符(&J)..."},     {32947, "重置符(&R)..."},     {0, ""},
        {32849, "选择分支(&B)"}, {32850, "选择汇合(&K)"},      {32851, "并行分支(&D)"},      {32852, "并行汇合(&E)"},
        {0, ""},
        {32948, "横线(&H)"},     {32949, "竖线(&V)"},          {32951, "右下线(&U)"},        {32950, "右上线(&D)"},
        {0, ""},
        {32953, "内置梯形图(&O)"}, {32952, "修改(&M)..."},
    };
    return menu;
}

} // namespace

structEditorFactory g_fSFCEditorFactory()
{
    structEditorFactory factory;
    factory.strId = "CSFCView";
    factory.strDisplayName = "SFC";
    factory.fileTypes = {k_nFileSFC};
    factory.fnCreateDocument = [](int) { return std::unique_ptr<CMDIDocBase>(new CSFCDoc); };
    factory.fnCreateView = [](CMDIDocBase& document) -> QWidget* {
        auto* doc = dynamic_cast<CSFCDoc*>(&document);
        return doc ? new CSFCView(doc) : nullptr;
    };
    factory.menus = {sfcMenu()};
    return factory;
}
