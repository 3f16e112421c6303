#pragma once
// The nine document templates: which editor serves which kind of project
// file, with the resource id of its menu, icon and accelerators. Registered
// at start in this order; each editor attaches its document and view
// factories to its templates through RegisterEditor. A template without an
// editor opens its files in a placeholder document.

#include "EditorFactory.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QWidget;
class CMDIDocBase;

struct structDocTemplate {
    int nFileType = 0;         // FileType of structFileProp
    int nResourceId = 0;       // shared menu, icon and accelerator id
    const char* strDocClass = nullptr;
    const char* strViewClass = nullptr;
    // Makes the editor's window for a file; empty until the editor exists.
    std::function<QWidget*(const std::string& path)> fnCreateView{};
    // The editor's own document and its view over it; unset, a placeholder stands in.
    std::function<std::unique_ptr<CMDIDocBase>()> fnCreateDocument{};
    std::function<QWidget*(CMDIDocBase& document)> fnCreateEditor{};
    // The editor's menus on the menu bar while one of its windows is active.
    std::vector<structEditorMenu> menus{};
};

class CDocTemplateTable {
public:
    // Registers the nine templates in their fixed order (a second call does nothing).
    void RegisterAll();
    const std::vector<structDocTemplate>& Templates() const { return m_templates; }
    // The template of a FileType (0, 1, 2, 3, 4, 6, 7, 10, 11); null for any other.
    structDocTemplate* GetDocTemplate(int fileType);

    // Attaches an editor to the templates of its file types. False, and
    // nothing attached, when the factory lacks a function, names no file
    // type, names one without a template or one another editor holds.
    bool RegisterEditor(const structEditorFactory& factory);
    // The id of the editor attached to a FileType ("" for none).
    std::string EditorOf(int fileType) const;

private:
    std::vector<structDocTemplate> m_templates;
    std::vector<std::pair<int, std::string>> m_editors; // FileType, editor id
};

// The document a template makes: its editor's, else a placeholder.
std::unique_ptr<CMDIDocBase> g_fCreateTemplateDocument(const structDocTemplate& docTemplate);
