// The include rule of the code map: the core folders include only the core
// and no Qt; the GUI folders (docview, editors, online and every folder of
// editors, tables and pages still to come) never include a header of app/,
// and docview includes no editor and no online header. Read from the source
// tree, so a new file that breaks the rule fails here.

#include "tests/support/SourceTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct structInclude {
    std::string strFile;  // relative to the source folder
    int nLine;
    std::string strTarget;
};

// Every #include of the source files under the folder (tests included).
std::vector<structInclude> includesUnder(const std::string& folder)
{
    std::vector<structInclude> out;
    static const std::regex include(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
    for (const source_tree::structSourceFile& file : source_tree::FilesUnder(fs::path(TARVIK_SOURCE_DIR), folder)) {
        std::ifstream in(file.full);
        std::string text;
        int number = 0;
        while (std::getline(in, text)) {
            ++number;
            std::smatch match;
            if (std::regex_search(text, match, include)) out.push_back({file.strPath, number, match[1]});
        }
    }
    return out;
}

// The top folders of the source tree that hold code (not the build, not app/).
std::vector<std::string> guiFoldersBesideApp()
{
    static const std::vector<std::string> core = {"platform", "model", "defs", "compiler", "comm", "sim", "project"};
    std::vector<std::string> out;
    for (const std::string& name : source_tree::TopFolders(fs::path(TARVIK_SOURCE_DIR))) {
        if (name == "app" || name == "tests" || name == "scripts" || name == "cmake") continue;
        if (std::find(core.begin(), core.end(), name) != core.end()) continue;
        out.push_back(name);
    }
    return out;
}

bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

std::string describe(const std::vector<structInclude>& found)
{
    std::string out;
    for (const auto& i : found) out += i.strFile + ":" + std::to_string(i.nLine) + " includes " + i.strTarget + "\n";
    return out;
}

TEST(IncludeRule, NoFolderBesideAppIncludesAHeaderOfApp)
{
    const std::vector<std::string> folders = guiFoldersBesideApp();
    for (const char* expected : {"docview", "editors", "online"})
        EXPECT_NE(std::find(folders.begin(), folders.end(), expected), folders.end()) << expected;
    std::vector<structInclude> wrong;
    for (const std::string& folder : folders)
        for (const structInclude& i : includesUnder(folder))
            if (startsWith(i.strTarget, "app/") || i.strTarget.find("../app/") != std::string::npos)
                wrong.push_back(i);
    EXPECT_TRUE(wrong.empty()) << describe(wrong);
}

TEST(IncludeRule, TheDocumentLayerStandsBelowTheEditorsAndTheOnlineCode)
{
    std::vector<structInclude> wrong;
    for (const structInclude& i : includesUnder("docview"))
        if (startsWith(i.strTarget, "editors/") || startsWith(i.strTarget, "online/")) wrong.push_back(i);
    EXPECT_TRUE(wrong.empty()) << describe(wrong);
}

TEST(IncludeRule, TheCoreIncludesNoQtAndNoGuiFolder)
{
    std::vector<structInclude> wrong;
    for (const char* folder : {"platform", "model", "defs", "compiler", "comm", "sim", "project"})
        for (const structInclude& i : includesUnder(folder)) {
            if (startsWith(i.strFile, "platform/qt/")) continue; // the platform layer's Qt side
            // Qt's headers: <QWidget>, <QtCore/...>, <Qsci/...>.
            const bool qt = startsWith(i.strTarget, "Qt") || startsWith(i.strTarget, "Qsci/")
                            || (startsWith(i.strTarget, "Q") && i.strTarget.find_first_of("./") == std::string::npos);
            const bool gui = startsWith(i.strTarget, "app/") || startsWith(i.strTarget, "docview/")
                             || startsWith(i.strTarget, "editors/") || startsWith(i.strTarget, "online/");
            if (qt || gui) wrong.push_back(i);
        }
    EXPECT_TRUE(wrong.empty()) << describe(wrong);
}

} // namespace
