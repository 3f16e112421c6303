/*
 * Limits a password to its maximum length and supplies the function that asks for one. An
 * installed runner takes precedence; otherwise a default runner asks the prompter and passes the
 * answer through CPWSet, so the length limit holds there too.
 */
#include "PWSet.h"

#include "platform/Prompter.h"

namespace {
PasswordEntryRunner& installedRunner()
{
    static PasswordEntryRunner runner;
    return runner;
}

// The first `count` characters of a UTF-8 text.
std::string firstCharacters(const std::string& text, int count)
{
    size_t i = 0;
    for (int n = 0; i < text.size() && n < count; ++n) {
        // Steps over one lead byte and then its continuation bytes (10xxxxxx), so the cut never
        // splits a character: eight three-byte characters keep 24 bytes.
        ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
    }
    return text.substr(0, i);
}
} // namespace

std::string CPWSet::GroupText() const { return "请输入" + m_strOperation + "密码"; }

void CPWSet::SetText(const std::string& text) { m_strText = firstCharacters(text, k_nMaxLength); }

PasswordEntryRunner g_fPasswordEntryRunner()
{
    if (installedRunner()) return installedRunner();
    return [](const std::string& operation, std::string& text) {
        CPWSet dialog(operation);
        std::string entered;
        if (!platform::g_fPrompter().Password(CPWSet::Caption(), dialog.GroupText(), CPWSet::k_nMaxLength, entered))
            return false;
        dialog.SetText(entered);
        text = dialog.GetText();
        return true;
    };
}

void g_fSetPasswordEntryRunner(PasswordEntryRunner runner) { installedRunner() = std::move(runner); }
