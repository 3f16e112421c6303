#pragma once
// CSysBlockPage: the logic of one page of the system-block sheet, without
// widgets. The sheet loads a page when its window is first shown, asks every
// shown page to check its fields, and only when all of them passed lets each
// one store into the record. A page never shown is neither asked nor stored:
// its part of the record stays as it was.

#include "sysblock/SysBlockInfo.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

// Why a page refused OK: a string-table message, its numeric arguments, and
// the field that gets the focus (-1: none).
struct structPageError {
    unsigned nStringId = 0;
    std::vector<int> args{};
    int nField = -1;
    // For a grid page: the row of the cell that gets the focus (-1: none).
    int nRow = -1;
    // A message of its own, for a refusal that has no string-table entry
    // (nStringId 0).
    std::string strText{};
    // The texts of the message's %s places, in order.
    std::vector<std::string> texts{};

    // The message with its arguments put in.
    std::string Text() const;
    bool operator==(const structPageError& other) const = default;
};

class CSysBlockPage {
public:
    virtual ~CSysBlockPage() = default;

    // The string id of the page's tab caption.
    virtual unsigned CaptionId() const = 0;
    // The page's tab caption: the caption id's text unless the page's title
    // differs from its project-tree item.
    virtual std::string Title() const;
    // The parts of the record the page's Store writes.
    virtual std::set<EnumSysBlockPart> Parts() const = 0;
    virtual void Load(const structSysBlockInfo& info) = 0;
    // The first failing check, or none.
    virtual std::optional<structPageError> Validate() const { return std::nullopt; }
    // Called only after every shown page passed Validate.
    virtual void Store(structSysBlockInfo& info) const = 0;
    // The model's defaults, into the fields only.
    virtual void Defaults() = 0;

    // Set when the page's window was shown (and loaded) since the sheet opened.
    bool m_bShown = false;
    // Set by the sheet when the page's check failed at the last OK.
    bool m_bError = false;
};

// Reads a trimmed decimal integer; none for an empty or malformed text.
std::optional<long> g_fPageNumber(const std::string& text);
// The whole part of a trimmed decimal number (sign, at most 9 digits, an
// optional fraction); none for anything else (exponents, hexadecimal).
std::optional<long> g_fPageDecimal(const std::string& text);
