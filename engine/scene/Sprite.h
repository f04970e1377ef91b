#pragma once
// A picture node: a picture file, a texture rectangle or a sprite-sheet frame (trim kept: the
// content size is the untrimmed picture, the trimmed texels sit at their offset). Colour and
// opacity come from the node; a drawing program (e.g. "recolour") can replace the plain draw.
#include <string>

#include "engine/render/Program.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Node.h"

namespace eng {

class Sprite : public Node {
public:
    static Sprite* create();
    // Null (with a log line) when the picture cannot be loaded.
    static Sprite* create(const std::string& filename);
    static Sprite* create(const std::string& filename, const Rect& rect);
    static Sprite* createWithTexture(Texture* texture);
    static Sprite* createWithTexture(Texture* texture, const Rect& rect);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // Null (with a log line) when no sheet in the frame cache has the frame.
    static Sprite* createWithSpriteFrameName(const std::string& name);

    bool init() override;
    bool initWithFile(const std::string& filename);
    bool initWithFile(const std::string& filename, const Rect& rect);
    bool initWithTexture(Texture* texture);
    bool initWithTexture(Texture* texture, const Rect& rect);
    bool initWithSpriteFrame(SpriteFrame* frame);
    bool initWithSpriteFrameName(const std::string& name);

    // A picture file through the texture cache; false (the sprite unchanged) when it cannot load.
    bool setTexture(const std::string& filename);
    // The whole texture; null clears the picture.
    void setTexture(Texture* texture);
    Texture* getTexture() const { return texture_.get(); }

    // rect in texture pixels, top-left origin. untrimmedSize becomes the content size.
    void setTextureRect(const Rect& rect);
    void setTextureRect(const Rect& rect, const Size& untrimmedSize, const Vec2& offset = {});
    const Rect& getTextureRect() const { return rect_; }
    const Vec2& getOffsetPosition() const { return offset_; }

    void setSpriteFrame(SpriteFrame* frame);
    // False (the sprite unchanged) when no sheet has the frame.
    bool setSpriteFrame(const std::string& name);
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }
    bool isFrameDisplayed(SpriteFrame* frame) const;

    void setFlippedX(bool flipped) { flippedX_ = flipped; }
    bool isFlippedX() const { return flippedX_; }
    void setFlippedY(bool flipped) { flippedY_ = flipped; }
    bool isFlippedY() const { return flippedY_; }

    void setBlendFunc(const BlendFunc& func) { blend_ = func; }
    const BlendFunc& getBlendFunc() const { return blend_; }
    void setBlendMode(BlendMode mode) { blend_ = BlendFunc::fromMode(mode); }
    BlendMode getBlendMode() const { return blend_.toMode(); }

    // A program from the director's program cache by name; "" or an unknown name draws plainly
    // (an unknown name is logged).
    void setProgram(const std::string& name);
    void setProgram(Program* program) { program_ = program; }
    Program* getProgram() const { return program_.get(); }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

    // The four corners as drawn (world points, uv, colour); what draw() hands the renderer.
    Quad buildQuad(const AffineTransform& nodeToWorld, Texture*& drawnTexture);

protected:
    Sprite() = default;
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&...);

    RefPtr<Texture> texture_;
    RefPtr<SpriteFrame> frame_;
    RefPtr<Program> program_;
    Rect rect_;
    Vec2 offset_;  // trim offset: centre of the trimmed rect minus the centre of the picture, y up
    bool flippedX_ = false, flippedY_ = false;
    BlendFunc blend_;
};

}  // namespace eng
