#pragma once
// CHelpCatalogue: what the help's index file says about its pages: the pages
// in contents order with their depth in the contents tree, the keywords of
// the index (instruction names, message codes, group captions) and the
// context numbers of topics (0x200CF, the block-comment dialog's). The build
// writes the file (help/tools/HelpGen) beside the pages; the viewer reads it.
//
// The file is UTF-8 text, one record a line, fields split by tabs:
//     TARVIK-HELP<TAB>1                      first line
//     P<TAB>file<TAB>depth<TAB>title          a page; the first is the start page
//     K<TAB>keyword<TAB>file                  an index entry
//     C<TAB>0x200CF<TAB>file                  a context topic
// A page of depth n stands under the last page before it of depth n - 1.
// Page files are plain names in the help folder ("MOV.html"); any other
// name, a record of an unknown kind or a keyword without its page is refused
// with the line it stands on.
//
// Keywords are compared with ASCII letters folded to upper case and the
// blanks around them dropped ("mov " finds "MOV"); other characters (the
// Chinese captions) as they are.

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

struct structHelpPage {
    std::string strFile;  // "MOV.html"
    std::string strTitle; // "MOV 字传送"
    int nDepth = 0;       // 0 for a top entry of the contents
};

struct structHelpKeyword {
    std::string strKeyword;
    std::string strFile;
    std::string strFolded; // the keyword as the index compares and orders it (FoldKeyword)
};

class CHelpCatalogue {
public:
    // The index file's name in the help folder.
    static constexpr const char* k_strIndexFile = "Tarvik.idx";
    static constexpr int k_nMaxDepth = 8;

    // Reads <folder>/Tarvik.idx; false with a reason when it is missing or not sound.
    bool Load(const std::string& folder, std::string& error);
    // Reads the text of an index file; on failure the catalogue is left empty.
    bool Parse(std::string_view text, std::string& error);
    // The text of the index file.
    std::string Serialize() const;

    // Building (the generator). False, and nothing added, for a record the
    // file could not carry (a bad file name, a tab or line break in a text,
    // a depth more than one below the page before, a repeated file or
    // keyword, a keyword or context of a page not added yet).
    bool AddPage(const std::string& file, const std::string& title, int depth, std::string& error);
    bool AddKeyword(const std::string& keyword, const std::string& file, std::string& error);
    bool AddContext(unsigned context, const std::string& file, std::string& error);

    const std::string& Folder() const { return m_strFolder; }
    // The pages in contents order; the first is the start page.
    const std::vector<structHelpPage>& Pages() const { return m_vecPages; }
    // The index entries in the order the index shows them (by their folded text).
    const std::vector<structHelpKeyword>& Keywords() const { return m_vecKeywords; }
    const structHelpPage* FindPage(std::string_view file) const;
    // The page's place in Pages(), or -1.
    int PageIndex(std::string_view file) const;
    // The full path of a page's file in the loaded folder.
    std::string PagePath(std::string_view file) const;

    // The page of the keyword, or null when the index has none.
    const structHelpPage* Lookup(std::string_view keyword) const;
    // Where the index stands for the keyword: the first entry whose folded
    // text is not before the keyword's (the entry itself when it is there);
    // the last entry when every entry comes before it; -1 for an empty index.
    int IndexPosition(std::string_view keyword) const;
    // The page of a context number, or null.
    const structHelpPage* ContextPage(unsigned context) const;

    // The folded form keywords are compared in.
    static std::string FoldKeyword(std::string_view keyword);
    // A name the index accepts for a page file.
    static bool IsPageFileName(std::string_view file);

private:
    void clear();
    // The keyword records of an index file (line, keyword, file), the whole
    // keyword list: sorted in one pass, whatever their order in the file. False with
    // the reason and line of the first record, in file order, that
    // AddKeyword would refuse.
    struct structKeywordRecord {
        int nLine = 0;
        std::string strKeyword;
        std::string strFile;
    };
    bool addKeywords(std::vector<structKeywordRecord> records, int& failedLine, std::string& error);
    // A keyword the index can carry for a page it has; folded receives its folded text.
    bool checkKeyword(const std::string& keyword, const std::string& file, std::string& folded,
                      std::string& error) const;

    std::string m_strFolder;
    std::vector<structHelpPage> m_vecPages;
    std::map<std::string, size_t, std::less<>> m_mapPages; // file -> index
    std::vector<structHelpKeyword> m_vecKeywords;          // kept sorted
    std::map<unsigned, std::string> m_mapContexts;
};
