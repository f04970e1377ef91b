// The sounds: every effect and both music tracks, as 44.1 kHz MP3 with the encoder's info tag
// (it carries the exact length, which gapless looping needs), music of at least 30 s.
#include <gtest/gtest.h>

#include <cstring>

#include "assets/RuntimeTree.h"

using namespace assets_test;

namespace {

// seconds stays 0 when the tag is absent or carries no frame count, so a lower limit on it fails.
struct Mp3Info {
  int sampleRate = 0;
  int channels = 0;
  bool infoTag = false;
  double seconds = 0;
};

// Reads the first MPEG-1 layer III frame and the Xing/Info tag inside it.
bool readMp3(const std::vector<std::uint8_t>& b, Mp3Info& info) {
  size_t i = 0;
  // An ID3v2 size has seven bits per byte and leaves out the tag's own 10-byte header: 00 00 02 01
  // means 257, so the first frame starts at 267.
  if (b.size() > 10 && b[0] == 'I' && b[1] == 'D' && b[2] == '3')
    i = 10 + ((b[6] & 0x7f) << 21 | (b[7] & 0x7f) << 14 | (b[8] & 0x7f) << 7 | (b[9] & 0x7f));
  // The 0xfe mask ignores the lowest bit, which only tells whether a checksum is present.
  if (i + 4 > b.size() || b[i] != 0xff || (b[i + 1] & 0xfe) != 0xfa) return false;  // MPEG-1 layer III
  static const int rates[] = {44100, 48000, 32000, 0};
  // The reserved index 3 maps to 0, which fails the callers' check for 44100.
  info.sampleRate = rates[(b[i + 2] >> 2) & 3];
  bool mono = (b[i + 3] >> 6) == 3;
  info.channels = mono ? 1 : 2;
  // The tag follows the 4-byte frame header and the side information, which takes 17 bytes in mono
  // and 32 otherwise.
  size_t tag = i + 4 + (mono ? 17 : 32);
  if (tag + 16 > b.size()) return false;
  info.infoTag = !std::memcmp(&b[tag], "Info", 4) || !std::memcmp(&b[tag], "Xing", 4);
  // Bit 0 of the flags says that a frame count follows, highest byte first.
  if (info.infoTag && (b[tag + 7] & 1)) {
    std::uint32_t frames = b[tag + 8] << 24 | b[tag + 9] << 16 | b[tag + 10] << 8 | b[tag + 11];
    // A frame holds 1152 samples: 1000 frames at 44100 Hz last about 26.1 s.
    info.seconds = frames * 1152.0 / info.sampleRate;
  }
  return true;
}

}  // namespace

TEST(Sounds, EveryEffectAndTrackIsAn44kMp3WithItsInfoTag) {
  const char* names[] = {"gangzhuqiu", "anjianshengyin", "combox2", "combox3", "combox4", "combox5", "combox6",
                         "lose", "sheji", "shijianqiu", "win", "zhadanqiu", "xiaochu", "swap", "shandianqiu",
                         "rolling", "over", "attact", "buylove", "gold", "levelup", "progress", "slotcollect",
                         "slotrotation", "slotstop1", "slotstop2", "slotstop3", "collar_gold", "giftopen",
                         "slotgold", "mainscene", "gamescene"};
  for (const char* n : names) {
    std::string file = std::string("Sound/") + n + ".mp3";
    Mp3Info info;
    ASSERT_TRUE(readMp3(readBytes(runtimePath(file)), info)) << file;
    EXPECT_EQ(info.sampleRate, 44100) << file;
    EXPECT_TRUE(info.infoTag) << file;
    // One frame lasts about 0.026 s, so this asks for at least one counted frame.
    EXPECT_GT(info.seconds, 0.02) << file;
  }
}

TEST(Sounds, EffectsAreShortAndMusicLastsHalfAMinute) {
  for (const char* n : {"xiaochu", "sheji", "anjianshengyin", "attact", "swap", "combox6", "zhadanqiu"}) {
    Mp3Info info;
    ASSERT_TRUE(readMp3(readBytes(runtimePath(std::string("Sound/") + n + ".mp3")), info)) << n;
    EXPECT_LT(info.seconds, 2.5) << n;
  }
  for (const char* n : {"mainscene", "gamescene"}) {
    Mp3Info info;
    ASSERT_TRUE(readMp3(readBytes(runtimePath(std::string("Sound/") + n + ".mp3")), info)) << n;
    EXPECT_GE(info.seconds, 30.0) << n;
    EXPECT_EQ(info.channels, 2) << n;
  }
}
