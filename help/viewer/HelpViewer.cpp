#include "help/viewer/HelpViewer.h"

#include "help/HelpContexts.h"

#include "model/StringTable.h"
#include "platform/PathUtil.h"
#include "platform/Registry.h"
#include "platform/qt/WindowPlacement.h"

#include <QAction>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolBar>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {

constexpr unsigned k_nTitle = 64440;
constexpr unsigned k_nContents = 64441;
constexpr unsigned k_nIndex = 64442;
constexpr unsigned k_nSearch = 64443;
constexpr unsigned k_nBack = 64444;
constexpr unsigned k_nForward = 64445;
constexpr unsigned k_nHome = 64446;
constexpr unsigned k_nIndexPrompt = 64447;
constexpr unsigned k_nIndexShow = 64448;
constexpr unsigned k_nSearchPrompt = 64449;
constexpr unsigned k_nSearchRun = 64450;
constexpr unsigned k_nSearchNone = 64451;
constexpr unsigned k_nCannotOpen = 64452;
constexpr unsigned k_nNoPage = 64454;
constexpr unsigned k_nSearchEmpty = 64455;

constexpr int k_nDefaultWidth = 960;
constexpr int k_nDefaultHeight = 640;

QString text(unsigned id) { return QString::fromStdString(g_fLoadString(id)); }
QString filled(unsigned id, const std::string& value) { return QString::fromStdString(g_fLoadFilledString(id, {value})); }

constexpr int k_nFileRole = Qt::UserRole;

} // namespace

