// Picture decoding straight into RGBA rows: PNGs give back exactly the pixels they were written
// with, JPEGs of every kind the game may meet decode to their header's size, and a JPEG the
// decoder gives up on is one error, never the end of the program.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/backend/ImageCodec.h"

namespace eng::test {
namespace {

std::vector<uint8_t> corpusFile(const std::string& name) {
    std::ifstream in(std::string(ORBELA_SOURCE_DIR) + "/fuzz/corpus/image/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ImageDecode, APngGivesBackThePixelsItWasWrittenWith) {
    struct Case {
        int w, h;
    };
    for (const Case& c : {Case{1, 1}, Case{7, 3}, Case{64, 33}}) {
        Image picture(c.w, c.h);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                // Every alpha, colour under transparent texels included: nothing is premultiplied.
                picture.set(x, y, {uint8_t(x * 37 + y), uint8_t(y * 53 + 7), uint8_t(x * y * 11), uint8_t(x * 29 + y * 3)});
        std::vector<uint8_t> png;
        ASSERT_TRUE(encodePng(picture, png));
        Image decoded;
        std::string error;
        ASSERT_TRUE(decodeImage(png, decoded, &error)) << error;
        EXPECT_EQ(decoded.width, c.w);
        EXPECT_EQ(decoded.height, c.h);
        EXPECT_EQ(decoded.pixels, picture.pixels) << c.w << "x" << c.h;
    }
}

TEST(ImageDecode, PalettesGreysAndSixteenBitChannelsComeOutAsRgba) {
    for (const char* name : {"palette.png", "alpha.png", "bar.png", "small.png"}) {
        Image decoded;
        std::string error;
        ASSERT_TRUE(decodeImage(corpusFile(name), decoded, &error)) << name << ": " << error;
        EXPECT_GT(decoded.width, 0) << name;
        EXPECT_EQ(decoded.pixels.size(), std::size_t(decoded.width) * decoded.height * 4) << name;
    }
}

// The frame header's precision byte: 8 bits is all the decoder takes.
std::size_t frameHeader(const std::vector<uint8_t>& jpeg) {
    for (std::size_t i = 2; i + 1 < jpeg.size(); ++i)
        if (jpeg[i] == 0xff && (jpeg[i + 1] == 0xc0 || jpeg[i + 1] == 0xc2)) return i;
    return 0;
}

TEST(ImageDecode, JpegsDecodeOrFailWithOneErrorWhateverIsWrongWithThem) {
    for (const char* name : {"small.jpg", "progressive.jpg"}) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> jpeg = corpusFile(name);
        ASSERT_GT(jpeg.size(), 100u);
        Image whole;
        std::string error;
        ASSERT_TRUE(decodeImage(jpeg, whole, &error)) << error;
        ASSERT_GT(whole.width, 0);
        // Opaque: every alpha is 255.
        for (std::size_t i = 3; i < whole.pixels.size(); i += 4) ASSERT_EQ(whole.pixels[i], 255);

        // Cut short, even by its end marker alone: refused with a reason, never half a picture.
        for (std::size_t keep : {jpeg.size() - 2, jpeg.size() - 40, jpeg.size() / 2, std::size_t(200)}) {
            std::vector<uint8_t> cut(jpeg.begin(), jpeg.begin() + std::ptrdiff_t(keep));
            Image part;
            std::string why;
            EXPECT_FALSE(decodeImage(cut, part, &why)) << keep;
            EXPECT_FALSE(why.empty()) << keep;
            EXPECT_TRUE(part.pixels.empty()) << keep;
        }

        // A precision the decoder refuses: it gives up inside, and that is one error.
        std::vector<uint8_t> twelveBits = jpeg;
        const std::size_t sof = frameHeader(twelveBits);
        ASSERT_GT(sof, 0u);
        twelveBits[sof + 4] = 12;
        Image none;
        std::string why;
        EXPECT_FALSE(decodeImage(twelveBits, none, &why));
        EXPECT_FALSE(why.empty());
        EXPECT_TRUE(none.pixels.empty()) << "nothing half made is handed out";
    }
}

}  // namespace
}  // namespace eng::test
