// The desktop host's entry point. The launcher grows with the engine; for now it checks the
// engine starts and says so.
#include <cstdio>

#include "engine/base/Ref.h"

int main(int argc, char** argv) {
    std::printf("ORBELA: the engine core is running headless for a moment; no screens yet.\n");
    eng::AutoreleasePool::current().drain();
    return 0;
}
