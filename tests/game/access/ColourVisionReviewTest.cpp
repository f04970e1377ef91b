// The seven balls with their symbols, drawn headless as the game draws them, then seen through the
// three common colour-vision simulations (full-strength protanopia, deuteranopia and tritanopia,
// applied to linear RGB). The picture is left at build/review/colour_vision.png. The shapes must
// stay apart at the ball's size: each pair of symbols differs in a good part of its pixels.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "engine/backend/HeadlessSurface.h"
#include "engine/backend/ImageCodec.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Program.h"
#include "engine/render/SheetArchive.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "game/chain/ColourSymbol.h"
#include "game/support/ShippedTree.h"
#include "support/TempDir.h"

namespace {

using Matrix = std::array<std::array<double, 3>, 3>;
// Colour-vision deficiency at full strength, in linear RGB.
const Matrix kIdentity{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
// Each row gives one output channel from linear red, green and blue. The rows add up to about 1
// (0.152286 + 1.052583 - 0.204868), so greys and white keep their colour under the simulation. The
// same holds for the two matrices below.
const Matrix kProtanopia{{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216},
                          {-0.003882, -0.048116, 1.051998}}};
const Matrix kDeuteranopia{{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413},
                            {-0.011820, 0.042940, 0.968881}}};
const Matrix kTritanopia{{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602},
                          {0.004733, 0.691367, 0.303900}}};

// Indexed by ball type minus one, in the same order as kNames: type 1 is the first tint and is
// called green. Reordering one table without the other would make the messages name the wrong
// colours.
const eng::Color3B kTints[7] = {{51, 236, 29}, {251, 52, 42}, {253, 222, 12}, {40, 60, 251},
                                {236, 6, 234}, {255, 164, 75}, {26, 215, 217}};
const char* const kNames[7] = {"green", "red", "yellow", "blue", "magenta", "orange", "cyan"};

// Undoes the sRGB curve, which is a straight line near black and a power above it. A channel of 10
// (0.0392) takes the line and gives about 0.0030, while 128 takes the power and gives about 0.216.
double toLinear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double toSrgb(double c) {
    // A simulation can leave the range 0 to 1: pure blue under protanopia gives a red of
    // -0.204868. Without the clamp the scaled result would not fit the byte it is later stored in.
    c = std::clamp(c, 0.0, 1.0);
    return c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
}

// Decodes the bytes to linear light, applies the matrix and encodes again, because the matrices
// hold for linear values only. The result is sRGB from 0 to 1, the form deltaE takes, and must be
// multiplied by 255 to become a pixel.
std::array<double, 3> see(const Matrix& m, eng::Color3B c) {
    const double in[3] = {toLinear(c.r / 255.0), toLinear(c.g / 255.0), toLinear(c.b / 255.0)};
    std::array<double, 3> out{};
    for (int i = 0; i < 3; ++i) out[i] = toSrgb(m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2]);
    return out;
}

