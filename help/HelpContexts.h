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

} // namespace help
