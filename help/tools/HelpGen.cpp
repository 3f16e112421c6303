// HelpGen: writes the IDE's help beside the program.
//
//   HelpGen <help folder> <model library>...
//
// Reads the Chinese definitions of each model library and the message
// catalogue, makes every page and the index (CHelpBuilder) and writes them
// into the folder. What the content lacks (a text not written yet, an example
// a model refuses) is printed as a warning; the tests fail on it. A model
// library that cannot be read or a folder that cannot be written stops the
// build with a message.

#include "help/HelpBuilder.h"

#include "defs/ErrorCatalogue.h"
#include "defs/ErrorTextSource.h"
#include "defs/LexerCreater.h"
#include "defs/ThreadLanguage.h"
#include "model/ErrorCenter.h"

#include <cstdio>
#include <memory>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: HelpGen <help folder> <model library>...\n");
        return 2;
    }
    defs::g_fSetThreadLangID(defs::k_nLangIdChinese);
    ILexerCreater creater;
    CErrorTextSource texts(creater.CreateErrorLexer());
    CErrorCenter::SetErrorTextSource(&texts);

    CHelpBuilder builder;
    for (int i = 2; i < argc; ++i) {
        auto model = std::make_unique<CHelpModel>();
        std::string error;
        if (!model->LoadLibrary(argv[i], error)) {
            std::fprintf(stderr, "HelpGen: %s\n", error.c_str());
            return 1;
        }
        builder.AddModel(std::move(model));
    }
    std::vector<structHelpMessage> messages;
    std::string error;
    if (!g_fReadMessageCatalogue(defs::g_fErrorCatalogueText(), messages, error)) {
        std::fprintf(stderr, "HelpGen: %s\n", error.c_str());
        return 1;
    }
    builder.SetMessages(std::move(messages));
    const bool built = builder.Build(error);
    for (const std::string& fault : builder.Faults()) std::fprintf(stderr, "HelpGen: warning: %s\n", fault.c_str());
    if (!built || !builder.Write(argv[1], error)) {
        std::fprintf(stderr, "HelpGen: %s\n", error.c_str());
        CErrorCenter::SetErrorTextSource(nullptr);
        return 1;
    }
    CErrorCenter::SetErrorTextSource(nullptr);
    std::printf("HelpGen: %zu pages in %s\n", builder.Pages().size(), argv[1]);
    return 0;
}
