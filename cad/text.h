// Text helpers shared by the module. Texts are UTF-8 byte strings; numbers are
// formatted in the C locale whatever the process locale is.
#ifndef RIRUDIR_CAD_TEXT_H_
#define RIRUDIR_CAD_TEXT_H_

#include <string>
#include <string_view>

#include "platform/window/afx_core.h"

// The integer in decimal, as "%d" prints it.
std::string FormatInt(int value);

// The real with six decimals, as "%f" prints it in the C locale
// (FormatReal(2.5) is "2.500000").
std::string FormatReal(double value);

// Index of the first entry of `list` equal to `text` (exact, case-sensitive
// byte comparison), or -1 when there is none.
int FindString(const CStringArray& list, std::string_view text);

// Splits `text` at every byte that occurs in `delimiters` and returns the
// pieces in order, empty pieces skipped: SplitString("a::b:", ":") is
// {"a", "b"}. An empty delimiter set gives the whole text as one piece (or
// nothing for an empty text).
CStringArray SplitString(std::string_view text, std::string_view delimiters);

// `text` with its first comma read as the decimal point when it has no
// point: "0,5" is "0.5", as the people who use this program write numbers.
std::string WithDecimalPoint(std::string text);

// Prints `text` at the host's command line unchanged: no format directives
// are interpreted, so a text holding "%" is safe.
void PrintMessage(std::string_view text);

// Prints `text` like PrintMessage and tells the host that the running
// command failed for that reason (a file it cannot read, no data), so that
// a script run stops after the command instead of typing the answers meant
// for it at the command line.
void PrintFailure(std::string_view text);

#endif  // RIRUDIR_CAD_TEXT_H_
