#pragma once
// IExecuter: what the IDE holds of every compile job and line verifier of
// the compiler library. A job is started with ExecuteCompile and reports its
// end with a message; a verifier answers ExecuteVerify calls until its holder
// calls ReleaseVerifier, which deletes it.
// CAction: the body of a job, run once on the job's worker thread.

#include "model/CheckResult.h"

class IExecuter {
public:
    IExecuter() = default;
    IExecuter(const IExecuter&) = default;
    IExecuter& operator=(const IExecuter&) = default;

    // Starts the job. 1 when it runs; 0 when its thread cannot start (the job
    // is then deleted and never reports). A verifier does nothing and answers 1.
    virtual int ExecuteCompile() { return 1; }
    // Checks one line: -1 for a missing argument, 1 for a correct, empty or
    // comment-only line, 0 for a line with errors. A job does nothing and answers 1.
    virtual int ExecuteVerify(const char* text, structCheckResult* result, unsigned mode) { return 1; }
    // Deletes a verifier; nothing for a job.
    virtual void ReleaseVerifier() {}

protected:
    ~IExecuter() = default;
};

class CAction {
public:
    virtual ~CAction() = default;
    // The job's whole work; true for success.
    virtual bool Run() = 0;
};

// Kinds of compile jobs.
enum EnumCmpOption {
    CMP_CHECK_AND_COMPILE = 0, // compile the first file unless it is up to date
    CMP_COMPILE = 1,           // compile the first file and report its errors
    CMP_BUILD = 2,             // build the download image
    CMP_UPLOAD_CONVERT = 3,    // convert uploaded image files into project files
    CMP_IMPORT_FOREIGN = 4,    // import a foreign program
};

// The message a compile job posts to its window when it ends:
// wParam the option, lParam 0 success, 1 failure.
constexpr unsigned k_nMsgCompileDone = 0x0400 + 100; // 0x464
// The message a conversion job sends (and waits on) when it ends: wParam 0
// when the result was converted and saved, 1 when not; lParam 0.
constexpr unsigned k_nMsgConvertDone = 0x0400 + 101; // 0x465
