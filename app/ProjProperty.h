#pragma once
// CProjProperty: the project properties dialog's logic (new project, project
// properties, upload project). It fills the model and editor lists, follows
// the name field into the folder field, checks the input on OK and, for a new
// project, creates the project folder. Messages go through the prompter; the
// Qt dialog is a thin view over this class.

#include "defs/PLCLib.h"

#include <string>
#include <vector>

class CProjProperty {
public:
    // k_nModeForeign: a new project that the import job fills from a foreign program file.
    enum EnumMode { k_nModeNew = 0, k_nModeProperties = 1, k_nModeUpload = 2, k_nModeForeign = 3 };
    // The control that gets the focus after a refused OK.
    enum class EnumFocus { None, Name, FolderButton, ModelList, EditorList, ForeignFile };

    CProjProperty(int mode, int defaultEditor, std::string model, std::string description,
                  std::string projectFilePath);

    // Fills the lists and the fields by mode (the configuration folder's model libraries).
    void OnInitDialog();
    // The name field changed.
    void OnChangeName(const std::string& name);
    // The folder button chose a folder.
    void OnFolderChosen(const std::string& folder);
    // The checks of OK; true ends the dialog with OK.
    bool OnOK();

    // The dialog's caption by mode.
    std::string Title() const;

    // Mode 1: whether the project holds an encrypted program.
    void SetHasEncryptedProgram(bool has) { m_bHasEncryptedProgram = has; }
    // Selects a model by its text (false when the list lacks it).
    bool SelectModel(const std::string& model);

    // Fields (the controls' values).
    int m_nMode;
    int m_nDefaultEditor;          // index into the editor list: 0 LD, 1 IL, 2 SFC; -1 none
    std::string m_strName;         // the name field
    std::string m_strFolder;       // the folder field (ends with '/' until OK)
    std::string m_strBaseFolder;   // ends with '/'
    std::string m_strPLCModel;     // in: preset; out: as the library list spells it
    std::string m_strLibraryPath;  // out
    std::string m_strDescription;
    std::string m_strProjectFilePath; // mode 1 in
    std::string m_strForeignFile;  // mode 3: the foreign program file (out: trimmed)
    std::string m_strMadeFolder;   // out: the top-most folder OK made for the project; "" when it stood
    int m_nModelSel = -1;          // index into ModelNames()

    const std::vector<std::string>& ModelNames() const { return m_modelNames; }
    const std::vector<std::string>& EditorNames() const { return m_editorNames; }
    EnumFocus Focus() const { return m_focus; }
    bool NameEnabled() const { return m_nMode != k_nModeProperties; }
    bool ModelListEnabled() const { return m_nMode != k_nModeUpload; }
    // The foreign file row instead of the editor choice (the import always makes an IL project).
    bool ForeignMode() const { return m_nMode == k_nModeForeign; }

    // The name rule of project names (no reserved character, no leading '.').
    static bool IsValidProjectName(const std::string& name);

private:
    bool fail(unsigned textId, EnumFocus focus);
    bool checkModelChange();
    bool createFolder();

    std::vector<std::string> m_modelNames;
    std::vector<std::string> m_editorNames;
    PLCLibList m_libraries;
    bool m_bHasEncryptedProgram = false;
    EnumFocus m_focus = EnumFocus::None;
};
