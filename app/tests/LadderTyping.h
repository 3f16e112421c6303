#pragma once
// Typing a ladder instruction at the caret as a user does: a letter opens the
// view's input pop-up, the rest of the line goes into it, Enter places it.

#include "editors/ladder/LadderManualInputDlg.h"
#include "editors/ladder/LadderView.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <string>

inline ::testing::AssertionResult g_fTypeLadderLine(CLadderView& view, const std::string& line)
{
    QTest::keyClick(&view, static_cast<char>(line[0]));
    if (!view.IsInputDialogOpen()) return ::testing::AssertionFailure() << "no input pop-up for " << line;
    QTest::keyClicks(view.InputDialog()->Edit(), QString::fromStdString(line.substr(1)));
    QTest::keyClick(view.InputDialog()->Edit(), Qt::Key_Return);
    if (view.IsInputDialogOpen()) return ::testing::AssertionFailure() << line << " was not placed";
    return ::testing::AssertionSuccess();
}
