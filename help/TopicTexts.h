#pragma once
// The short pages of the help about the parts of the IDE: the editors, the
// tables, the system block, the simulator, the online commands, the wizards
// and the tools. Each says what the part is for and how to reach it.

#include "help/HelpModel.h"

#include <string>
#include <vector>

struct structHelpTopic {
    std::string strFile;                 // "editor-ladder.html"; for an SFC symbol its name in the tree
    std::string strTitle;
    int nDepth = 1;                      // under the section "使用 Tarvik"
    std::vector<std::string> vecKeywords;
    std::vector<unsigned> vecContexts;   // context numbers (HelpContexts.h)
    std::string strBody;                 // HTML
};

// In contents order.
const std::vector<structHelpTopic>& g_fHelpTopics();

// The page of an SFC symbol of the SFC editor's tree ("initial-step-symbol"); null when none is written.
const structHelpTopic* g_fFindSfcSymbolText(const std::string& symbol);

// The mistakes of the message codes a topic's page names (by its file, or
// by the symbol for an SFC symbol's page); none for a topic that names none.
const std::vector<structHelpMistake>& g_fTopicMistakes(const std::string& topic);
