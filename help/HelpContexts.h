#pragma once
// Context numbers of help topics. A window or dialog asks for the topic of
// its resource (the base plus its resource id): the editors by the resource
// id of their document template, a dialog by its own. The help's index maps
// the numbers to pages; a number it lacks shows the start page.

namespace help {

constexpr unsigned k_nContextBase = 0x20000;
constexpr unsigned g_fResourceContext(int resourceId) { return k_nContextBase + static_cast<unsigned>(resourceId); }

// The main window's topic (the start page).
constexpr unsigned k_nMainFrameContext = g_fResourceContext(128);
// The ladder's block comment (dialog 207).
constexpr unsigned k_nBlockCommentContext = g_fResourceContext(207);
static_assert(k_nBlockCommentContext == 0x200CF);
// The ladder's instruction dialog with operand rows (dialog 201).
constexpr unsigned k_nInstructionWizardContext = g_fResourceContext(201);

// The system-block sheet asks for the topic of the page it shows: the base
// plus the string id of the page's caption (model/StringIds.h). A page
// without a topic of its own shows the sheet's, the base plus the sheet's
// caption (62187 "系统块").
constexpr unsigned k_nSystemBlockBase = 0x40000;
constexpr unsigned k_nSystemBlockRange = 0x10000;
constexpr unsigned g_fSystemBlockPageContext(unsigned captionId) { return k_nSystemBlockBase + captionId; }
constexpr unsigned k_nSystemBlockContext = g_fSystemBlockPageContext(62187);

// The topic a context number falls back on when the help has none for it:
// a system-block page's is the sheet's; 0 for the others.
constexpr unsigned g_fFallbackContext(unsigned context)
{
    const bool page = context >= k_nSystemBlockBase && context < k_nSystemBlockBase + k_nSystemBlockRange;
    return page && context != k_nSystemBlockContext ? k_nSystemBlockContext : 0;
}

} // namespace help
