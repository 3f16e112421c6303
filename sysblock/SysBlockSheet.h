#pragma once
// CSysBlockSheet: the logic of the system-block property sheet. It reads the
// project's system block into a structSysBlockInfo, makes the pages the model
// offers, loads each page when it is first shown, and on OK first asks every
// shown page to check its fields, in the sheet's OK order: the first refusal
// stops OK and nothing is stored. Only when every page passed do all of them
// store, the parts they edit are written into the project's block, and the
// data centre is marked modified. Cancel leaves the block as it was.

#include "sysblock/SysBlockInfo.h"
#include "sysblock/SysBlockPage.h"

#include <memory>
#include <string>
#include <vector>

class CDCenter;

class CSysBlockSheet {
public:
    // The data centre's model and system block: the registered pages
    // (SysBlockPageRegistry.h) the model offers.
    explicit CSysBlockSheet(CDCenter& centre);

    // The pages the model offers (caption string ids, tab order), as the
    // project tree lists them.
    const std::vector<unsigned>& OfferedPages() const { return m_vecOffered; }
    // The pages this sheet shows, in tab order.
    size_t PageCount() const { return m_vecPages.size(); }
    CSysBlockPage& Page(size_t index) { return *m_vecPages[index]; }
    const CSysBlockPage& Page(size_t index) const { return *m_vecPages[index]; }
    // The shown page of a tree item's index among the offered pages (0 when
    // that page is not shown here).
    size_t StartPage(int offeredIndex) const;
    // A page's tab was shown: it loads from the record the first time.
    void ShowPage(size_t index);
    // The pages (their indexes) in the order OK checks and stores them.
    std::vector<size_t> OkOrder() const;

    struct structOkResult {
        bool bStored = false;
        size_t nPage = 0; // the refusing page (when not stored)
        structPageError error;
    };
    structOkResult OnOK();

    const structSysBlockInfo& Info() const { return m_info; }

private:
    CDCenter& m_centre;
    structSysBlockInfo m_info;
    std::vector<unsigned> m_vecOffered;
    std::vector<std::unique_ptr<CSysBlockPage>> m_vecPages;
    std::vector<int> m_vecOkRanks; // of each page
};
