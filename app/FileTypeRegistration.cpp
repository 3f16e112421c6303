/*
 * Ties the project file type to the program in two places: class keys in the registry object, then
 * desktop files under a data folder. Register drives both and starts on the desktop files only
 * after the registry has been flushed. The registry step also decides whether the extension may be
 * claimed, and the desktop step follows that decision. Names, extension and type id come by
 * position from a document string split at its line breaks.
 */
#include "FileTypeRegistration.h"

#include "platform/AtomicFile.h"
#include "platform/PathUtil.h"
#include "platform/Registry.h"
#include "platform/TextCodec.h"

#include <cstdlib>

namespace {

// A missing part reads as empty, so a short document string needs no special handling by callers.
std::string part(const std::vector<std::string>& doc, size_t index)
{
    return index < doc.size() ? doc[index] : std::string();
}

std::string xmlEscape(const std::string& text) { return platform::g_fEscapeMarkup(text); }

// A string value of a .desktop file: no line breaks, backslash escaped.
std::string desktopString(const std::string& text)
{
    // Each character is escaped once in a single pass, so backslashes added here are not escaped
    // again.
    std::string out;
    for (char c : text) {
        if (c == '\\') out += "\\\\";
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '\t') out += "\\t";
        else out.push_back(c);
    }
    return out;
}

} // namespace

// Empty parts are kept because callers address the parts by index: "a\n\nb" gives "a", "" and "b".
// An empty string gives one empty part, and a trailing line break adds an empty last one.
std::vector<std::string> g_fSplitDocString(const std::string& docString)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t nl = docString.find('\n', start);
        parts.push_back(docString.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return parts;
}

CFileTypeRegistration::CFileTypeRegistration(std::string programPath, std::string dataHome, std::string iconPng)
    : m_strProgram(std::move(programPath)), m_strDataHome(std::move(dataHome)), m_strIconPng(std::move(iconPng))
{
}

std::string CFileTypeRegistration::DefaultDataHome()
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // Only an absolute path is taken from the variable; a relative or empty value falls through to
    // the home folder.
    if (xdg && xdg[0] == '/') return xdg;
    const char* home = std::getenv("HOME");
    // An empty HOME counts as missing, which gives /tmp/.local/share.
    return platform::g_fJoinPath(home && *home ? home : "/tmp", ".local/share");
}

std::string CFileTypeRegistration::MimePackagePath() const
{
    return platform::g_fJoinPath(m_strDataHome, "mime/packages/tarvik-project.xml");
}

std::string CFileTypeRegistration::DesktopEntryPath() const
{
    return platform::g_fJoinPath(m_strDataHome, "applications/tarvik.desktop");
}

std::string CFileTypeRegistration::IconPath() const
{
    return platform::g_fJoinPath(m_strDataHome, "icons/hicolor/48x48/apps/tarvik.png");
}

std::string CFileTypeRegistration::DesktopExec() const
{
    // Inside the quotes ", `, $ and \ take a backslash; % is doubled; then the
    // whole value gets the string escapes of the file format.
    std::string quoted = "\"";
    // For the path /opt/a$b% this loop yields "/opt/a\$b%%, and desktopString later doubles the
    // backslash, giving "/opt/a\\$b%%" %f in the file. Swapping the two stages would leave the
    // quoting backslashes without their own escape.
    for (char c : m_strProgram) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted.push_back('\\');
        if (c == '%') quoted.push_back('%');
        quoted.push_back(c);
    }
    // Added after the loop so that its percent sign is not doubled; the launcher puts the chosen
    // file in place of %f.
    quoted += "\" %f";
    return desktopString(quoted);
}

