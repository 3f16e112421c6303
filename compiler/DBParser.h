#pragma once
// CDBParser: the data-block text, which gives initial values to D (and on
// some models R) registers. It serves the data-block editor as a line
// verifier, the compile as a parser that collects the values for the
// compiled block, and the upload conversion as the decoder of a block.
//
// A line: an optional address first (D100, r5; a doubled letter DD100 makes
// every value of the line 32-bit), then values that fill the registers from
// there on; a line that starts with a value continues where the last one
// stopped. Separators: blank, tab, line feed, comma; "//" starts a comment.

#include "compiler/DBValue.h"
#include "compiler/Executer.h"

#include <cstdint>
#include <list>
#include <string>
#include <vector>

class CUCodeStream;

class CDBParser : public IExecuter {
public:
    // capability: the compile job's capability record (its DbkWordCount
    // bounds the registers a block may set), null for the editor's verifier.
    CDBParser(std::uintptr_t ownerWindow, const unsigned* capability, unsigned lastD, unsigned lastR);
    virtual ~CDBParser();
    CDBParser(const CDBParser&) = delete;
    CDBParser& operator=(const CDBParser&) = delete;

    int ExecuteVerify(const char* text, structCheckResult* result, unsigned mode) override;
    void ReleaseVerifier() override;
    // One line in verify mode: 1 correct, 0 an error (in the check result).
    int VerifyText(const std::string& text);

    void SetFileName(const std::string& name);
    // Compile mode: parses and claims the line's values; 1 while the error
    // count is 0; 0 at once after the register budget was exceeded.
    int ParseLine(const char* line);
    int GetErrorCount() const { return m_nErrorCount; }
    const std::list<structDBValue*>& GetValues() const { return m_lstValue; }

    // Writes the values (layoutFlag 0: address/value pairs, 1: bitmap and
    // values) and frees them; 0.
    int WriteBlock(CUCodeStream& stream, unsigned dCount, unsigned rCount, int layoutFlag);

    // Reads a block whose data the stream holds (bytes left = the data
    // length), in the layout of its format word (0x100 or 0x200), into
    // data-block text; false after E0090 when the data is short or does not
    // end exactly.
    bool DecodeText(CUCodeStream& stream, uint16_t formatWord, unsigned dCount, unsigned rCount, std::string& text);
    // DecodeText, then the text saved as "DatBlock.DB" in the project's "\Temp".
    bool DecodeBlock(CUCodeStream& stream, uint16_t formatWord, const std::string& projectPath, unsigned dCount,
                     unsigned rCount);

private:
    struct structToken {
        std::string strText;
        bool bLineFeedAfter = false;
    };
    // The tokens of a line up to "//"; comment gets the rest.
    static std::vector<structToken> Tokenize(const std::string& text, std::string& comment);
    // Checks an address token; code set on refusal.
    bool CheckAddress(const std::string& token, std::string& code, unsigned& number, int& area);
    // Examines a value token: its type and value; code set on refusal.
    bool CheckValue(const std::string& token, structDBValue& value, std::string& code) const;
    // Claims the value's registers at the current address (compile mode).
    bool Claim(structDBValue& value);
    void ReportError(const std::string& code, const std::string& argument);

    std::uintptr_t m_nOwner = 0;
    const unsigned* m_pCapability = nullptr;
    unsigned m_nLastD = 0;
    unsigned m_nLastR = 0;
    std::vector<uint8_t> m_arrUsedD;
    std::vector<uint8_t> m_arrUsedR;
    unsigned m_nCurD = 0;
    unsigned m_nCurR = 0;
    int m_nCurArea = 0;
    bool m_bWideLine = false;
    bool m_bCompile = false;
    bool m_bStopped = false;
    unsigned m_nClaimed = 0;
    int m_nLineIndex = -1;
    int m_nErrorCount = 0;
    int m_nReported = 0;
    std::string m_strFileName;
    std::list<structDBValue*> m_lstValue;
    structCheckResult* m_pCheckResult = nullptr;
};
