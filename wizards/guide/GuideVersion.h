#pragma once
// The version record of a wizard plug-in. It is a block of text in the
// library's own ELF section "tarvik_version", so the IDE reads it from the
// file without loading the library. The block is a run of NUL-terminated
// entries "<table>\<key>=<value>", ended by an empty entry; a wizard's
// entries sit in the table "040904B0".
//
// A plug-in declares its record once, in one source file:
//     TARVIK_VERSION_RECORD(
//         "040904B0\\CompanyName=Halvex\0"
//         "040904B0\\Comments=Instruction Guide\0"
//         "040904B0\\InternalName=PTO\0");

// "InterfaceVersion" names the layout of the exchanged records
// (k_nGuideInterfaceVersion); the IDE runs a wizard of its own layout or of
// an older one it still knows (k_nGuideOldestInterfaceVersion).
// A plug-in writes it with TARVIK_INTERFACE_VERSION_ENTRY, after including
// GuideRecords.h.

#define TARVIK_VERSION_SECTION "tarvik_version"

#define TARVIK_VERSION_RECORD(entries)                                                               \
    extern "C" __attribute__((section(TARVIK_VERSION_SECTION), used, visibility("default")))        \
    const char g_tarvikVersionRecord[] = entries "\0"

#define TARVIK_GUIDE_TEXT2(x) #x
#define TARVIK_GUIDE_TEXT(x) TARVIK_GUIDE_TEXT2(x)
#define TARVIK_INTERFACE_VERSION_ENTRY \
    "040904B0\\InterfaceVersion=" TARVIK_GUIDE_TEXT(TARVIK_GUIDE_INTERFACE_VERSION) "\0"
