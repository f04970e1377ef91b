/*
 * Declares a label widget that holds its text, one map picture and the cell measurements, and
 * finds the cell for a byte by its distance from the start character. The map has to be given
 * through setProperty, or the longer create, before text can show; after that setString is enough
 * to update a counter.
 */
#pragma once
// Text drawn from a character-map picture: one row of equal cells in character order from a start
// character (digits for scores and counters).
#include "engine/ui/Picture.h"
#include "engine/ui/Widget.h"

namespace eng::ui {

class TextAtlas : public Widget {
public:
    static TextAtlas* create();
    static TextAtlas* create(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                             const std::string& startCharMap);
    bool init() override;

    void setProperty(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                     const std::string& startCharMap);
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    // Counts bytes, not characters, matching the one slot per byte in draw.
    std::size_t getStringLength() const { return text_.size(); }
    int getItemWidth() const { return itemWidth_; }
    int getItemHeight() const { return itemHeight_; }
    char getStartChar() const { return startChar_; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    std::string getDescription() const override { return "LabelAtlas"; }

protected:
    TextAtlas() = default;
    template <class T, class... Args>
    friend T* eng::createAutoreleased(Args&&...);
    Widget* createCloneInstance() const override { return TextAtlas::create(); }
    void copySpecialProperties(const Widget* model) override;
    void onSizeChanged() override;

    std::string text_;
    Picture charMap_;
    // Zero until setProperty runs; draw shows nothing while either is zero.
    int itemWidth_ = 0, itemHeight_ = 0;
    char startChar_ = '0';
};

}  // namespace eng::ui
