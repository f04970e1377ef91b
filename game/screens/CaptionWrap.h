#pragma once
// Sets a caption's text broken into lines no wider than a width: at spaces where the text has
// them, between characters in Chinese. A single word wider than the width keeps its own line.
#include <string>

namespace eng::ui {
class Text;
}

void setWrapped(eng::ui::Text* text, const std::string& content, float maxWidth);
