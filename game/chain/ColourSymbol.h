#pragma once
// The symbol of a ball's colour, for players who cannot tell the colours apart: one shape per
// colour, drawn over the ball and kept upright however the ball or its shooter turns, so that a
// square never reads as a diamond.
#include "engine/scene/Sprite.h"

class ColourSymbol : public eng::Sprite {
public:
    // The sheet frame of a colour's symbol: "cbmark1.png" to "cbmark7.png"; null for the
    // rainbow ball and anything else.
    static const char* frameOf(int type);

    // Null when the colour has no symbol or the sheet lacks its frame.
    static ColourSymbol* create(int type);
    bool init(int type);
    // False (and unchanged) when the colour has no symbol.
    bool setType(int type);
    int getType() const { return type_; }

    void visit(eng::Renderer& renderer, const eng::AffineTransform& parentToWorld) override;

protected:
    ColourSymbol() = default;
    template <class T, class... A>
    friend T* eng::createAutoreleased(A&&...);

private:
    int type_ = 0;
};
