#pragma once

#include "book/PdfMessages.h"

#include <chrono>
#include <cstdint>
#include <optional>

// The process the PDF library runs in, one per viewer, started by the first
// call. A damaged PDF can make the library loop or grow without end; a
// thread cannot be stopped, a process can: every call has a time limit, the
// child a memory limit, and a call past its limit, or a child that dies,
// ends the child. The next call starts a new one. Not thread-safe: callers
// take turns.
class PdfChild {
public:
    PdfChild() = default;
    ~PdfChild();
    PdfChild(const PdfChild&) = delete;
    PdfChild& operator=(const PdfChild&) = delete;

    // Sends request (with sendFd beside it when it is not -1) and waits at
    // most limit for the answer; a received descriptor goes to *receivedFd
    // (the caller's to close), or -1. Nothing when the child could not be
    // started, gave no answer in time, died or answered what it was not
    // asked: it is ended then.
    // With interruptFd (not -1), a wait that sees it readable ends the
    // child at once and sets *interrupted: the call is to be made again,
    // the document is not at fault.
    std::optional<PdfAnswer> Call(const PdfRequest& request, int sendFd, std::chrono::milliseconds limit,
                                  int* receivedFd = nullptr, int interruptFd = -1, bool* interrupted = nullptr);
    // Counts the children ended: documents opened before an end are gone.
    std::uint64_t Generation() const { return generation_; }
    // The running child's process id, 0 when none runs.
    long Pid() const { return pid_; }

private:
    bool Start();
    void End();

    long pid_ = 0;
    int socket_ = -1;
    std::uint64_t generation_ = 0;
};

// Where the child program lies beside the program's own files; empty when
// it is missing.
const char* PdfChildProgram();
