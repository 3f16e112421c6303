// The help's index file (Tarvik.idx) as the help window reads it from the
// help folder. A file that cannot be read is refused with the line at fault
// and leaves nothing behind; a file that reads answers every keyword with
// its page, keeps the keywords in the order the index shows them, and is
// written back to a text that reads to the same index.
#include "FuzzInput.h"

#include "help/HelpCatalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes = g_fFuzzBytes(data, size);
    const std::string folder = g_fFuzzFolder();
    g_fFuzzCheck(platform::g_fWriteFileAtomic(folder + "/" + CHelpCatalogue::k_strIndexFile, bytes),
                 "the index file is written");
    CHelpCatalogue catalogue;
    std::string error;
    if (!catalogue.Load(folder, error)) {
        g_fFuzzCheck(!error.empty(), "a refused index says why");
        g_fFuzzCheck(catalogue.Pages().empty() && catalogue.Keywords().empty(), "a refused index leaves nothing");
        return 0;
    }
    g_fFuzzCheck(!catalogue.Pages().empty(), "an index that reads has its start page");
    const std::vector<structHelpKeyword>& keywords = catalogue.Keywords();
    for (size_t i = 0; i < keywords.size(); ++i) {
        const structHelpKeyword& entry = keywords[i];
        g_fFuzzCheck(entry.strFolded == CHelpCatalogue::FoldKeyword(entry.strKeyword), "the folded text is the keyword's");
        g_fFuzzCheck(i == 0 || keywords[i - 1].strFolded < entry.strFolded, "the keywords stand in order, each once");
        const structHelpPage* page = catalogue.Lookup(entry.strKeyword);
        g_fFuzzCheck(page && page->strFile == entry.strFile, "a keyword finds its page");
        g_fFuzzCheck(catalogue.IndexPosition(entry.strKeyword) == static_cast<int>(i), "the index stands at the keyword");
    }
    for (const structHelpPage& page : catalogue.Pages())
        g_fFuzzCheck(CHelpCatalogue::IsPageFileName(page.strFile) && catalogue.FindPage(page.strFile) == &page,
                     "every page is a file of the folder, found by its name");
    const std::string text = catalogue.Serialize();
    CHelpCatalogue reread;
    g_fFuzzCheck(reread.Parse(text, error), "the written index reads");
    g_fFuzzCheck(reread.Serialize() == text, "the written index is the index read");
    return 0;
}
