#pragma once
// The pages of the system-block sheet. The library that builds a page
// registers it once, as a descriptor: its caption, which models offer it,
// its place among the tabs and in the OK sequence, and the makers of its
// page and of its view. The sheet, its views and the project tree read the
// registry; none of them lists pages of its own.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CDCenter;
class CSysBlockPage;
class CSysBlockPageView;
class IHWLexer;
class QWidget;
struct structModCharacter;

// Whether a model offers the page: its feature record and its hardware
// definition (null: none).
using SysBlockPageOffer = std::function<bool(const structModCharacter& features, IHWLexer* hardware)>;
// The page's logic over the data centre's model and system block.
using SysBlockPageMaker = std::function<std::unique_ptr<CSysBlockPage>(CDCenter&)>;
// The page's widget (SysBlockPageView.h) for a page the maker made.
using SysBlockPageViewMaker = std::function<CSysBlockPageView*(CSysBlockPage&, QWidget*)>;

struct structSysBlockPageDescriptor {
    // The string id of the page's tab caption and tree item (model/StringIds.h).
    unsigned nCaptionId = 0;
    SysBlockPageOffer fnOffered{};
    // Tabs and tree items go in ascending tab rank; on OK the shown pages
    // check and store in ascending OK rank.
    int nTabRank = 0;
    int nOkRank = 0;
    SysBlockPageMaker fnMakePage{};
    SysBlockPageViewMaker fnMakeView{};
};

// Offered by every model.
SysBlockPageOffer g_fOfferedAlways();
// Offered by a model whose feature word is not zero.
SysBlockPageOffer g_fOfferedBy(uint16_t structModCharacter::*word);

// A later registration under the same caption id replaces the earlier one.
void g_fRegisterSysBlockPage(structSysBlockPageDescriptor descriptor);
// Every registered page, in tab order.
std::vector<structSysBlockPageDescriptor> g_fSysBlockPageDescriptors();
// The registered page of a caption id, or null.
const structSysBlockPageDescriptor* g_fFindSysBlockPage(unsigned captionId);
