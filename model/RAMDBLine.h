#pragma once
// One data-block line made from a register read out of the PLC's RAM, as
// "D%d\t\t%d\n" (or "R%d..."): the register and its value as a signed 16-bit
// number. The formatter rewrites it in place into the data block's own form:
// the register in upper case without leading zeros, two tabs, the value in
// decimal without leading zeros or "+", one closing line feed; a carriage
// return is dropped. A line that is no such register line is left untouched
// and false is returned.

#include <string>

bool g_fFormatRAMDBLine(std::string& line);
