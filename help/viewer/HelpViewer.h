#pragma once
// CHelpViewer: the help window. A page browser with back and forward, beside
// three tabs: the contents (the pages as a tree), the index (keywords, found
// as they are typed) and the search (the words of every page). All it knows
// comes from the help folder's index (CHelpCatalogue) and search
// (CHelpSearch); it only shows pages of that folder and follows no link out
// of it.
//
// The main window asks it for a keyword (F1 on an instruction or a message
// code), for a context number (F1 where no keyword applies, the block
// comment) or for the contents (Help topics).
//
// The window opens where the user last left it (kept in the registry given
// it), the first time in the middle of its screen, and always wholly on the
// screen it stands on, shrunk when the screen is smaller than the window.

#include "help/HelpCatalogue.h"
#include "help/HelpSearch.h"

#include <QWidget>

#include <string>

class QAction;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTextBrowser;
class QTreeWidget;
class QTreeWidgetItem;
class QUrl;
namespace platform { class CRegistry; }

class CHelpViewer : public QWidget {
    Q_OBJECT
public:
    static constexpr int k_nContentsTab = 0;
    static constexpr int k_nIndexTab = 1;
    static constexpr int k_nSearchTab = 2;

    explicit CHelpViewer(QWidget* parent = nullptr);
    // The place the window was left in is written where it is kept.
    ~CHelpViewer() override;

    // Where the window's place is kept between runs; null: not kept.
    static constexpr const char* k_strPlaceKey = "Software\\Halvex\\Tarvik\\Help";
    static constexpr const char* k_strPlaceValue = "Geometry";
    void SetPlaceStore(platform::CRegistry* registry) { m_pPlaceStore = registry; }

    // Reads the help of a folder; false, with the reason on the page side
    // and in LastError, when it cannot be read.
    bool Open(const std::string& folder);
    bool IsOpen() const { return m_bOpen; }
    const std::string& LastError() const { return m_strError; }
    const CHelpCatalogue& Catalogue() const { return m_catalogue; }

    // The window with the contents on the start page.
    void ShowContents();
    // The window with the contents on the page of a context number, or of
    // the number it falls back on (help/HelpContexts.h), or the start page
    // when the help knows neither.
    void ShowContext(unsigned context);
    // The window with the index at the keyword and the keyword's page; when
    // the index lacks it, the start page beside the index standing at the
    // nearest keyword. True when found.
    bool ShowKeyword(const std::string& keyword);
    // Shows a page of the help ("MOV.html", with an optional "#anchor").
    bool ShowPage(const std::string& file);
    // The page shown ("" when none).
    std::string CurrentPage() const;

    QTabWidget* Tabs() const { return m_pTabs; }
    QTreeWidget* ContentsTree() const { return m_pContents; }
    QLineEdit* IndexEdit() const { return m_pIndexEdit; }
    QListWidget* IndexList() const { return m_pIndexList; }
    QPushButton* IndexShowButton() const { return m_pIndexShow; }
    QLineEdit* SearchEdit() const { return m_pSearchEdit; }
    QPushButton* SearchButton() const { return m_pSearchButton; }
    QListWidget* SearchResults() const { return m_pSearchResults; }
    QTextBrowser* Browser() const { return m_pBrowser; }
    QAction* BackAction() const { return m_pBack; }
    QAction* ForwardAction() const { return m_pForward; }
    QAction* HomeAction() const { return m_pHome; }

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void raiseWindow();
    // The first showing: the kept place, else the default size in the
    // middle of the screen.
    void placeFirst();
    // Moved and, where need be, shrunk to lie wholly on its screen.
    void fitOnScreen();
    void keepPlace();
    void fillContents();
    void fillIndex();
    void indexTextChanged(const QString& text);
    void openIndexEntry();
    void runSearch();
    void openSearchHit();
    void linkClicked(const QUrl& url);
    void sourceChanged(const QUrl& url);
    void showError(const std::string& text);

    CHelpCatalogue m_catalogue;
    CHelpSearch m_search;
    bool m_bOpen = false;
    std::string m_strError;
    std::vector<QTreeWidgetItem*> m_vecItems; // by page index

    QTabWidget* m_pTabs = nullptr;
    QTreeWidget* m_pContents = nullptr;
    QLineEdit* m_pIndexEdit = nullptr;
    QListWidget* m_pIndexList = nullptr;
    QPushButton* m_pIndexShow = nullptr;
    QLineEdit* m_pSearchEdit = nullptr;
    QPushButton* m_pSearchButton = nullptr;
    QListWidget* m_pSearchResults = nullptr;
    QTextBrowser* m_pBrowser = nullptr;
    QAction* m_pBack = nullptr;
    QAction* m_pForward = nullptr;
    QAction* m_pHome = nullptr;
    bool m_bSyncingIndex = false;
    platform::CRegistry* m_pPlaceStore = nullptr;
    bool m_bPlaced = false;
};
