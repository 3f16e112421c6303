#pragma once
// CHelpBuilder: makes the whole help from the models' definitions, the
// message catalogue and the written texts: the start page, the pages about
// the IDE, one page per instruction group and per instruction of the
// models, one page per message code, the run-error page, and the index with
// its contents, keywords and context numbers. The build runs it (HelpGen)
// and writes the result beside the program; the tests run it on the shipped
// models and read what it made.
//
// What the build cannot vouch for it lists as faults instead of failing: an
// instruction or message without a written text, an example that a model
// that has the instruction refuses. The pages are made all the same.

#include "help/HelpCatalogue.h"
#include "help/HelpModel.h"
#include "help/InstructionTexts.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// One code of the message catalogue with its variants' texts.
struct structHelpMessage {
    std::string strCode;
    std::vector<std::string> vecTexts; // in variant order
    int nType = 1;                     // 1 error, 2 warning
    int nPage = 2;                     // 1 communication, 2 compile, 3 conversion
};

// The codes of a message catalogue's text, in its order.
bool g_fReadMessageCatalogue(std::string_view xml, std::vector<structHelpMessage>& messages, std::string& error);

class CHelpBuilder {
public:
    CHelpBuilder();
    ~CHelpBuilder();

    void AddModel(std::unique_ptr<CHelpModel> model);
    void SetMessages(std::vector<structHelpMessage> messages) { m_vecMessages = std::move(messages); }
    // The written texts (the shipped table unless given).
    void SetInstructionTexts(const InstructionTextTable* texts) { m_pTexts = texts; }

    // Makes every page and the index. False when the index could not be
    // made; the faults of the content are in Faults() either way.
    bool Build(std::string& error);
    const std::vector<std::string>& Faults() const { return m_vecFaults; }

    const CHelpCatalogue& Catalogue() const { return m_catalogue; }
    // The HTML of every page by file name.
    const std::map<std::string, std::string>& Pages() const { return m_mapPages; }
    // The steps the compiler gave an instruction's example (0 when none).
    int ExampleSteps(const std::string& instruction) const;

    // Writes the pages and the index into the folder (each file replaced
    // whole) and removes pages an earlier build left that the index no
    // longer names.
    bool Write(const std::string& folder, std::string& error) const;

    // The page file of an instruction ("LD0.html") and of a message code.
    static std::string InstructionFile(const std::string& name);
    static std::string MessageFile(const std::string& code);

private:
    struct structGroup {
        std::string strCaption;
        std::vector<std::string> vecMembers;
    };
    struct structEntry {
        const structHelpInstruction* pDefinition = nullptr; // of the first model that has it
        std::vector<CHelpModel*> vecModels;
        std::vector<std::string> vecGroups;               // captions of the groups that list it
    };

    bool addPage(const std::string& file, const std::string& title, int depth, std::string html, std::string& error);
    bool addKeyword(const std::string& keyword, const std::string& file);
    void gatherInstructions();
    bool buildTopics(std::string& error);
    bool buildInstructions(std::string& error);
    bool buildMessages(std::string& error);
    std::string instructionTitle(const std::string& name) const;
    std::string instructionPage(const std::string& name, const structEntry& entry);
    std::string operandTable(const structHelpInstruction& definition, const CHelpModel& model) const;
    std::string areaTable(const structHelpInstruction& definition, const std::vector<CHelpModel*>& models) const;
    std::string exampleSection(const std::string& name, const structEntry& entry, const structInstructionText& text);
    std::string messagePage(const structHelpMessage& message);
    // The mistakes of the codes an instruction's page names: its text's, and
    // those of what the page's generated sections say.
    std::vector<structHelpMistake> pageMistakes(const structHelpInstruction& definition,
                                                const structInstructionText* text) const;
    std::vector<CHelpModel*> allModels() const;

    std::vector<std::unique_ptr<CHelpModel>> m_vecModels;
    std::vector<structHelpMessage> m_vecMessages;
    const InstructionTextTable* m_pTexts = nullptr;
    std::vector<std::string> m_vecOrder;              // instructions, first-seen order over the models
    std::map<std::string, structEntry> m_mapEntries;
    std::vector<structGroup> m_vecGroups;
    std::map<std::string, int> m_mapSteps;
    CHelpCatalogue m_catalogue;
    std::map<std::string, std::string> m_mapPages;
    std::vector<std::string> m_vecFaults;
};
