#pragma once
// What nodes draw through: textured triangles in world design points (y up), batched per texture,
// blend mode and clip, handed to a backend. One frame: beginFrame, the scene's visit, endFrame.
// A draw joins an earlier batch of its texture and mode when nothing drawn since covers any pixel
// of it, so a gate or a lap cover between sheet sprites splits only the run of sprites over it; the
// frame's pixels are the same as if every draw went in order.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/AffineTransform.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Texture.h"

namespace eng {

enum class BlendMode : uint8_t {
    Normal,    // src * srcAlpha + dst * (1 - srcAlpha)
    Additive,  // src * srcAlpha + dst
    Lighten,   // src * dst + dst: brightens what lies beneath; scaled by the vertex alpha
    Replace,   // src: what the renderer hands the backend for a normal draw that hides what lies
               // beneath (a wholly opaque picture, or none, at full vertex alpha); the same pixels
               // as normal, and no blending, which a software rasteriser fills much faster
};

// The blend factors as particle files and layouts write them (the usual GL enum values).
struct BlendFunc {
    static constexpr int kZero = 0, kOne = 1, kSrcAlpha = 0x0302, kOneMinusSrcAlpha = 0x0303,
                         kDstColor = 0x0306;
    int src = kSrcAlpha, dst = kOneMinusSrcAlpha;
    bool operator==(const BlendFunc&) const = default;
    // The closest mode we can draw: dst ONE is additive (lighten when src is DST_COLOR), else normal.
    BlendMode toMode() const;
    static BlendFunc fromMode(BlendMode mode);
};

// Same layout as the backend's vertex: position, colour, texture coordinate (0..1, v down).
struct Vertex {
    float x = 0, y = 0;
    Color4B color;
    float u = 0, v = 0;
};

// Corners of a textured rectangle: bottom-left, bottom-right, top-left, top-right.
struct Quad {
    Vertex bl, br, tl, tr;
    // An upright rectangle in world points; (u0, v0) is the top-left texel corner.
    static Quad fromRect(const Rect& world, Color4B color, float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1) {
        Quad q;
        q.bl = {world.getMinX(), world.getMinY(), color, u0, v1};
        q.br = {world.getMaxX(), world.getMinY(), color, u1, v1};
        q.tl = {world.getMinX(), world.getMaxY(), color, u0, v0};
        q.tr = {world.getMaxX(), world.getMaxY(), color, u1, v0};
        return q;
    }
};

struct FrameStats {
    int drawCalls = 0;
    int replaceDrawCalls = 0;  // of drawCalls, those handed over as BlendMode::Replace
    int quads = 0;
    int triangles = 0;
};

// Frames handed to the renderer, and how many of them reached the device: a frame whose draws are
// the very draws of the last one shown (same pictures at the same revisions, same vertices, clips and
// clear colour) is neither drawn nor presented, since the output already shows it.
struct PresentStats {
    std::uint64_t frames = 0;
    std::uint64_t presented = 0;
    // Of those presented, frames redrawn only where they differ from the last one, over a kept copy.
    std::uint64_t redrawnInPart = 0;
};

class Renderer : public RenderTarget {
public:
    Renderer();
    virtual ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Size of the output in pixels.
    virtual int getPixelsWide() const = 0;
    virtual int getPixelsHigh() const = 0;

    // Design points to output pixels. Until one is set, design (0,0) is the bottom-left corner of
    // the output, one point per pixel.
    void setDesignToPixel(const AffineTransform& t) {
        designToPixel_ = t;
        designToPixelSet_ = true;
    }
    const AffineTransform& getDesignToPixel() const { return designToPixel_; }
    // Uniform scale of a design area onto the output, centred, y flipped.
    static AffineTransform fitDesign(Size design, int pixelsWide, int pixelsHigh);