// CIE 1976 colour distance of two sRGB colours (0..1 each).
double deltaE(const std::array<double, 3>& p, const std::array<double, 3>& q) {
    // Goes from sRGB through linear RGB to XYZ, with x and z divided by the white point so that
    // white comes out as 1, 1, 1. The white's y is already 1 and needs no division.
    auto lab = [](const std::array<double, 3>& s) {
        const double r = toLinear(s[0]), g = toLinear(s[1]), b = toLinear(s[2]);
        double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
        double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
        double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
        // The straight piece replaces the cube root near zero, where the root is too steep. The
        // two meet at 0.008856 with about 0.2069, and black gives 16/116, which makes its
        // lightness exactly 0.
        auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
        return std::array<double, 3>{116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
    };
    const auto a = lab(p), b = lab(q);
    // Plain straight-line distance in Lab, so black and white are about 100 apart.
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

class ColourVision : public ::testing::Test {
protected:
    void SetUp() override {
        d = eng::Director::getInstance();
        d->reset();
        if (!shipped::isBuilt()) GTEST_SKIP() << "no runtime tree at " << ORBELA_ASSET_ROOT;
        savedRoot = shipped::load(d);
    }
    void TearDown() override {
        d->reset();
        // TearDown also runs after a skip. The root is still empty then, because load was never
        // reached, and the file utilities are left as they were.
        if (!savedRoot.empty()) d->getFileUtils()->setAssetRoot(savedRoot);
    }
    eng::Director* d = nullptr;
    std::string savedRoot;
};

TEST_F(ColourVision, SevenBallsWithSymbolsUnderThreeSimulations) {
    constexpr int kW = 760, kRowH = 110, kRows = 4;
    auto surface = eng::HeadlessSurface::create(kW, kRowH * kRows);
    ASSERT_NE(surface, nullptr);
    // Frame, design and surface have the same size, so one point is one pixel. The pixel boxes
    // further down rely on this when they reuse the layout's numbers.
    d->setFrameSize(kW, kRowH * kRows);
    d->setDesignResolutionSize(kW, kRowH * kRows, eng::ResolutionPolicy::FIXED_HEIGHT);
    d->setRenderer(&surface->getRenderer());
    eng::Scene* scene = eng::Scene::create();
    d->runWithScene(scene);
    eng::ui::Layout* ground = eng::ui::Layout::create();
    ground->setContentSize(eng::Size(kW, kRowH * kRows));
    ground->setBackGroundColorType(eng::ui::Layout::BackGroundColorType::SOLID);
    ground->setBackGroundColor(eng::Color3B(58, 106, 138));
    scene->addChild(ground, -1);
    const char* const rowNames[kRows] = {"normal vision", "protanopia", "deuteranopia", "tritanopia"};
    for (int row = 0; row < kRows; ++row) {
        // Points count from the bottom, so row 0 lands at the top: 110 * 4 - 62 = 378, which is 62
        // pixels below the upper edge of the 440-pixel picture.
        const float y = kRowH * (kRows - row) - 62.0f;
        eng::ui::Text* label = eng::ui::Text::create(rowNames[row], "", 16);
        label->setPosition({70, y + 46});
        scene->addChild(label);
        for (int type = 1; type <= 7; ++type) {
            eng::Node* ball = eng::Node::create();
            ball->setPosition({70.f + 100.f * (type - 1), y});
            eng::Sprite* shadow = eng::Sprite::createWithSpriteFrameName("shadow.png");
            eng::Sprite* body = eng::Sprite::createWithSpriteFrameName("roll_00.png");
            ASSERT_TRUE(shadow && body);
            shadow->setProgram(eng::RecolourProgram::kName);
            shadow->setPosition({-2, 2});
            body->setProgram(eng::RecolourProgram::kName);
            body->setColor(kTints[type - 1]);
            body->setScale(0.89f);
            ball->addChild(shadow, 0);
            ball->addChild(body, 1);
            ColourSymbol* symbol = ColourSymbol::create(type);
            ASSERT_NE(symbol, nullptr) << type;
            ball->addChild(symbol, 90);
            scene->addChild(ball);
        }
    }
    for (int i = 0; i < 2; ++i) d->mainLoop(1.0f / 60);
    eng::Image picture = surface->readPixels();
    // The pixels have been read into picture by now. The director must drop the renderer before
    // the local surface that owns it goes away.
    d->setRenderer(nullptr);

    const Matrix* sims[kRows] = {&kIdentity, &kProtanopia, &kDeuteranopia, &kTritanopia};
    // Starts at row 1 because row 0 stays as drawn; the masks below are taken from it. The other
    // rows are recoloured in place, each with its own matrix.
    for (int row = 1; row < kRows; ++row)
        for (int py = row * kRowH; py < (row + 1) * kRowH; ++py)
            for (int px = 0; px < kW; ++px) {
                eng::Color4B c = picture.at(px, py);
                auto s = see(*sims[row], eng::Color3B(c.r, c.g, c.b));
                picture.set(px, py, eng::Color4B(static_cast<uint8_t>(std::lround(s[0] * 255)),
                                                 static_cast<uint8_t>(std::lround(s[1] * 255)),
                                                 static_cast<uint8_t>(std::lround(s[2] * 255)), 255));
            }
    const std::filesystem::path review = std::filesystem::path(ORBELA_ASSET_ROOT).parent_path() / "review";
    std::filesystem::create_directories(review);
    EXPECT_TRUE(eng::savePng(picture, (review / "colour_vision.png").string()));

    // The symbols as drawn in the first row: near-white pixels in a 30 x 30 box on each ball.
    std::array<std::vector<bool>, 7> masks;
    for (int type = 1; type <= 7; ++type) {
        // The same centre as in the layout, now counted from the top: cy is 62, and type 3 has cx
        // = 270. The box covers rows 47 to 76, well inside the 110 pixels of row 0.
        const int cx = 70 + 100 * (type - 1), cy = kRowH - (kRowH - 62);  // row 0 centre, y down
        for (int dy = -15; dy < 15; ++dy)
            for (int dx = -15; dx < 15; ++dx) {
                eng::Color4B c = picture.at(cx + dx, cy + dy);
                // Requiring a high value in all three channels keeps bright tints out of the mask:
                // plain yellow (253, 222, 12) fails on green and blue. Each mask gets 900 entries
                // in the same order, so two masks can be compared index by index.
                masks[type - 1].push_back(c.r > 225 && c.g > 225 && c.b > 225);
            }
    }
    for (int a = 0; a < 7; ++a) {
        int area = 0;
        for (bool on : masks[a]) area += on;
        EXPECT_GT(area, 60) << kNames[a] << "'s symbol is readable at the ball's size";
        for (int b = a + 1; b < 7; ++b) {
            int differ = 0;
            // Counts pixels lit in one mask and not in the other. Two symbols of 61 pixels that
            // share 41 differ in 20 + 20 = 40 and fail; sharing 40 gives 42 and passes.
            for (std::size_t i = 0; i < masks[a].size(); ++i) differ += masks[a][i] != masks[b][i];
            EXPECT_GT(differ, 40) << kNames[a] << " and " << kNames[b] << " have shapes too alike";
        }
    }

    // What the symbols are for: the closest pairs of tints under each simulation.
    const char* const simNames[kRows] = {"normal", "protanopia", "deuteranopia", "tritanopia"};
    // This part reports and sets no limit. Normal vision goes through the identity matrix, so its
    // distance is worked out the same way as the others and can be compared with them.
    for (int row = 0; row < kRows; ++row) {
        double best = 1e9;
        int pa = 0, pb = 0;
        for (int a = 0; a < 7; ++a)
            for (int b = a + 1; b < 7; ++b) {
                const double e = deltaE(see(*sims[row], kTints[a]), see(*sims[row], kTints[b]));
                // On equal distances the first pair found is kept.
                if (e < best) best = e, pa = a, pb = b;
            }
        std::printf("colour vision %-13s closest tints %s/%s, distance %.1f\n", simNames[row], kNames[pa], kNames[pb],
                    best);
    }
}

}  // namespace
