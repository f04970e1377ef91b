#include "engine/platform/Memory.h"

#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cstdio>

namespace eng {

void returnBigBlocksToSystem() {
#if defined(__GLIBC__)
    // A fixed threshold also stops the allocator from raising it after each big free.
    mallopt(M_MMAP_THRESHOLD, 256 << 10);
#endif
}

double residentMegabytes() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return -1;
    long pages = 0, resident = 0;
    const int read = std::fscanf(f, "%ld %ld", &pages, &resident);
    std::fclose(f);
    return read == 2 ? double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : -1;
}

}  // namespace eng
