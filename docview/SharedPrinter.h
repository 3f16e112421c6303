#pragma once
// The printer every view prints to: the print setup command (57606) sets its
// paper, orientation and margins once for all views, and the views' print
// and preview start from it.

class QPrinter;

QPrinter& g_fSharedPrinter();
