#pragma once
// What the result screens, the pause panel and the shop say, through csv/language.csv, and how
// their words are drawn: a title on the panel's ribbon, outlines in proportion to the font.
#include <string>

namespace eng {
class Node;
namespace ui {
class Text;
}
}  // namespace eng

namespace popuptexts {
constexpr int kScore = 5;          // "Score"
constexpr int kHudLevel = 8;       // beside the level's number on the HUD
constexpr int kWinExp = 9;         // on the win dialog's experience star
constexpr int kCombo = 11;         // on the combo badge, before its count
constexpr int kFailTitle = 601;    // the fail overlay
constexpr int kFailScore = 602;    // "Score: %d"
constexpr int kWinTitle = 603;
constexpr int kPauseTitle = 604;
constexpr int kShopTitle = 605;
constexpr int kShopBuy = 606;      // the shop's buy buttons
constexpr int kLevelUpTitle = 607;

// The text of an id in the device's language; the id in brackets when the table lacks it.
std::string text(int id);
// The text with one %d filled in.
std::string format(int id, int value);

// An outline in proportion to its font: thick outlines fill the strokes of Chinese glyphs.
int outlineFor(float fontSize);
// Words on a button: an outline thick enough to be their ground whatever the face beneath (2 at least).
int buttonOutlineFor(float fontSize);
// Gives every outlined text under root the outline its font size calls for.
void sizeOutlines(eng::Node* root);

// A title in the popup's own style, named "title", centred on `x, y` of parent.
eng::ui::Text* addTitle(eng::Node* parent, int textId, float x, float y, float fontSize = 34);
// Scales a text down, never up, so that it is no wider than `width`.
void fitWidth(eng::ui::Text* label, float width);
}  // namespace popuptexts
