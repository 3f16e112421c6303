#pragma once
// The IDE's texts by string-table id, in the UI language in force. The
// program's own table (Chinese) is built in; a language library may supply
// another table at start.

#include <initializer_list>
#include <map>
#include <string>
#include <string_view>

// The text of entry id; "" when the table has no such entry.
std::string g_fLoadString(unsigned int id);
// A command's status-bar prompt, a line feed and its tool tip ("添加转移符\n转移符"),
// written "P<id>" in the table's text form and kept under id + k_nPromptIdBase;
// "" when the table has none for the command.
inline constexpr unsigned int k_nPromptIdBase = 0x10000;
std::string g_fLoadPrompt(unsigned int commandId);
// The text with its "%s" and "%d" marks replaced by the values, in order;
// marks without a value stay, values without a mark are dropped.
std::string g_fFillText(std::string text, std::initializer_list<std::string> values);
// g_fFillText over the text of entry id.
std::string g_fLoadFilledString(unsigned int id, std::initializer_list<std::string> values);

// Replaces the table in force by one in the table's text form (one "id<TAB>text"
// line per entry); false, leaving the table as it was, on a malformed line.
bool g_fUseStringTable(std::string_view tableText, std::string* error = nullptr);
// Goes back to the program's own table.
void g_fUseBuiltInStringTable();
// Parses the text form of a table (lines "id<TAB>text" and "P<id><TAB>prompt").
bool g_fParseStringTable(std::string_view tableText, std::map<unsigned int, std::string>& table,
                         std::string* error = nullptr);

// The UI language (a LANGID: 2052 Chinese, 1033 English), set once at start.
void g_fSetUILangID(int langId);
int g_fGetUILangIDInForce();
bool g_fIsChineseUI();
bool g_fIsEnglishUI();
