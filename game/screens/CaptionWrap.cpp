#include "game/screens/CaptionWrap.h"

#include <algorithm>
#include <vector>

#include "engine/ui/Text.h"

namespace {
std::size_t charLength(unsigned char c) { return c >= 0xf0 ? 4 : c >= 0xe0 ? 3 : c >= 0xc0 ? 2 : 1; }

// Punctuation that closes what comes before it: it never starts a line.
bool closesBefore(const std::string& ch) {
    for (const char* p : {"，", "。", "、", "：", "；", "！", "？", "）", "」", "…"})
        if (ch == p) return true;
    return false;
}

// Pieces the line may break after: words with their trailing space, or, in a text without spaces
// (Chinese needs none to break), single characters and the game's words, which stay whole. A closing
// mark goes with the piece before it.
std::vector<std::string> pieces(const std::string& s) {
    std::vector<std::string> out;
    const bool spaced = s.find(' ') != std::string::npos;
    std::string cur;
    for (std::size_t i = 0; i < s.size();) {
        if (!spaced) {
            const std::string* word = nullptr;
            for (const std::string& w : captionwrap::keptWords())
                if (s.compare(i, w.size(), w) == 0 && (!word || w.size() > word->size())) word = &w;
            const std::size_t len = word ? word->size() : charLength(static_cast<unsigned char>(s[i]));
            const std::string piece = s.substr(i, len);
            i += len;
            if (!word && closesBefore(piece) && !out.empty())
                out.back() += piece;
            else
                out.push_back(piece);
            continue;
        }
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const std::size_t len = charLength(c);
        cur += s.substr(i, len);
        i += len;
        if (c == ' ') {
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

namespace captionwrap {
const std::vector<std::string>& keptWords() {
    // Simplified and traditional forms of the words the help and the lessons use.
    static const std::vector<std::string> words{
        "发射台", "發射台", "发射", "發射", "瞄准线", "瞄準線", "瞄准球", "瞄準球", "瞄准", "瞄準", "交换", "交換",
        "火焰球", "闪电球", "閃電球", "沙漏球", "钢球", "鋼球", "钢珠", "鋼珠", "炸弹", "炸彈", "连击", "連擊",
        "漩涡", "漩渦", "消除", "球串", "同色", "屏幕", "螢幕", "合拢", "合攏", "缺口", "暂停", "暫停", "键盘",
        "鍵盤", "终点", "終點", "松开", "鬆開", "点击", "點擊", "两颗", "兩顆", "三颗", "三顆", "图标", "圖標",
        "帮助", "幫助", "拖动", "拖動", "跳过", "跳過", "下一发", "下一發", "四周", "显示", "顯示", "控制", "左右",
        "两半", "兩半", "获得", "獲得", "停止", "所有", "更多", "相连", "相連", "击碎", "擊碎", "击中", "擊中"};
    return words;
}
}  // namespace captionwrap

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
