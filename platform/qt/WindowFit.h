#pragma once
// How tables and dialogs fit what they show, one rule for every screen:
// a table's column is never narrower than its title and its usual content,
// and a dialog opens at a size that shows its fields and its tables' columns
// whole (within the screen). Dialogs follow the rule when they first show,
// once the window fitter is installed on the application.

class QObject;
class QTableView;
class QWidget;

// Widens every shown column of the table to its title and to the content of
// the rows in view; a column is never made narrower than it is.
void g_fFitColumnsToContents(QTableView* view);
// The width the table needs to show all its shown columns side by side.
int g_fFullTableWidth(const QTableView* view);
// Fits the tables of the window (columns, and a minimum width that shows
// them, kept within the screen) and makes the window at least as large as
// its layout asks.
void g_fFitWindowToContents(QWidget* window);
// From now on every dialog of the application is fitted when it first shows.
void g_fInstallWindowFitter(QObject* application);