CHelpViewer::CHelpViewer(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName("HelpViewer");
    setWindowTitle(text(k_nTitle));
    resize(k_nDefaultWidth, k_nDefaultHeight);

    auto* tools = new QToolBar(this);
    m_pBack = tools->addAction(text(k_nBack));
    m_pForward = tools->addAction(text(k_nForward));
    m_pHome = tools->addAction(text(k_nHome));
    m_pBack->setShortcut(QKeySequence::Back);
    m_pForward->setShortcut(QKeySequence::Forward);
    m_pBack->setEnabled(false);
    m_pForward->setEnabled(false);

    m_pTabs = new QTabWidget(this);
    m_pContents = new QTreeWidget(m_pTabs);
    m_pContents->setObjectName("HelpContents");
    m_pContents->setHeaderHidden(true);
    m_pTabs->addTab(m_pContents, text(k_nContents));

    auto* indexPage = new QWidget(m_pTabs);
    auto* indexLayout = new QVBoxLayout(indexPage);
    indexLayout->addWidget(new QLabel(text(k_nIndexPrompt), indexPage));
    m_pIndexEdit = new QLineEdit(indexPage);
    m_pIndexEdit->setObjectName("HelpIndexEdit");
    indexLayout->addWidget(m_pIndexEdit);
    m_pIndexList = new QListWidget(indexPage);
    m_pIndexList->setObjectName("HelpIndexList");
    indexLayout->addWidget(m_pIndexList);
    m_pIndexShow = new QPushButton(text(k_nIndexShow), indexPage);
    indexLayout->addWidget(m_pIndexShow);
    m_pTabs->addTab(indexPage, text(k_nIndex));

    auto* searchPage = new QWidget(m_pTabs);
    auto* searchLayout = new QVBoxLayout(searchPage);
    searchLayout->addWidget(new QLabel(text(k_nSearchPrompt), searchPage));
    m_pSearchEdit = new QLineEdit(searchPage);
    m_pSearchEdit->setObjectName("HelpSearchEdit");
    searchLayout->addWidget(m_pSearchEdit);
    m_pSearchButton = new QPushButton(text(k_nSearchRun), searchPage);
    searchLayout->addWidget(m_pSearchButton);
    m_pSearchResults = new QListWidget(searchPage);
    m_pSearchResults->setObjectName("HelpSearchResults");
    searchLayout->addWidget(m_pSearchResults);
    m_pTabs->addTab(searchPage, text(k_nSearch));

    m_pBrowser = new QTextBrowser(this);
    m_pBrowser->setObjectName("HelpBrowser");
    m_pBrowser->setOpenLinks(false);
    m_pBrowser->setOpenExternalLinks(false);

    auto* splitter = new QSplitter(this);
    splitter->addWidget(m_pTabs);
    splitter->addWidget(m_pBrowser);
    splitter->setStretchFactor(1, 3);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tools);
    layout->addWidget(splitter);

    connect(m_pBack, &QAction::triggered, m_pBrowser, &QTextBrowser::backward);
    connect(m_pForward, &QAction::triggered, m_pBrowser, &QTextBrowser::forward);
    connect(m_pHome, &QAction::triggered, this, [this] {
        if (!m_catalogue.Pages().empty()) ShowPage(m_catalogue.Pages().front().strFile);
    });
    connect(m_pBrowser, &QTextBrowser::backwardAvailable, m_pBack, &QAction::setEnabled);
    connect(m_pBrowser, &QTextBrowser::forwardAvailable, m_pForward, &QAction::setEnabled);
    connect(m_pBrowser, &QTextBrowser::anchorClicked, this, &CHelpViewer::linkClicked);
    connect(m_pBrowser, &QTextBrowser::sourceChanged, this, &CHelpViewer::sourceChanged);
    connect(m_pContents, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        if (item) ShowPage(item->data(0, k_nFileRole).toString().toStdString());
    });
    connect(m_pContents, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        if (item) ShowPage(item->data(0, k_nFileRole).toString().toStdString());
    });
    connect(m_pIndexEdit, &QLineEdit::textEdited, this, &CHelpViewer::indexTextChanged);
    connect(m_pIndexEdit, &QLineEdit::returnPressed, this, &CHelpViewer::openIndexEntry);
    connect(m_pIndexList, &QListWidget::itemActivated, this, [this] { openIndexEntry(); });
    connect(m_pIndexList, &QListWidget::itemDoubleClicked, this, [this] { openIndexEntry(); });
    connect(m_pIndexShow, &QPushButton::clicked, this, &CHelpViewer::openIndexEntry);
    connect(m_pSearchEdit, &QLineEdit::returnPressed, this, &CHelpViewer::runSearch);
    connect(m_pSearchButton, &QPushButton::clicked, this, &CHelpViewer::runSearch);
    connect(m_pSearchResults, &QListWidget::itemActivated, this, [this] { openSearchHit(); });
    connect(m_pSearchResults, &QListWidget::itemClicked, this, [this] { openSearchHit(); });
}

bool CHelpViewer::Open(const std::string& folder)
{
    m_bOpen = m_catalogue.Load(folder, m_strError);
    m_search = CHelpSearch();
    fillContents();
    fillIndex();
    m_pSearchResults->clear();
    if (!m_bOpen) {
        showError(g_fLoadFilledString(k_nCannotOpen, {m_strError}));
        return false;
    }
    m_strError.clear();
    return true;
}

void CHelpViewer::fillContents()
{
    m_pContents->clear();
    m_vecItems.clear();
    std::vector<QTreeWidgetItem*> parents;
    for (const structHelpPage& page : m_catalogue.Pages()) {
        parents.resize(static_cast<size_t>(page.nDepth));
        QTreeWidgetItem* item = parents.empty() ? new QTreeWidgetItem(m_pContents)
                                                : new QTreeWidgetItem(parents.back());
        item->setText(0, QString::fromStdString(page.strTitle));
        item->setData(0, k_nFileRole, QString::fromStdString(page.strFile));
        parents.push_back(item);
        m_vecItems.push_back(item);
    }
}

void CHelpViewer::fillIndex()
{
    m_pIndexList->clear();
    for (const structHelpKeyword& entry : m_catalogue.Keywords()) {
        auto* item = new QListWidgetItem(QString::fromStdString(entry.strKeyword), m_pIndexList);
        item->setData(k_nFileRole, QString::fromStdString(entry.strFile));
    }
}

