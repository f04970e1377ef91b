#pragma once
// A radial gauge: its sprite's picture shown as a fan from 12 o'clock clockwise, over `percentage`
// of the full turn (0-100). The content size is the sprite's.
#include "engine/scene/Sprite.h"
#include "engine/time/ProgressTarget.h"

namespace eng {

class ProgressTimer : public Node, public ProgressTarget {
public:
    static ProgressTimer* create(Sprite* sprite);
    bool init(Sprite* sprite);

    // Clamped to 0..100.
    void setPercentage(float percentage) override;
    float getPercentage() const override { return percentage_; }
    // Counter-clockwise instead.
    void setReverseDirection(bool reverse) { reverse_ = reverse; }
    bool isReverseDirection() const { return reverse_; }
    Sprite* getSprite() const { return sprite_.get(); }
    void setSprite(Sprite* sprite);

    // The fan as triangles in node space; exposed for tests and for the draw.
    struct Fan {
        std::vector<Vec2> st;  // points in the picture's unit square, (0,0) bottom-left
        std::vector<int> indices;
    };
    Fan buildFan() const;

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    ProgressTimer() = default;
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&...);

    RefPtr<Sprite> sprite_;
    float percentage_ = 0;
    bool reverse_ = false;
    std::vector<Vertex> vertices_;
};

}  // namespace eng
