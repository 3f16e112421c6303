#pragma once
// CProjectFind: finding and replacing a text across the programs of a
// project, on their files rather than in editor windows. The programs of a
// run are chosen by scope (all programs, the open ones, the current one) and
// kind; each is opened into its data object, searched or changed, and, when
// something was replaced, written back atomically. Encrypted programs are
// left alone and counted nowhere. The runs' texts for the output pane's find
// page and the stored options are made here too; the dialogs and the frame
// only ask the user and show the results.
//
// Programs covered: instruction lists (".IL") and the data block (".DB") by
// their text, ladder (".LD") and SFC (".SFC") programs by their elements'
// texts and comments (see CLDData::FindInProg and CSFCData::FindInProg: a
// replacement never renames an instruction or a chart element).

#include "model/TextSearch.h"

#include <functional>
#include <string>
#include <vector>

class CSimpleDatas;
class CBaseData;

enum EnumProjectFindScope { PROJECT_FIND_ALL = 0, PROJECT_FIND_OPEN = 1, PROJECT_FIND_CURRENT = 2 };

struct structProjectFindOptions {
    std::string strFind;
    std::string strReplace;
    int bMatchCase = 0;
    int bWholeWord = 1;
    int bFindInIL = 1;
    int bFindInLD = 1;
    int bFindInSFC = 1;
    int nScope = PROJECT_FIND_ALL;
};

// One place found by a find run: the program file and where in it.
struct structProjectFindPlace {
    std::string strPath;
    structFindPlace place;
};

struct structProjectFindResult {
    int nOccurrences = 0;
    // The programs searched, and the data block where it holds the text.
    int nFiles = 0;
    // A find run: every place of the occurrences, program by program.
    std::vector<structProjectFindPlace> vecPlaces;
    // Programs whose text changed and was written, and those that could not be written (with why).
    std::vector<std::string> vecWritten;
    std::vector<std::string> vecWriteFailures;
};


class CProjectFind {
public:
    // Reads the seven options ("FindOption", "FindWhat", "bFindInIL",
    // "bFindInLD", "bFindInSFC", "bMatchCase", "bWholeWord"), each only when
    // stored with its type; a scope outside 0-2 becomes 0.
    static void LoadSettings(const CSimpleDatas* store, structProjectFindOptions& options);
    // Writes them in that order (never the replace text).
    static void StoreSettings(CSimpleDatas* store, const structProjectFindOptions& options);

    // The input checks of a run: 0 when it may go, else the message to show.
    // The replace run trims both texts first (the trimmed ones are used and stored).
    static int CheckFindInput(const structProjectFindOptions& options);
    static int CheckReplaceInput(structProjectFindOptions& options);

    // Whether a program file takes part: its kind from the extension, and
    // for scopes 0 and 1 that kind's box checked.
    static bool TakesPart(const std::string& path, const structProjectFindOptions& options);

    // The runs over the program paths of the scope, in order.
    static structProjectFindResult Find(const std::vector<std::string>& paths, const structProjectFindOptions& options);
    // A changed program is written by write (its data object's SaveFile when unset): false with why.
    using WriteProgram = std::function<bool(CBaseData& data, const std::string& path, std::string& why)>;
    static structProjectFindResult Replace(const std::vector<std::string>& paths, const structProjectFindOptions& options,
                                           const WriteProgram& write = {});

    // The lines of the find page: start and summary of a find or a replace run.
    static std::string StartLine(bool bReplace, const std::string& find);
    static std::string SummaryLine(bool bReplace, const std::string& find, const structProjectFindResult& result);
    // The line of a place: the program's name, where in it, and what stands there.
    static std::string PlaceLine(const std::string& programName, const structFindPlace& place);
    // One line per program that could not be written.
    static std::vector<std::string> FailureLines(const structProjectFindResult& result);
};
