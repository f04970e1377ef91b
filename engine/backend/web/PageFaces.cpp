#include "engine/backend/web/PageFaces.h"

namespace eng {

Font::Font() : faces_(std::make_unique<Faces>()) {}
Font::~Font() = default;

bool Font::prepare(const std::string& family, int size) {
    if (size <= 0) return false;
    faces_->open.insert({family, size});
    return true;
}

std::size_t Font::getOpenFaceCount() const { return faces_->open.size(); }

// The page picks faces itself, and node draws none; there is no file to name.
std::string Font::findFontFile(const std::string&, const std::string&) { return {}; }

}  // namespace eng
