#pragma once
// A picture a widget draws: a sprite frame (from a sheet) or a whole picture file, stretched into
// a rectangle of the widget, optionally only a part of it (a loading bar's fill).
#include <string>

#include "engine/base/AffineTransform.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrame.h"

namespace eng::ui {

class Picture {
public:
    enum class Source { File = 0, Frame = 1 };

    // Looks the picture up in the director's caches. A missing one logs a line and leaves the
    // picture empty (nothing is drawn).
    bool load(const std::string& name, Source source);
    void setFrame(SpriteFrame* frame, const std::string& name, Source source);
    void clear();

    bool empty() const { return !frame_; }
    const std::string& getName() const { return name_; }
    Source getSource() const { return source_; }
    SpriteFrame* getFrame() const { return frame_.get(); }
    // The untrimmed size of the picture, zero when empty.
    Size getSize() const;

    // Draws the picture stretched over dest (node space). part is the piece of the picture to
    // show, in fractions of its untrimmed size from the bottom-left ({0,0,1,1}: all of it); it
    // lands on the matching piece of dest.
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, const Rect& dest, Color4B color,
              const Rect& part = Rect(0, 0, 1, 1), BlendMode mode = BlendMode::Normal) const;

private:
    RefPtr<SpriteFrame> frame_;
    std::string name_;
    Source source_ = Source::File;
};

// The picture by name from the director's texture cache or sprite-frame cache; null when missing.
SpriteFrame* findPicture(const std::string& name, Picture::Source source);
// The director's text renderer (null when none is set up).
Font* uiFont();

}  // namespace eng::ui
