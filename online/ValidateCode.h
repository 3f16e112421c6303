#pragma once
// CValidateCode: the logic of the confirmation-code dialog shown before a
// command erases data in the PLC. A new code is drawn for every dialog: two
// successive values of a pseudo-random source, written in decimal and
// joined, of which the last four characters count. The typed text must equal
// the code byte for byte; a wrong one is refused with a message and the
// dialog stays open.

#include <functional>
#include <string>

class CValidateCode {
public:
    // One value of the random source (non-negative).
    using RandomSource = std::function<int()>;

    // Without a source, a generator seeded with the current time is used.
    explicit CValidateCode(const RandomSource& random = RandomSource());

    const std::string& Code() const { return m_strCode; }
    // True when typed is the code (the dialog closes with OK); otherwise the
    // refusal is shown and the dialog stays open with the typed text.
    bool Accept(const std::string& typed) const;

    // The code of two drawn values.
    static std::string MakeCode(int first, int second);
    // The default source: a generator seeded with the current time.
    static RandomSource TimeSeededSource();

private:
    std::string m_strCode;
};

// Shows the dialog modally; true when it closed with OK.
using ValidateDlgRunner = std::function<bool(const CValidateCode&)>;
