#pragma once
// A picture widget. It takes its picture's size unless given a size of its own, in which case the
// picture is stretched to it.
#include "engine/ui/Picture.h"
#include "engine/ui/Widget.h"

namespace eng::ui {

class ImageView : public Widget {
public:
    static ImageView* create();
    static ImageView* create(const std::string& name, TextureResType type = TextureResType::LOCAL);
    bool init() override;

    void loadTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
    const Picture& getPicture() const { return picture_; }
    // Lets go of the picture (its memory can go) and keeps the size: it draws nothing until a
    // picture is loaded again.
    void releaseTexture() { picture_.clear(); }
    bool hasTexture() const { return !picture_.empty(); }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    std::string getDescription() const override { return "ImageView"; }

protected:
    ImageView() = default;
    template <class T, class... Args>
    friend T* eng::createAutoreleased(Args&&...);
    Widget* createCloneInstance() const override { return ImageView::create(); }
    void copySpecialProperties(const Widget* model) override;
    void onSizeChanged() override;

    Picture picture_;
};

inline Picture::Source sourceOf(Widget::TextureResType type) {
    return type == Widget::TextureResType::PLIST ? Picture::Source::Frame : Picture::Source::File;
}

}  // namespace eng::ui