CHelpViewer::~CHelpViewer()
{
    if (isVisible()) keepPlace();
}

void CHelpViewer::raiseWindow()
{
    if (!m_bPlaced) {
        placeFirst();
        m_bPlaced = true;
    }
    show();
    fitOnScreen();
    raise();
    activateWindow();
}

void CHelpViewer::placeFirst()
{
    std::string kept;
    if (m_pPlaceStore && m_pPlaceStore->QueryBinary(k_strPlaceKey, k_strPlaceValue, kept) &&
        restoreGeometry(QByteArray(kept.data(), static_cast<qsizetype>(kept.size()))))
        return;
    const QScreen* on = QGuiApplication::primaryScreen();
    if (!on) return;
    QRect place(QPoint(), QSize(k_nDefaultWidth, k_nDefaultHeight).boundedTo(on->availableGeometry().size()));
    place.moveCenter(on->availableGeometry().center());
    setGeometry(place);
}

void CHelpViewer::fitOnScreen()
{
    const QScreen* on = screen();
    if (!on) return;
    const QRect area = on->availableGeometry();
    // The frame (title bar, borders) must fit too.
    const QRect frame = frameGeometry();
    const QMargins margins(geometry().left() - frame.left(), geometry().top() - frame.top(),
                           frame.right() - geometry().right(), frame.bottom() - geometry().bottom());
    const QRect fitted = g_fMovedInside(QRect(frame.topLeft(), frame.size().boundedTo(area.size())), area);
    if (fitted != frame) setGeometry(fitted.marginsRemoved(margins));
}

void CHelpViewer::keepPlace()
{
    if (!m_pPlaceStore || !m_bPlaced) return;
    const QByteArray place = saveGeometry();
    m_pPlaceStore->SetBinary(k_strPlaceKey, k_strPlaceValue, std::string(place.constData(), static_cast<size_t>(place.size())));
}

void CHelpViewer::hideEvent(QHideEvent* event)
{
    keepPlace();
    QWidget::hideEvent(event);
}

void CHelpViewer::showError(const std::string& message)
{
    m_pBrowser->setHtml("<p>" + QString::fromStdString(message).toHtmlEscaped() + "</p>");
}

void CHelpViewer::ShowContents()
{
    raiseWindow();
    m_pTabs->setCurrentIndex(k_nContentsTab);
    if (m_bOpen && !m_catalogue.Pages().empty()) ShowPage(m_catalogue.Pages().front().strFile);
}

void CHelpViewer::ShowContext(unsigned context)
{
    raiseWindow();
    m_pTabs->setCurrentIndex(k_nContentsTab);
    if (!m_bOpen || m_catalogue.Pages().empty()) return;
    const structHelpPage* page = m_catalogue.ContextPage(context);
    if (!page && help::g_fFallbackContext(context)) page = m_catalogue.ContextPage(help::g_fFallbackContext(context));
    ShowPage(page ? page->strFile : m_catalogue.Pages().front().strFile);
}

bool CHelpViewer::ShowKeyword(const std::string& keyword)
{
    raiseWindow();
    m_pTabs->setCurrentIndex(k_nIndexTab);
    m_pIndexEdit->setText(QString::fromStdString(keyword));
    indexTextChanged(m_pIndexEdit->text());
    if (!m_bOpen || m_catalogue.Pages().empty()) return false;
    // The page of the keyword; without one the start page stays beside the index.
    const structHelpPage* page = m_catalogue.Lookup(keyword);
    ShowPage(page ? page->strFile : m_catalogue.Pages().front().strFile);
    return page != nullptr;
}

void CHelpViewer::indexTextChanged(const QString& typed)
{
    const int at = m_catalogue.IndexPosition(typed.toStdString());
    if (at < 0) return;
    m_pIndexList->setCurrentRow(at);
    m_pIndexList->scrollToItem(m_pIndexList->item(at), QAbstractItemView::PositionAtTop);
}

