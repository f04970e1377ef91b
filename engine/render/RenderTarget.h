#pragma once
// What the director needs of the renderer each frame. The renderer implements it; the director
// never sees more than this.
#include <cstddef>

#include "engine/base/AffineTransform.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace eng {

class Renderer;
class Texture;

class RenderTarget {
public:
    virtual ~RenderTarget() = default;
    // Design points to output pixels for the coming frame; set by the director before beginFrame.
    virtual void setViewTransform(const AffineTransform& designToFrame) {}
    // Before the scene is visited: clear, reset batches.
    virtual void beginFrame() = 0;
    // After the scene: flush batches and present.
    virtual void endFrame() = 0;
    // Whether the last endFrame presented: a frame the output already shows need not be.
    virtual bool wasLastFramePresented() const { return true; }
    // The output lost its picture: the next frame is presented whatever it holds.
    virtual void invalidateOutput() {}
    // A picture that has arrived in the cache: a renderer that keeps only the uploaded copy uploads
    // up to budgetBytes more of it (at least a row), so that its decoded pixels do not wait in memory
    // for its first draw and no one frame carries a whole level's uploads. Returns the bytes it
    // uploaded: 0 once the picture is wholly on the device (or is never prepared ahead).
    virtual std::size_t prepareTexture(Texture* texture, std::size_t budgetBytes) { return 0; }
    // A solid rectangle in design points over everything drawn so far (the fade of a transition).
    virtual void fillRect(const Rect& rect, const Color4B& color) = 0;
    // The interface the nodes draw through (usually this very object).
    virtual Renderer& nodeRenderer() = 0;
};

}  // namespace eng
