#pragma once
// What the tests of a project's files on disk share: the bytes of every file
// of a folder (to see that nothing was written), a write by another program,
// and a contact entered in the ladder with the user's keys.

#include "editors/ladder/LadderDoc.h"
#include "editors/ladder/LadderManualInputDlg.h"
#include "editors/ladder/LadderView.h"
#include "platform/AtomicFile.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

using FolderBytes = std::map<std::string, std::string>;
inline FolderBytes g_fFolderBytes(const std::string& folder)
{
    FolderBytes files;
    // The lock file says since when this IDE holds the project, which opening
    // it again renews: it is no file of the project's.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        const bool lock = name.size() > 5 && name.front() == '.' && name.ends_with(".lock");
        if (entry.is_regular_file() && !lock) platform::g_fReadWholeFile(entry.path().string(), files[entry.path().string()]);
    }
    return files;
}

// Another program writing a file (in place, not through the IDE's writer).
inline void g_fWriteBehind(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The user enters "LD <element>" at the caret of the ladder, with the keys.
inline void g_fTypeContact(CLadderView& view, const char* element)
{
    view.setFocus();
    QTest::keyClick(&view, Qt::Key_L);
    ASSERT_TRUE(view.IsInputDialogOpen());
    QTest::keyClicks(view.InputDialog()->Edit(), QString("D ") + element);
    QTest::keyClick(view.InputDialog()->Edit(), Qt::Key_Return);
    ASSERT_TRUE(view.GetDocument()->IsModified());
}
