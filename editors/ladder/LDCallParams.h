#pragma once
// CLDCallParams: what the subroutine call dialog shows and builds, without
// widgets. The subroutines offered are the project's subroutine files other
// than the calling program itself; a subroutine's parameters are those its
// local variables give (CLVTList::GetParameters: the order and the count a
// CALL must pass, which the compile checks), taken from its open editor when
// there is one (unsaved changes count) and otherwise read from its program
// file of any kind. The call line is "CALL", the subroutine and the passed
// values, one blank apart.

#include "model/FileProp.h"

#include <string>
#include <vector>

class CLVTList;

class CLDCallParams {
public:
    struct structSubroutine {
        std::string strCaption;
        int nFileID = 0;
    };
    struct structParam {
        std::string strName, strAddress, strIOType, strDataType, strComment;
    };
    // The outcome of reading the passed values.
    struct structValues {
        bool bOk = true;
        std::string strText;  // the values, one blank apart
        int nBadRow = 0;      // the first refused row (from 1)
        unsigned nMessage = 0;
    };

    // ownFileId: the calling program's file; existing: the whole text of the
    // call being changed ("" for a new call).
    CLDCallParams(int ownFileId, const FilePropList* files, const std::string& existing);

    const std::string& CalledName() const { return m_strCalled; }
    const std::string& PassedValues() const { return m_strValues; }
    bool IsChange() const { return !m_strExisting.empty(); }
    // Sorted by caption.
    const std::vector<structSubroutine>& Subroutines() const { return m_vecSubs; }
    // The parameters of the subroutine file; empty when it cannot be read.
    std::vector<structParam> Parameters(int fileId) const;
    static std::vector<structParam> ParametersOf(const CLVTList& list);
    // The passed values of the call, one per parameter row (surplus dropped).
    std::vector<std::string> ValuesForRows(int rows) const;
    // The grid's passed values checked and joined: an empty value gives
    // 62827 and a line feed 62826, naming the row.
    static structValues JoinValues(const std::vector<std::string>& cells);
    static std::string BuildLine(const std::string& subroutine, const std::string& values);

private:
    std::string m_strExisting;
    std::string m_strCalled;
    std::string m_strValues;
    const FilePropList* m_pFiles;
    std::vector<structSubroutine> m_vecSubs;
};
