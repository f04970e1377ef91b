// A frame of 2,000 sprites from one sheet: the CPU cost of turning the scene into triangles, and the
// draw calls that takes (one per run of equal texture and blend). A software-rasterised frame on
// the headless surface is measured too, for scale.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/backend/HeadlessSurface.h"
#include "engine/base/Ref.h"
#include "engine/render/Program.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace {

using namespace eng;

// Keeps the batches and throws them away: what remains is the engine's own work.
class CountingRenderer : public Renderer {
public:
    int getPixelsWide() const override { return 1280; }
    int getPixelsHigh() const override { return 720; }
    long long vertices = 0;

protected:
    void deviceClear(Color4B) override {}
    void deviceSetClip(const PixelRect*) override {}
    void deviceDrawGeometry(Texture*, BlendMode, const Vertex* v, int n, const int*, int) override {
        vertices += n;
        benchmark::DoNotOptimize(v);
    }
    void devicePresent() override {}
};

struct SheetScene {
    RefPtr<Texture> sheet;
    std::vector<RefPtr<SpriteFrame>> frames;
    RefPtr<Node> root;

    // runLength: sprites in a row that share a blend before it switches (0: all normal).
    explicit SheetScene(int count, int runLength = 0) {
        // A 512 x 512 sheet of 64 frames of 64 x 64.
        Image img(512, 512);
        for (int y = 0; y < 512; ++y)
            for (int x = 0; x < 512; ++x) img.set(x, y, {uint8_t(x / 2), uint8_t(y / 2), 128, 255});
        sheet = Texture::createWithImage(std::move(img), "bench-sheet");
        for (int i = 0; i < 64; ++i)
            frames.emplace_back(SpriteFrame::create(sheet.get(), Rect(float(i % 8 * 64), float(i / 8 * 64), 60, 60),
                                                    {1, -1}, {64, 64}));
        root = Node::create();
        for (int i = 0; i < count; ++i) {
            Sprite* s = Sprite::createWithSpriteFrame(frames[i % frames.size()].get());
            s->setPosition(float(i * 37 % 1280), float(i * 53 % 720));
            s->setRotation(float(i % 360));
            s->setScale(0.5f + float(i % 7) / 10);
            s->setOpacity(uint8_t(128 + i % 128));
            if (runLength > 0 && (i / runLength) % 2 == 1) s->setBlendMode(BlendMode::Additive);
            root->addChild(s);
        }
        AutoreleasePool::current().drain();
    }
};

void BM_BuildFrameTriangles(benchmark::State& state) {
    const int runLength = static_cast<int>(state.range(1));
    SheetScene scene(static_cast<int>(state.range(0)), runLength);
    CountingRenderer renderer;
    for (auto _ : state) {
        renderer.beginFrame();
        scene.root->visit(renderer, AffineTransform::identity());
        renderer.endFrame();
    }
    state.counters["drawCalls"] = renderer.getLastFrameStats().drawCalls;
    state.counters["quads"] = renderer.getLastFrameStats().quads;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BuildFrameTriangles)->Args({2000, 0})->Args({2000, 100})->Args({2000, 1})->Unit(benchmark::kMicrosecond);

// Balls drawn with the recolour program in seven tints: every tint's cells sit in the sheet's band,
// so the balls stay one batch whatever their colours. range(1): balls in a run of one colour.
void BM_RecolouredBallsFrame(benchmark::State& state) {
    const Color3B tints[] = {{51, 236, 29}, {251, 52, 42},  {253, 222, 12}, {40, 60, 251},
                             {236, 6, 234}, {255, 164, 75}, {26, 215, 217}};
    SheetScene scene(static_cast<int>(state.range(0)));
    RefPtr<RecolourProgram> recolour(RecolourProgram::create());
    const int run = static_cast<int>(state.range(1));
    int i = 0;
    for (Node* n : scene.root->getChildren()) {
        auto* s = static_cast<Sprite*>(n);
        s->setProgram(recolour.get());
        s->setColor(tints[(i++ / run) % 7]);
    }
    CountingRenderer renderer;
    renderer.beginFrame();  // the first frame recolours every frame rectangle once
    scene.root->visit(renderer, AffineTransform::identity());
    renderer.endFrame();
    for (auto _ : state) {
        renderer.beginFrame();
        scene.root->visit(renderer, AffineTransform::identity());
        renderer.endFrame();
    }
    state.counters["drawCalls"] = renderer.getLastFrameStats().drawCalls;
    state.counters["cells"] = double(recolour->getCellCount());
    state.counters["overflowPages"] = double(recolour->getOverflowPageCount());
}
BENCHMARK(BM_RecolouredBallsFrame)->Args({2000, 100})->Args({2000, 1})->Unit(benchmark::kMicrosecond);

// First use of a tint: the sheet reserves its band, and one 60 x 60 frame is recoloured into a cell.
void BM_RecolourOneFrame(benchmark::State& state) {
    SheetScene scene(0);
    uint8_t g = 0;
    for (auto _ : state) {
        state.PauseTiming();
        RefPtr<Texture> sheet(Texture::createWithImage(scene.sheet->getImage(), "sheet"));
        RefPtr<RecolourProgram> recolour(RecolourProgram::create());
        state.ResumeTiming();
        Rect frame(0, 0, 60, 60);
        benchmark::DoNotOptimize(recolour->textureFor(sheet.get(), frame, {251, 52, uint8_t(g++)}));
        AutoreleasePool::current().drain();
    }
}
BENCHMARK(BM_RecolourOneFrame)->Unit(benchmark::kMicrosecond);

void BM_HeadlessSoftwareFrame(benchmark::State& state) {
    SheetScene scene(static_cast<int>(state.range(0)));
    auto surface = HeadlessSurface::create(1280, 720);
    if (!surface) {
        state.SkipWithError("no headless surface");
        return;
    }
    for (auto _ : state) {
        surface->getRenderer().beginFrame();
        scene.root->visit(surface->getRenderer(), AffineTransform::identity());
        surface->getRenderer().endFrame();
    }
    state.counters["drawCalls"] = surface->getRenderer().getLastFrameStats().drawCalls;
}
BENCHMARK(BM_HeadlessSoftwareFrame)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
