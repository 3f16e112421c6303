#include "TextEditorRegistration.h"

#include "InstructionListDoc.h"
#include "InstructionListView.h"
#include "DataBlockDoc.h"
#include "DataBlockView.h"

#include "model/FileProp.h"

namespace {

constexpr int k_nEditMenu = 64002;

// The text editors' bookmarks join the Edit menu.
structEditorMenu bookmarkMenu()
{
    structEditorMenu menu;
    menu.nMainPopup = k_nEditMenu;
    menu.items = {{32918, ""}, {32919, ""}, {32916, ""}, {32990, ""}};
    return menu;
}

} // namespace

structEditorFactory g_fTextEditorFactory()
{
    structEditorFactory factory;
    factory.strId = "CInstructionListView";
    factory.strDisplayName = "IL";
    factory.fileTypes = {k_nFileIL};
    factory.fnCreateDocument = [](int) { return std::unique_ptr<CMDIDocBase>(new CInstructionListDoc); };
    factory.fnCreateView = [](CMDIDocBase& document) -> QWidget* {
        auto* doc = dynamic_cast<CInstructionListDoc*>(&document);
        return doc ? new CInstructionListView(doc) : nullptr;
    };
    factory.menus = {bookmarkMenu()};
    return factory;
}

structEditorFactory g_fDataBlockEditorFactory()
{
    structEditorFactory factory;
    factory.strId = "CDBView";
    factory.strDisplayName = "DB";
    factory.fileTypes = {k_nFileDataBlock};
    factory.fnCreateDocument = [](int) { return std::unique_ptr<CMDIDocBase>(new CDBDoc); };
    factory.fnCreateView = [](CMDIDocBase& document) -> QWidget* {
        auto* doc = dynamic_cast<CDBDoc*>(&document);
        return doc ? new CDBView(doc) : nullptr;
    };
    factory.menus = {bookmarkMenu()};
    return factory;
}
