#pragma once
// Full-text search over the help's pages. A query is split at blanks into
// words; a page is found when every word occurs in its title or text (ASCII
// letters of either case match each other; Chinese words match as written,
// anywhere inside the text, since Chinese text has no blanks between words).
// Pages whose title holds the words come first, then by how often the words
// occur, then in contents order. Each hit carries a short excerpt around the
// first place a word occurs.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class CHelpCatalogue;

// The visible text of an HTML page: tags dropped (the content of <head>,
// <script> and <style> too), character references decoded, blanks and
// line breaks folded into single spaces, block ends into line breaks.
std::string g_fHtmlToText(std::string_view html);

struct structHelpHit {
    std::string strFile;
    std::string strTitle;
    std::string strExcerpt;
    int nScore = 0;
};

class CHelpSearch {
public:
    // Reads a page's text (the HTML of its file); false when it cannot.
    using PageReader = std::function<bool(const std::string& file, std::string& html)>;

    // Takes the texts of the catalogue's pages through the reader (the files
    // of the loaded folder when no reader is given); pages that cannot be
    // read are searched by their titles alone and named by MissingPages.
    void Index(const CHelpCatalogue& catalogue, PageReader reader = {});
    bool IsIndexed() const { return m_bIndexed; }
    const std::vector<std::string>& MissingPages() const { return m_vecMissing; }

    std::vector<structHelpHit> Find(std::string_view query) const;

    // The words of a query (split at ASCII and full-width blanks).
    static std::vector<std::string> QueryWords(std::string_view query);

private:
    struct structEntry {
        std::string strFile;
        std::string strTitle;
        std::string strText;
        std::string strFoldedTitle;
        std::string strFoldedText;
    };
    std::vector<structEntry> m_vecEntries;
    std::vector<std::string> m_vecMissing;
    bool m_bIndexed = false;
};