structFileTypeResult CFileTypeRegistration::Register(platform::CRegistry& registry,
                                                     const std::vector<std::string>& doc) const
{
    structFileTypeResult result;
    const std::string typeId = part(doc, 5);
    // The type id names every class key, so without one nothing is written at all.
    if (typeId.empty()) return result;
    // The fallback to the id applies only when the part is missing; a name that is present but
    // empty stays empty.
    const std::string typeName = doc.size() > 6 ? doc[6] : typeId;
    const std::string extension = part(doc, 4);
    const std::string root = k_strClassesRoot;
    {
        // The inner block ends the batch before Flush is called below.
        platform::CRegistryBatch batch(registry);
        registry.SetString(root + "\\" + typeId, "", typeName);
        registry.SetString(root + "\\" + typeId + "\\DefaultIcon", "", m_strProgram + ",0");
        registry.SetString(root + "\\" + typeId + "\\shell\\open\\command", "", m_strProgram + " \"%1\"");
        if (!extension.empty()) {
            std::string current;
            const bool read = registry.QueryString(root + "\\" + extension, "", current);
            // The extension is taken when its key cannot be read, is empty, or already names this
            // type, so registering twice keeps the claim. If it names some other type, that
            // association is left alone and the program's own type keys are still written.
            if (!read || current.empty() || current == typeId) {
                registry.SetString(root + "\\" + extension, "", typeId);
                registry.SetString(root + "\\" + extension + "\\ShellNew", "NullFile", "");
                result.bExtensionClaimed = true;
            }
        }
    }
    std::string error;
    // A failed flush withdraws the claim and skips the desktop files, so the result does not
    // report an extension as taken when the registry could not be saved.
    if (!registry.Flush(&error)) {
        result.strError = error;
        result.bExtensionClaimed = false;
        return result;
    }
    result.bClassesWritten = true;
    // A failure here leaves bClassesWritten true, so the caller can tell that only the desktop
    // half failed, with the reason in strError.
    result.bDesktopWritten = writeDesktopFiles(doc, result.bExtensionClaimed, result.strError);
    return result;
}

bool CFileTypeRegistration::writeDesktopFiles(const std::vector<std::string>& doc, bool claimExtension,
                                              std::string& error) const
{
    const std::string extension = part(doc, 4);
    const std::string typeName = doc.size() > 6 ? doc[6] : part(doc, 5);
    const std::string filterName = part(doc, 3);
    const std::string appName = part(doc, 1).empty() ? std::string("Tarvik") : part(doc, 1);

    std::string mime = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                       "  <mime-type type=\"" + std::string(k_strProjectMimeType) + "\">\n"
                       "    <comment>" + xmlEscape(typeName) + "</comment>\n";
    if (!filterName.empty())
        mime += "    <comment xml:lang=\"zh_CN\">" + xmlEscape(filterName) + "</comment>\n";
    // The extension must bring its own dot, as it does for the registry key: ".abc" becomes the
    // pattern *.abc.
    mime += "    <glob pattern=\"*" + xmlEscape(extension) + "\"/>\n"
            "  </mime-type>\n"
            "</mime-info>\n";

    std::string desktop = "[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=" + desktopString(appName) + "\n"
                          "Comment=" + desktopString(typeName) + "\n"
                          "Exec=" + DesktopExec() + "\n";
    // The entry names an icon only if there is image data, the same condition under which the icon
    // file is written below.
    if (!m_strIconPng.empty()) desktop += "Icon=" + desktopString(IconPath()) + "\n";
    // Without the claim the program still gets a menu entry, but is not offered as a handler for
    // the project type.
    if (claimExtension) desktop += "MimeType=" + std::string(k_strProjectMimeType) + ";\n";
    desktop += "Terminal=false\n"
               "Categories=Development;\n";

    // Both folders are made before any file is written, so a folder that cannot be created stops
    // the step with no file changed.
    for (const std::string& file : {MimePackagePath(), DesktopEntryPath()})
        if (!platform::g_fMakeDirectories(platform::g_fDirectoryOf(file))) {
            error = "cannot create the folder of " + file;
            return false;
        }
    // The extension's MIME type is ours to declare only when the extension is ours.
    if (claimExtension && !platform::g_fWriteFileAtomic(MimePackagePath(), mime, &error)) return false;
    if (!m_strIconPng.empty()) {
        if (!platform::g_fMakeDirectories(platform::g_fDirectoryOf(IconPath()))
            || !platform::g_fWriteFileAtomic(IconPath(), m_strIconPng, &error))
            return false;
    }
    // Written last, so a failure with the MIME package or the icon returns before the entry that
    // refers to them is put in place.
    return platform::g_fWriteFileAtomic(DesktopEntryPath(), desktop, &error);
}