void CHelpViewer::openIndexEntry()
{
    QListWidgetItem* item = m_pIndexList->currentItem();
    if (item) ShowPage(item->data(k_nFileRole).toString().toStdString());
}

void CHelpViewer::runSearch()
{
    m_pSearchResults->clear();
    if (!m_bOpen) return;
    if (!m_search.IsIndexed()) m_search.Index(m_catalogue);
    const std::string query = m_pSearchEdit->text().trimmed().toStdString();
    if (query.empty()) {
        // Nothing to look for: say what to type, not that nothing was found.
        auto* item = new QListWidgetItem(text(k_nSearchEmpty), m_pSearchResults);
        item->setFlags(Qt::NoItemFlags);
        return;
    }
    const std::vector<structHelpHit> hits = m_search.Find(query);
    if (hits.empty()) {
        auto* item = new QListWidgetItem(filled(k_nSearchNone, query), m_pSearchResults);
        item->setFlags(Qt::NoItemFlags);
        return;
    }
    for (const structHelpHit& hit : hits) {
        auto* item = new QListWidgetItem(QString::fromStdString(hit.strTitle), m_pSearchResults);
        item->setData(k_nFileRole, QString::fromStdString(hit.strFile));
        item->setToolTip(QString::fromStdString(hit.strExcerpt));
    }
}

void CHelpViewer::openSearchHit()
{
    QListWidgetItem* item = m_pSearchResults->currentItem();
    if (!item) return;
    const QString file = item->data(k_nFileRole).toString();
    if (!file.isEmpty()) ShowPage(file.toStdString());
}

bool CHelpViewer::ShowPage(const std::string& file)
{
    const size_t hash = file.find('#');
    const std::string name = file.substr(0, hash);
    if (!m_bOpen || !m_catalogue.FindPage(name) || !platform::g_fPathIsFile(m_catalogue.PagePath(name))) {
        showError(g_fLoadFilledString(k_nNoPage, {name}));
        return false;
    }
    QUrl url = QUrl::fromLocalFile(QString::fromStdString(m_catalogue.PagePath(name)));
    if (hash != std::string::npos) url.setFragment(QString::fromStdString(file.substr(hash + 1)));
    if (m_pBrowser->source() == url) m_pBrowser->reload();
    else m_pBrowser->setSource(url);
    return true;
}

std::string CHelpViewer::CurrentPage() const
{
    const QUrl source = m_pBrowser->source();
    return source.isLocalFile() ? QFileInfo(source.toLocalFile()).fileName().toStdString() : std::string();
}

void CHelpViewer::linkClicked(const QUrl& url)
{
    // Only pages of this help: a link elsewhere (another folder, the web) is not followed.
    if (url.isRelative() && url.path().isEmpty() && url.hasFragment()) {
        m_pBrowser->scrollToAnchor(url.fragment());
        return;
    }
    QString file;
    if (url.isRelative()) file = url.path();
    else if (url.isLocalFile()) file = QFileInfo(url.toLocalFile()).fileName();
    else return;
    if (url.isLocalFile() &&
        QFileInfo(url.toLocalFile()).absolutePath() != QFileInfo(QString::fromStdString(m_catalogue.Folder())).absoluteFilePath())
        return;
    std::string target = file.toStdString();
    if (url.hasFragment()) target += "#" + url.fragment().toStdString();
    ShowPage(target);
}

void CHelpViewer::sourceChanged(const QUrl& url)
{
    // The contents follow the page shown (also after back and forward).
    if (!url.isLocalFile()) return;
    const int index = m_catalogue.PageIndex(QFileInfo(url.toLocalFile()).fileName().toStdString());
    if (index < 0 || static_cast<size_t>(index) >= m_vecItems.size()) return;
    QTreeWidgetItem* item = m_vecItems[static_cast<size_t>(index)];
    const QSignalBlocker block(m_pContents);
    m_pContents->setCurrentItem(item);
    m_pContents->scrollToItem(item);
}
