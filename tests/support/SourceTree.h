#pragma once
// The source files of the tree, for the tests that hold every source to a
// rule (the include rule, the message codes). The tree is the folder the
// test names TARVIK_SOURCE_DIR; build folders and hidden folders are no
// part of it.

#include <filesystem>
#include <string>
#include <vector>

namespace source_tree {

struct structSourceFile {
    std::string strPath;         // relative to the source folder: "compiler/Lexer.cpp"
    std::filesystem::path full;  // where it lies
};

inline bool IsSource(const std::filesystem::path& path)
{
    const std::string ext = path.extension().string();
    return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".cc" || ext == ".c";
}

// A folder of the tree that holds no sources of its own: a build folder or a hidden one.
inline bool IsOutsideTheTree(const std::string& name)
{
    return name.empty() || name[0] == '.' || name.rfind("build", 0) == 0;
}

// The top folders of the tree.
inline std::vector<std::string> TopFolders(const std::filesystem::path& root)
{
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(root)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_directory() && !IsOutsideTheTree(name)) out.push_back(name);
    }
    return out;
}

// Every source file under the folder of the tree, its subfolders included.
inline std::vector<structSourceFile> FilesUnder(const std::filesystem::path& root, const std::string& folder)
{
    std::vector<structSourceFile> out;
    const std::filesystem::path start = root / folder;
    if (!std::filesystem::exists(start)) return out;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(start)) {
        if (!entry.is_regular_file() || !IsSource(entry.path())) continue;
        out.push_back({std::filesystem::relative(entry.path(), root).string(), entry.path()});
    }
    return out;
}

} // namespace source_tree
