#pragma once
// Running counts of the slow kinds of work the main thread does: decoding a picture file, handing
// pixels to the device, reading a sound file, reading a particle file. A frame log subtracts two
// readings to say what a long frame did; a test, that a frame did none of it.
#include <cstdint>

namespace eng {

struct WorkCounts {
    std::uint64_t picturesDecoded = 0;  // decoded here, on the main thread (not on a loader thread)
    std::uint64_t picturesUploaded = 0; // whole pictures handed to the device
    std::uint64_t uploadedBytes = 0;
    std::uint64_t soundsLoaded = 0;     // sound and music files read and decoded
    std::uint64_t particleFilesRead = 0;
};

// The process's counts; main thread only.
WorkCounts& workCounts();

}  // namespace eng