    // Starts a frame cleared to the clear colour (opaque black unless set).
    void beginFrame() override { beginFrame(clearColor_); }
    void beginFrame(Color4B clearColor);
    void setClearColor(Color4B color) { clearColor_ = color; }
    // Flushes, presents, and keeps this frame's counts for getLastFrameStats.
    void endFrame() override;
    // The director's hooks: its view transform, the fade of a transition, the node interface.
    void setViewTransform(const AffineTransform& designToFrame) override { setDesignToPixel(designToFrame); }
    void fillRect(const Rect& rect, const Color4B& color) override;
    Renderer& nodeRenderer() override { return *this; }
    bool isInFrame() const { return inFrame_; }

    // texture may be null for a flat colour. Positions are world design points.
    void drawQuad(Texture* texture, const Quad& quad, BlendMode mode = BlendMode::Normal);
    void drawTriangles(Texture* texture, const Vertex* vertices, std::size_t vertexCount,
                       const int* indices, std::size_t indexCount, BlendMode mode = BlendMode::Normal);

    // Clipping to a world rectangle (its bounding box on the output), nested ones intersect.
    void pushClip(const Rect& worldRect);
    void popClip();
    std::size_t getClipDepth() const { return clips_.size(); }

    // Hands the pending batches to the backend, in order.
    void flush();
    // Batches held for the frame that a draw looks back over for one of its own texture and mode.
    static constexpr std::size_t kLookBack = 8;

    // Between these, additive draws are held back and drawn together when the outermost group ends,
    // so glows and sparks between sprites of one sheet do not split its batches. A draw under a clip
    // is never held back.
    void beginAdditiveGroup() { ++additiveGroups_; }
    void endAdditiveGroup();

    // A window's renderer drops the pixels of pictures loaded from files once they are uploaded;
    // the headless surface keeps them, as its tests read and re-upload them.
    void setReleasePixelsAfterUpload(bool release) { releasePixels_ = release; }
    bool isReleasingPixelsAfterUpload() const { return releasePixels_; }

    const FrameStats& getFrameStats() const { return current_; }
    const FrameStats& getLastFrameStats() const { return last_; }
    const PresentStats& getPresentStats() const { return presentStats_; }
    // Whether the last endFrame drew and presented (false: the output already showed that frame).
    bool wasLastFramePresented() const override { return lastPresented_; }
    // The output lost its picture (a resize, an exposed window, a new context): the next frame is
    // drawn and presented whatever it holds.
    void invalidateOutput() override {
        outputValid_ = false;
        keptValid_ = false;
    }
    // False once the output lost its picture, until a frame is presented again.
    bool isOutputValid() const { return outputValid_; }
    // Off: every frame is drawn and presented, as a test of the device may want.
    void setSkipsUnchangedFrames(bool skip) { skipUnchanged_ = skip; }
    // Off: opaque draws keep the normal blend, so a test can compare the two.
    void setReplacesOpaqueDraws(bool replace) { replaceOpaque_ = replace; }
    // Off: every frame presented is drawn whole, even where the backend keeps a copy of the last.
    void setRedrawsInPart(bool inPart) { redrawInPart_ = inPart; }
    // The output pixels the last presented frame redrew (the whole output unless it was redrawn in part).
    const PixelRect& getLastRedrawn() const { return lastRedrawn_; }

protected:
    virtual void deviceClear(Color4B color) = 0;
    // null: no clipping.
    virtual void deviceSetClip(const PixelRect* rect) = 0;
    // Vertices are in output pixels, y down.
    virtual void deviceDrawGeometry(Texture* texture, BlendMode mode, const Vertex* vertices, int vertexCount,
                                    const int* indices, int indexCount) = 0;
    virtual void devicePresent() = 0;
    // A backend that can keep a copy of the output between frames: true, and the calls that follow
    // go into the copy (made at the output's size on first use) or, with false, to the output.
    virtual bool deviceDrawIntoKeptCopy(bool intoCopy) { return false; }
    // Puts the kept copy on the output, before devicePresent.
    virtual void deviceShowKeptCopy() {}

private:
    // Output-pixel bounds of a batch's draws (or of one draw).
    struct Bounds {
        float x0 = 0, y0 = 0, x1 = -1, y1 = -1;
        bool empty() const { return x1 < x0; }
        void add(float x, float y);
        void add(const Bounds& b);
        bool touches(const Bounds& b) const;
    };
    struct Batch {
        Texture* texture = nullptr;
        BlendMode mode = BlendMode::Normal;
        std::vector<Vertex> vertices;
        std::vector<int> indices;
        Bounds bounds;
    };
    // The batch a draw with these bounds goes into: the last one of its kind that nothing since
    // overlaps, else a new one. Null when the clip hides everything.
    Batch* batchFor(Texture* texture, BlendMode mode, const Bounds& bounds);
    // Vertices in output pixels (the lighten rule's colours applied) into scratch_, with their bounds.
    Bounds toOutput(const Vertex* vertices, std::size_t count, BlendMode mode);
    void applyClip();

