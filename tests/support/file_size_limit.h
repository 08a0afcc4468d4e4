// A limit on the size of the files this process writes, standing in for a full disk in tests,
// or watching that a writer never takes a file past a size.
#pragma once

#include <sys/resource.h>

#include <csignal>

namespace testsupport {

// While it lives, a write that would take a file past `bytes` fails with EFBIG (the limit
// binds root too; SIGXFSZ is caught so the write fails rather than ending the process) and is
// counted: Refused() tells how many such writes were tried since it was set.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        refused_ = 0;
        getrlimit(RLIMIT_FSIZE, &saved_);
        struct sigaction count {};
        count.sa_handler = [](int) { refused_ = refused_ + 1; };
        sigemptyset(&count.sa_mask);
        sigaction(SIGXFSZ, &count, &oldAction_);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        set_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit() { Lift(); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool Set() const { return set_; }
    static int Refused() { return refused_; }
    // Ends the limit before the object does.
    void Lift() {
        if (lifted_) return;
        lifted_ = true;
        setrlimit(RLIMIT_FSIZE, &saved_);
        sigaction(SIGXFSZ, &oldAction_, nullptr);
    }

private:
    static inline volatile std::sig_atomic_t refused_ = 0;
    rlimit saved_{};
    struct sigaction oldAction_ {};
    bool set_ = false;
    bool lifted_ = false;
};

}  // namespace testsupport
