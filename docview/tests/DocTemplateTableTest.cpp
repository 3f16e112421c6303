// The document templates and the editors' registrations: an editor attaches
// to the templates of its file kinds, a refused registration attaches
// nothing, and a template without an editor opens a placeholder document.

#include "docview/DocTemplateTable.h"
#include "docview/MDIDocBase.h"
#include "docview/PlaceholderDoc.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <memory>

namespace {

class CTestDoc : public CMDIDocBase {
public:
    explicit CTestDoc(int type) : nType(type) {}
    int nType;

protected:
    bool LoadFile(const std::string&) override { return true; }
    bool OnSaveDocument(const std::string&) override { return true; }
};

structEditorFactory factoryFor(std::vector<int> types, std::string id = "CTestView")
{
    structEditorFactory f;
    f.strId = std::move(id);
    f.strDisplayName = "test";
    f.fileTypes = std::move(types);
    f.fnCreateDocument = [](int type) { return std::unique_ptr<CMDIDocBase>(new CTestDoc(type)); };
    f.fnCreateView = [](CMDIDocBase&) -> QWidget* { return new QLabel("view"); };
    return f;
}

class DocTemplateTable : public ::testing::Test {
protected:
    void SetUp() override { table.RegisterAll(); }
    CDocTemplateTable table;
};

TEST_F(DocTemplateTable, AnEditorServesEachOfItsFileKindsWithItsOwnDocumentAndView)
{
    ASSERT_EQ(table.Templates().size(), 9u);
    ASSERT_TRUE(table.RegisterEditor(factoryFor({1, 2}, "CLadderLike")));
    EXPECT_EQ(table.EditorOf(1), "CLadderLike");
    EXPECT_EQ(table.EditorOf(2), "CLadderLike");
    EXPECT_EQ(table.EditorOf(0), "");
    for (int type : {1, 2}) {
        std::unique_ptr<CMDIDocBase> doc = g_fCreateTemplateDocument(*table.GetDocTemplate(type));
        auto* own = dynamic_cast<CTestDoc*>(doc.get());
        ASSERT_NE(own, nullptr) << type;
        EXPECT_EQ(own->nType, type); // the factory learns which kind it makes
        std::unique_ptr<QWidget> view(table.GetDocTemplate(type)->fnCreateEditor(*doc));
        EXPECT_NE(view, nullptr);
    }
    // The other templates keep their placeholder.
    std::unique_ptr<CMDIDocBase> other = g_fCreateTemplateDocument(*table.GetDocTemplate(0));
    auto* placeholder = dynamic_cast<CPlaceholderDoc*>(other.get());
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->FileType(), 0);
}

TEST_F(DocTemplateTable, ARefusedRegistrationAttachesNothing)
{
    ASSERT_TRUE(table.RegisterEditor(factoryFor({0}, "CFirst")));
    structEditorFactory noDocument = factoryFor({3});
    noDocument.fnCreateDocument = {};
    structEditorFactory noView = factoryFor({3});
    noView.fnCreateView = {};
    const struct {
        const char* why;
        structEditorFactory factory;
    } cases[] = {
        {"no file kind", factoryFor({})},
        {"a kind without a template", factoryFor({3, 5})},
        {"a kind another editor holds", factoryFor({3, 0})},
        {"a kind named twice", factoryFor({3, 3})},
        {"no document function", noDocument},
        {"no view function", noView},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(table.RegisterEditor(c.factory)) << c.why;
        EXPECT_EQ(table.EditorOf(3), "") << c.why;
        EXPECT_FALSE(table.GetDocTemplate(3)->fnCreateDocument) << c.why;
    }
    EXPECT_EQ(table.EditorOf(0), "CFirst");
}

TEST_F(DocTemplateTable, AnEditorThatMakesNoDocumentLeavesThePlaceholder)
{
    structEditorFactory factory = factoryFor({4});
    factory.fnCreateDocument = [](int) { return std::unique_ptr<CMDIDocBase>(); };
    ASSERT_TRUE(table.RegisterEditor(factory));
    std::unique_ptr<CMDIDocBase> doc = g_fCreateTemplateDocument(*table.GetDocTemplate(4));
    ASSERT_NE(dynamic_cast<CPlaceholderDoc*>(doc.get()), nullptr);
}

} // namespace
