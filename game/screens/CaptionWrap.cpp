/*
 * Wraps greedily: the content is cut into pieces a line may end after, and setWrapped() adds them
 * one at a time, measuring each try on the Text itself until one is too wide.
 */
#include "game/screens/CaptionWrap.h"

#include <vector>

#include "engine/ui/Text.h"

namespace {
// Pieces the line may break after: words with their trailing space, or single characters of a
// text without spaces (CJK needs no spaces to break).
std::vector<std::string> pieces(const std::string& s) {
    std::vector<std::string> out;
    const bool spaced = s.find(' ') != std::string::npos;
    std::string cur;
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length of a UTF-8 character, so none is cut in half: 0xe4 means
        // three bytes, a plain letter one.
        const std::size_t len = c >= 0xf0 ? 4 : c >= 0xe0 ? 3 : c >= 0xc0 ? 2 : 1;
        cur += s.substr(i, len);
        i += len;
        if (!spaced || c == ' ') {
            out.push_back(cur);
            cur.clear();
        }
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

std::string trimRight(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}
}  // namespace

void setWrapped(eng::ui::Text* text, const std::string& content, float maxWidth) {
    if (!text) return;
    std::string done, line;
    for (const std::string& piece : pieces(content)) {
        // Measured without its trailing space, which would otherwise push a word that fits onto
        // the next line.
        const std::string tried = trimRight(line + piece);
        text->setString(tried);
        if (!line.empty() && text->getContentSize().width > maxWidth) {
            done += trimRight(line) + "\n";
            line = piece;
        } else {
            line += piece;
        }
    }
    done += trimRight(line);
    // The loop left a trial line in the Text; the finished text replaces it.
    text->setString(done);
}
