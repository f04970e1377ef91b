#pragma once
// Faults of the place a file lives in, made inside the test process: a full disk (a file-size limit)
// and a read-only file that even root must respect.
#include <gtest/gtest.h>

#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>

namespace test {

// No file may grow past `bytes` while this lives: the disk is full as far as the process can tell.
// Writes fail with an error instead of the signal that would end the process.
struct FileSizeLimit {
    explicit FileSizeLimit(rlim_t bytes) {
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous);
        rlimit limit = previous;
        limit.rlim_cur = bytes;
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    }
    ~FileSizeLimit() { lift(); }
    void lift() {
        if (lifted) return;
        lifted = true;
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);
    }
    rlimit previous{};
    void (*previousHandler)(int) = SIG_DFL;
    bool lifted = false;
};

// Tests run as root here, and root writes read-only files anyway: this drops the right to ignore
// file permissions for as long as it lives.
struct HonourPermissions {
    HonourPermissions() {
        header.version = _LINUX_CAPABILITY_VERSION_3;
        syscall(SYS_capget, &header, saved);
        __user_cap_data_struct lowered[2] = {saved[0], saved[1]};
        const unsigned mask = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);
        lowered[0].effective &= ~mask;
        syscall(SYS_capset, &header, lowered);
    }
    ~HonourPermissions() { syscall(SYS_capset, &header, saved); }
    __user_cap_header_struct header{};
    __user_cap_data_struct saved[2]{};
};

}  // namespace test
