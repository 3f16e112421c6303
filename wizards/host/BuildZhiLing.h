#pragma once
// CBuildZhiLing: the instruction-wizard host. It finds the wizard plug-ins of
// the wizard folder (their version record names company "Halvex" and the
// comment "Instruction Guide", their mask shares a bit with the project
// model's wizard mask), runs one with the project's context, and inserts the
// IL subroutines and interrupt programs it generated into the project. It
// also reopens the positioning wizard on a subroutine that wizard made.
//
// A host lives for one command on its caller's stack; a wizard library is
// loaded only for one call and unloaded after its result has been freed.
// The host reaches the application only through IEditorHost; the caller adds
// what the host cannot ask there (saving the whole project, refreshing the
// project tree, the chooser dialog).

#include "wizards/guide/GuideRecords.h"

#include <functional>
#include <string>
#include <vector>

class IEditorHost;
class CILData;

class CBuildZhiLing {
public:
    explicit CBuildZhiLing(IEditorHost& host);
    virtual ~CBuildZhiLing() = default;

    // The wizard folder, without a closing separator.
    void SetConfigPath(const std::string& folder) { m_strConfigPath = folder; }
    const std::string& GetConfigPath() const { return m_strConfigPath; }
    // Saves every file of the project; false stops the command. Default: the project file only.
    void SetSaveProject(std::function<bool()> save) { m_fnSaveProject = std::move(save); }
    // Refreshes the project tree after an insertion (none by default).
    void SetRefresh(std::function<void()> refresh) { m_fnRefresh = std::move(refresh); }
    // The window the wizards' dialogs belong to (the main frame; a QWidget).
    void SetDialogParent(void* window) { m_pDialogParent = window; }
    // The chooser: shows the names, returns false on Cancel, else the chosen name ("" for none).
    void SetChooser(std::function<bool(const std::vector<std::string>&, std::string&)> choose)
    {
        m_fnChoose = std::move(choose);
    }

    // The whole command: choose, budget, confirm, save, run.
    bool RunGuide();
    // Appends every usable wizard's name; always true.
    bool ScanGuides(std::vector<std::string>& names);
    // Runs a wizard by name; true when it generated programs and every subroutine was inserted.
    bool RunInstruction(const std::string& name);
    // Reopens the positioning wizard on a subroutine it made; true when rewritten.
    bool ModifyGuide(const std::string& caption, const std::string& path, int fileId);

    // The library file of a wizard name; "" when the name is not a plain file
    // name (a separator, "." or "..", or a character a program name may not hold).
    std::string LibraryPath(const std::string& name) const;
    // The name a library is listed under, when it is a usable wizard.
    bool CheckGuide(const std::string& path, std::string& name);
    bool InsertGuideResult(structGuideResult& result);
    bool InsertChildPrograms(structGuideResult& result);
    bool InsertChildProgram(const std::string& name, const GuideLineList* lines);
    bool InsertIntermitPrograms(structGuideResult& result);
    bool InsertIntermitProgram(const std::string& name, const GuideLineList* lines);
    // Destroys the result and everything in it.
    static void FreeGuideResult(structGuideResult* result);

    // The extension of a wizard library.
    static constexpr const char* k_strLibrarySuffix = ".so";

    // State after a run (tests).
    int IsModifyMode() const { return m_nModify; }
    int IsPositioning() const { return m_nPositioning; }

private:
    // `except`: the file name of a program whose D words are not the others' (the one rewritten).
    bool BuildContext(structGuideContext& context, const std::string& except = {});
    // The D words the project's programs name, but those of `except`.
    void CollectDWords(structGuideContext& context, const std::string& except);
    int ModelGuideMask();
    void CountSubroutines(int& count, int& maximum);
    bool InsertProgram(const std::string& name, const GuideLineList* lines, int progType, bool rewrite);
    bool UpdateCrossRef(CILData& data, const std::string& path);

    IEditorHost& m_host;
    std::string m_strConfigPath;
    std::function<bool()> m_fnSaveProject;
    std::function<void()> m_fnRefresh;
    std::function<bool(const std::vector<std::string>&, std::string&)> m_fnChoose;
    void* m_pDialogParent = nullptr;
    int m_nModify = 0;
    int m_nPositioning = 0;
    int m_nModifyFileId = 0;
    bool m_bModifyWritten = false;
};