    AffineTransform designToPixel_;
    bool designToPixelSet_ = false;
    Color4B clearColor_{0, 0, 0, 255};
    bool inFrame_ = false;
    // batches_[0, openBatches_) wait for the flush; the rest keep their buffers for later frames.
    std::vector<Batch> batches_;
    std::size_t openBatches_ = 0;
    std::vector<Vertex> scratch_;
    std::vector<PixelRect> clips_;
    FrameStats current_, last_;
    // The frame's device calls, recorded and handed over at its end unless they repeat the last frame.
    struct Command {
        enum class Kind : uint8_t { Clear, Clip, NoClip, Draw } kind;
        BlendMode mode = BlendMode::Normal;
        Color4B color;
        PixelRect clip;
        Texture* texture = nullptr;
        std::size_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
        std::uint64_t revision = 0;  // the picture's, when drawn
    };
    struct Recording {
        std::vector<Command> commands;
        std::vector<Vertex> vertices;
        std::vector<int> indices;
        int wide = 0, high = 0;
        void clear() {
            commands.clear();
            vertices.clear();
            indices.clear();
        }
    };
    Recording frame_, shown_;
    std::vector<Command>& commands_ = frame_.commands;
    std::vector<Vertex>& recordedVertices_ = frame_.vertices;
    std::vector<int>& recordedIndices_ = frame_.indices;
    std::uint64_t frameHash() const;
    // Device calls of the frame; with a rectangle, only its pixels are drawn (over a kept copy).
    void replay(const PixelRect* only = nullptr);
    // The output pixels where this frame can differ from the one shown; false when that is the whole
    // frame or cannot be told (another run of draws, clips or clear colour).
    bool changedArea(PixelRect& area) const;
    void present();
    bool redrawInPart_ = true;
    bool keptValid_ = false;  // the backend's copy holds the frame shown
    int wholeRun_ = 0;        // frames in a row that changed too much to redraw in part
    PixelRect lastRedrawn_;
    std::uint64_t shownHash_ = 0;
    bool outputValid_ = false;
    bool skipUnchanged_ = true;
    bool replaceOpaque_ = true;
    // Normal, or Replace when the batch hides everything beneath it.
    BlendMode deviceMode(const Batch& b) const;
    bool lastPresented_ = false;
    PresentStats presentStats_;
    bool releasePixels_ = false;
    struct HeldDraw {
        Texture* texture;
        std::size_t firstVertex, vertexCount, firstIndex, indexCount;
    };
    int additiveGroups_ = 0;
    std::vector<HeldDraw> held_;
    std::vector<Vertex> heldVertices_;
    std::vector<int> heldIndices_;
    bool holds(BlendMode mode) const { return additiveGroups_ > 0 && mode == BlendMode::Additive && clips_.empty(); }
    void hold(Texture* texture, const Vertex* vertices, std::size_t vertexCount, const int* indices, std::size_t indexCount);
};

}  // namespace eng
