#pragma once
// Sets a caption's text broken into lines no wider than a width: at spaces where the text has
// them, between characters in Chinese, never inside one of the game's words (发射台 stays whole)
// nor before a closing mark (，。、：！). A single word wider than the width keeps its own line.
#include <string>
#include <vector>

namespace eng::ui {
class Text;
}

namespace captionwrap {
// The Chinese words a line never breaks inside, longest first where one holds another.
const std::vector<std::string>& keptWords();
}  // namespace captionwrap

void setWrapped(eng::ui::Text* text, const std::string& content, float maxWidth);
