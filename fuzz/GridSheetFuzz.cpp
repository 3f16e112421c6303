// Spreadsheet files read into a grid: a file that reads gives a grid within
// the limits, which writes and reads back to the same texts; a file that is
// refused leaves the grid as it was.
#include "FuzzInput.h"

#include "tables/grid/GridModel.h"
#include "tables/grid/GridSpreadsheet.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes = g_fFuzzBytes(data, size);
    CGridModel grid;
    grid.SetTitles("|keep");
    std::string error;
    // Read for a table of three columns that takes no leading digit in its
    // second: the rows in doubt are rows of the sheet, in order; a sheet
    // without them reads as it does with nobody to ask.
    const CGridSpreadsheet::CellFits fits = [](int, int col, const std::string& text) {
        return col != 1 || text.empty() || text[0] < '0' || text[0] > '9';
    };
    CGridModel asked, unasked;
    std::vector<int> inDoubt;
    const bool askedRead = CGridSpreadsheet::Read(asked, bytes, &error, fits, &inDoubt);
    const bool unaskedRead = CGridSpreadsheet::Read(unasked, bytes, &error, fits);
    g_fFuzzCheck(unaskedRead == (askedRead && inDoubt.empty()), "only rows in doubt refuse a sheet nobody is asked about");
    for (size_t i = 0; askedRead && i < inDoubt.size(); ++i)
        g_fFuzzCheck(inDoubt[i] >= 0 && inDoubt[i] < asked.Rows() && (i == 0 || inDoubt[i - 1] < inDoubt[i]),
                     "the rows in doubt are the sheet's, each once");
    if (!CGridSpreadsheet::Read(grid, bytes, &error)) {
        g_fFuzzCheck(!error.empty(), "a refused file says why");
        g_fFuzzCheck(grid.Titles() == "|keep" && grid.Rows() == 1, "a refused file changes nothing");
        return 0;
    }
    g_fFuzzCheck(grid.Rows() <= CGridSpreadsheet::k_nMaxRows && grid.Cols() <= CGridSpreadsheet::k_nMaxCols,
                 "the grid keeps to the limits");
    std::string written;
    if (!CGridSpreadsheet::Write(grid, written, &error)) return 0;  // a text XML cannot carry
    CGridModel back;
    g_fFuzzCheck(CGridSpreadsheet::Read(back, written, &error), "a written sheet reads");
    g_fFuzzCheck(back.Rows() == grid.Rows() && back.Cols() == grid.Cols(), "the size comes back");
    for (int r = 0; r < grid.Rows(); ++r)
        for (int c = 0; c < grid.Cols(); ++c) g_fFuzzCheck(back.Text(r, c) == grid.Text(r, c), "the texts come back");
    return 0;
}
