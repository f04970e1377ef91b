/*
 * Runs particle systems as nodes in a scene and checks loading, removal at the end of life,
 * colours, positions and embedded pictures. The fixture points the asset root at the test fixtures
 * and collects log lines, so tests can count what a failed load reports. Vertices are read only
 * after buildGeometry has been called with the node's transform, since they reflect the particles
 * as they were at that call.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include "engine/backend/ImageCodec.h"
#include "engine/base/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/FileUtils.h"
#include "tests/engine/support/EngineTest.h"

namespace {

using eng::ParticleConfig;
using eng::ParticleSystem;
using eng::Vec2;

class ParticleSystemTest : public eng::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        savedRoot_ = director().getFileUtils()->getAssetRoot();
        director().getFileUtils()->setAssetRoot(std::string(ORBELA_SOURCE_DIR) + "/tests/engine/fixtures");
        eng::setLogSink([this](const std::string& l) { lines.push_back(l); });
    }
    void TearDown() override {
        // The sink holds this, so it has to be cleared before the fixture is gone.
        eng::setLogSink(nullptr);
        director().getFileUtils()->setAssetRoot(savedRoot_);
        EngineTest::TearDown();
    }
    std::vector<std::string> lines;
    std::string savedRoot_;
};

// Counts its own deletion in an int that outlives it, so a test can tell when the node holding it
// was destroyed.
struct Watch : eng::Ref {
    int* deaths;
    explicit Watch(int* d) : deaths(d) {}
    ~Watch() override { ++*deaths; }
};

TEST_F(ParticleSystemTest, AFiniteSystemRemovesItselfWhenItsLastParticleDies) {
    ParticleSystem* p = ParticleSystem::create("particles/burst.plist");
    ASSERT_NE(p, nullptr);
    // The message is built only when the check fails, so front() is not reached on an empty
    // vector.
    EXPECT_TRUE(lines.empty()) << lines.front();
    ASSERT_NE(p->getTexture(), nullptr);  // found beside the file
    EXPECT_EQ(p->getTexture()->getPixelsWide(), 8);
    EXPECT_EQ(p->getBlendFunc().toMode(), eng::BlendMode::Additive);
    int deaths = 0;
    p->setUserObject(new Watch(&deaths));
    // Gives up the reference from new. The node now holds the only one, so a count of 1 in deaths
    // shows that the node itself was destroyed.
    p->getUserObject()->release();
    p->setAutoRemoveOnFinish(true);
    p->setPosition(300, 300);
    scene->addChild(p, 1, 1);
    stepper.step(6);
    EXPECT_GT(p->getParticleCount(), 0u);
    // Emits for 0.2 s, the last particle lives 0.3 s more: about 30 frames in all.
    ASSERT_TRUE(stepper.stepUntil([&] { return scene->getChildByTag(1) == nullptr; }, 120));
    // 0.5 s is 30 frames, counted from the first step with the 6 above included. The node is gone
    // by now, so p must not be used any more.
    EXPECT_GE(stepper.frame(), 28);
    EXPECT_LE(stepper.frame(), 32);
    EXPECT_EQ(deaths, 1);
}

TEST_F(ParticleSystemTest, WithoutAutoRemovalAFinishedSystemStays) {
    ParticleSystem* p = ParticleSystem::create("particles/burst.plist");
    ASSERT_NE(p, nullptr);
    scene->addChild(p, 0, 2);
    stepper.step(60);
    EXPECT_EQ(scene->getChildByTag(2), p);
    EXPECT_EQ(p->getParticleCount(), 0u);
    EXPECT_FALSE(p->isActive());
}

TEST_F(ParticleSystemTest, ColoursSetAfterCreationColourTheParticles) {
    ParticleSystem* p = ParticleSystem::create("particles/burst.plist");
    ASSERT_NE(p, nullptr);
    p->setStartColor({0, 0, 1, 1});
    // Both ends are blue, so a particle is pure blue at whatever age it is drawn.
    p->setEndColor({0, 0, 1, 1});
    scene->addChild(p);
    stepper.step(3);
    ASSERT_GT(p->getParticleCount(), 0u);
    p->buildGeometry(p->getNodeToWorldTransform());
    for (const auto& v : p->getVertices()) {
        EXPECT_EQ(v.color.r, 0);
        EXPECT_EQ(v.color.g, 0);
        EXPECT_EQ(v.color.b, 255);
    }
}

TEST_F(ParticleSystemTest, FreeParticlesStayWhereTheyWereBornGroupedOnesFollow) {
    ParticleConfig c;
    c.maxParticles = 1;
    c.life = 0.5f;  // one birth every half second
    c.startSize = 10;
    for (auto type : {ParticleSystem::PositionType::FREE, ParticleSystem::PositionType::GROUPED}) {
        ParticleSystem* p = ParticleSystem::createWithConfig(c);
        p->setPositionType(type);
        p->setPosition(100, 100);
        scene->addChild(p);
        ASSERT_TRUE(stepper.stepUntil([&] { return p->getParticleCount() == 1; }, 120));
        // Moved after the birth at x 100: a FREE particle stays there, a GROUPED one goes with the
        // node to 400.
        p->setPosition(400, 100);
        stepper.step();
        p->buildGeometry(p->getNodeToWorldTransform());
        const auto& v = p->getVertices();
        ASSERT_EQ(v.size(), 4u);
        // Corners 0 and 3 lie opposite each other, so their mean is the centre and their
        // difference in x the size.
        float centreX = (v[0].x + v[3].x) / 2;
        EXPECT_NEAR(centreX, type == ParticleSystem::PositionType::FREE ? 100 : 400, 0.01);
        EXPECT_NEAR(v[3].x - v[0].x, 10, 0.01);  // the particle's size
        p->removeFromParent();
    }
}

TEST_F(ParticleSystemTest, AnEmbeddedPictureIsUnpacked) {
    eng::Image image(4, 2, {10, 20, 30, 255});
    std::vector<uint8_t> png;
    ASSERT_TRUE(eng::encodePng(image, png));
    // gzip it and base64 it as editors do.
    z_stream zs{};
    deflateInit2(&zs, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    std::vector<unsigned char> gz(png.size() + 128);
    zs.next_in = png.data();
    zs.avail_in = uInt(png.size());
    zs.next_out = gz.data();
    zs.avail_out = uInt(gz.size());
    // Z_STREAM_END means that the whole picture fitted in one call; any other result would leave
    // gz cut short.
    ASSERT_EQ(deflate(&zs, Z_FINISH), Z_STREAM_END);
    gz.resize(zs.total_out);
    deflateEnd(&zs);
    static const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string b64;
    for (std::size_t i = 0; i < gz.size(); i += 3) {
        unsigned v = unsigned(gz[i]) << 16 | (i + 1 < gz.size() ? unsigned(gz[i + 1]) << 8 : 0) |
                     (i + 2 < gz.size() ? gz[i + 2] : 0);
        b64 += abc[v >> 18 & 63];
        b64 += abc[v >> 12 & 63];
        b64 += i + 1 < gz.size() ? abc[v >> 6 & 63] : '=';
        b64 += i + 2 < gz.size() ? abc[v & 63] : '=';
    }
    std::string dir = std::string(ORBELA_SOURCE_DIR) + "/tests/engine/fixtures";
    auto* files = director().getFileUtils();
    std::string tmp = files->getWritablePath() + "embedded_test.plist";
    {
        std::FILE* f = std::fopen(tmp.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fprintf(f, "<plist><dict><key>maxParticles</key><real>5</real><key>textureFileName</key>"
                        "<string>nothing.png</string><key>textureImageData</key><string>%s</string></dict></plist>",
                     b64.c_str());
        std::fclose(f);
    }
    ParticleSystem* p = ParticleSystem::create(tmp);
    // Deleted before the checks on p, so a failing ASSERT there leaves no file behind.
    std::remove(tmp.c_str());
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->getTexture(), nullptr);
    // The size and colour belong to the embedded picture, so they show that it was used and not
    // the named file.
    EXPECT_EQ(p->getTexture()->getPixelsWide(), 4);
    EXPECT_EQ(p->getTexture()->getPixelsHigh(), 2);
    EXPECT_EQ(p->getTexture()->getImage().at(1, 1), eng::Color4B(10, 20, 30, 255));
}

TEST_F(ParticleSystemTest, AMissingOrBrokenFileLogsOneLine) {
    // A failed load returns null and adds exactly one line; lines is not cleared between the two,
    // so the count goes from 1 to 2.
    EXPECT_EQ(ParticleSystem::create("particles/none.plist"), nullptr);
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_EQ(ParticleSystem::create("ui/sample.csb"), nullptr);  // not a property list
    EXPECT_EQ(lines.size(), 2u);
}

}  // namespace
