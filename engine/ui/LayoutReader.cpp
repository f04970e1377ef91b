/*
 * Turns a layout document into a tree of nodes and widgets. Text given directly is parsed and
 * checked here; a path goes through the director's LayoutCache, and its pictures may be swapped
 * for others. Both routes hand the root to build(), which lets makeNode() create the object with
 * the settings of its type, applies the properties common to all nodes, then recurses into the
 * children. The small value readers throw on bad input, and the entry points catch, log and return
 * null, so a caller gets a complete tree or nothing.
 */
#include "engine/ui/LayoutReader.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/base/Nesting.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutCache.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"

namespace eng::ui {

namespace {

using nlohmann::json;

// Its message starts with the place of the bad value in the layout. The entry points catch
// std::exception, which covers this type and the JSON library's own errors alike.
struct LayoutError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The range test is written as a negated "inside" so that NaN, which fails both comparisons, is
// refused too. The limit also keeps later casts to int in range, and floats hold every whole
// number up to 1e7 exactly.
float number(const json& j, const std::string& what) {
    if (!j.is_number()) throw LayoutError(what + " is not a number");
    double v = j.get<double>();
    // Far beyond any screen: a broken file, not a big layout.
    if (!(v >= -1e7 && v <= 1e7)) throw LayoutError(what + " is out of range");
    return float(v);
}

// Drops the fraction towards zero: 3.9 gives 3 and -3.9 gives -3.
int integer(const json& j, const std::string& what) { return int(number(j, what)); }

// Numbers with a sensible range of their own (text sizes, outline widths).
float within(const json& j, const std::string& what, float lo, float hi) {
    float v = number(j, what);
    // Both limits are allowed values. The message prints them as ints, so pass whole numbers or it
    // will misstate the range.
    if (v < lo || v > hi) throw LayoutError(what + " is outside " + std::to_string(int(lo)) + "-" + std::to_string(int(hi)));
    return v;
}

Vec2 pair(const json& j, const std::string& what) {
    if (!j.is_array() || j.size() != 2) throw LayoutError(what + " is not a pair of numbers");
    return {number(j[0], what), number(j[1], what)};
}

// The range is tested before the cast because converting an out-of-range float to uint8_t is
// undefined. Fractions are cut, so 127.9 gives 127.
uint8_t byte(const json& j, const std::string& what) {
    float v = number(j, what);
    if (v < 0 || v > 255) throw LayoutError(what + " is outside 0-255");
    return uint8_t(v);
}

// Elements after the third are ignored, so a colour written with an alpha is accepted here.
Color3B color3(const json& j, const std::string& what) {
    if (!j.is_array() || j.size() < 3) throw LayoutError(what + " is not a colour");
    return {byte(j[0], what), byte(j[1], what), byte(j[2], what)};
}

// The alpha is optional: [255, 0, 0] comes out fully opaque, [255, 0, 0, 128] about half.
Color4B color4(const json& j, const std::string& what) {
    if (!j.is_array() || j.size() < 3) throw LayoutError(what + " is not a colour");
    return {byte(j[0], what), byte(j[1], what), byte(j[2], what), j.size() > 3 ? byte(j[3], what) : uint8_t(255)};
}

// get() would throw on a wrong type as well, but its message would not say where in the layout the
// value is.
std::string text(const json& j, const std::string& what) {
    if (!j.is_string()) throw LayoutError(what + " is not text");
    return j.get<std::string>();
}

// While present is false the caller loads nothing and leaves the widget's picture as it was
// created.
struct PictureRef {
    std::string name;
    Widget::TextureResType type = Widget::TextureResType::LOCAL;
    bool present = false;
};

// A missing key is fine and gives an absent picture, but a key whose object has neither "file" nor
// "frame" fails the layout. When both are there, "file" wins.
PictureRef picture(const json& node, const char* key, const std::string& where, const LayoutReader::PictureSwaps* swaps) {
    PictureRef p;
    if (!node.contains(key)) return p;
    const json& j = node.at(key);
    if (j.is_object() && j.contains("file")) {
        p.name = text(j.at("file"), where + "." + key + ".file");
    } else if (j.is_object() && j.contains("frame")) {
        p.name = text(j.at("frame"), where + "." + key + ".frame");
        p.type = Widget::TextureResType::PLIST;
    } else {
        throw LayoutError(where + "." + key + " names neither a file nor a frame");
    }
    p.present = true;
    if (swaps)
        if (auto it = swaps->find(p.name); it != swaps->end()) {
            // The swap is looked up by name for files and frames alike and keeps the type, so a
            // frame can only be replaced by another frame. Mapping "a.png" to an empty name
            // removes the picture: present becomes false and the widget loads nothing.
            p.name = it->second;
            p.present = !p.name.empty();
        }
    return p;
}

// Only real JSON booleans pass; 0, 1 or "true" throw. The fallback is for a missing key, not for a
// bad value.
bool flag(const json& node, const char* key, bool fallback, const std::string& where) {
    if (!node.contains(key)) return fallback;
    if (!node.at(key).is_boolean()) throw LayoutError(where + "." + key + " is not true or false");
    return node.at(key).get<bool>();
}

Node* build(const json& j, const std::string& path, const LayoutReader::PictureSwaps* swaps);

// Handles only what depends on the type; name, anchor, size, position and the like are left to
// build(). A key that the type does not use is ignored without a message, whereas an unknown type
// fails the whole layout.
Node* makeNode(const std::string& type, const json& j, const std::string& where, const LayoutReader::PictureSwaps* swaps) {
    if (type == "Node") return Node::create();
    if (type == "Sprite") {
        PictureRef p = picture(j, "image", where, swaps);
        Sprite* s = Sprite::create();
        if (p.present) {
            // A picture that cannot be loaded is only logged and the sprite stays in the tree,
            // unlike a malformed reference, which throws in picture().
            bool ok = p.type == Widget::TextureResType::PLIST ? s->setSpriteFrame(p.name) : s->setTexture(p.name);
            if (!ok) log("ui: no picture '%s' for %s", p.name.c_str(), where.c_str());
        }
        return s;
    }
    if (type == "Panel") {
        Layout* l = Layout::create();
        // The panel's background is off by default, so bgOpacity is read only together with
        // bgColor and has no effect alone.
        if (j.contains("bgColor")) {
            l->setBackGroundColorType(Layout::BackGroundColorType::SOLID);
            l->setBackGroundColor(color3(j.at("bgColor"), where + ".bgColor"));
            if (j.contains("bgOpacity")) l->setBackGroundColorOpacity(byte(j.at("bgOpacity"), where + ".bgOpacity"));
        }
        l->setClippingEnabled(flag(j, "clip", false, where));
        if (PictureRef p = picture(j, "image", where, swaps); p.present) l->setBackGroundImage(p.name, p.type);
        return l;
    }
    if (type == "ImageView") {
        ImageView* v = ImageView::create();
        if (PictureRef p = picture(j, "image", where, swaps); p.present) v->loadTexture(p.name, p.type);
        return v;
    }
    if (type == "Button") {
        Button* b = Button::create();
        // An absent pressed or disabled picture is not an error: the button then falls back to its
        // normal one.
        PictureRef n = picture(j, "normal", where, swaps), p = picture(j, "pressed", where, swaps), d = picture(j, "disabled", where, swaps);
        if (n.present) b->loadTextureNormal(n.name, n.type);
        if (p.present) b->loadTexturePressed(p.name, p.type);
        if (d.present) b->loadTextureDisabled(d.name, d.type);
        if (j.contains("titleSize")) b->setTitleFontSize(within(j.at("titleSize"), where + ".titleSize", 1, 512));
        if (j.contains("titleColor")) b->setTitleColor(color3(j.at("titleColor"), where + ".titleColor"));
        if (j.contains("title")) b->setTitleText(text(j.at("title"), where + ".title"));
        return b;
    }
    if (type == "Text") {
        Text* t = Text::create();
        // LayoutCache::textSizesOf() repeats this 24 for texts without a size; change both
        // together, or the sizes it reports will no longer match what is built.
        t->setFontSize(j.contains("fontSize") ? within(j.at("fontSize"), where + ".fontSize", 1, 512) : 24.0f);
        if (j.contains("outline")) {
            const json& o = j.at("outline");
            // The defaults are passed as JSON so that given and missing values run through the
            // same checks, with errors that name the place. An empty outline object gives opaque
            // black, 1 wide; a width of 1.9 is cut to 1.
            t->enableOutline(color4(o.value("color", json::array({0, 0, 0, 255})), where + ".outline.color"),
                             int(within(o.value("width", json(1)), where + ".outline.width", 0, 32)));
        }
        if (j.contains("shadow")) {
            const json& s = j.at("shadow");
            // An empty shadow object gives offset (2, -2), black at alpha 128 and no blur.
            Vec2 off = s.contains("offset") ? pair(s.at("offset"), where + ".shadow.offset") : Vec2(2, -2);
            t->enableShadow(color4(s.value("color", json::array({0, 0, 0, 128})), where + ".shadow.color"),
                            Size(off.x, off.y), int(within(s.value("blur", json(0)), where + ".shadow.blur", 0, 32)));
        }
        if (j.contains("hAlign")) {
            std::string a = text(j.at("hAlign"), where + ".hAlign");
            if (a == "left") t->setTextHorizontalAlignment(TextHAlign::Left);
            else if (a == "center") t->setTextHorizontalAlignment(TextHAlign::Center);
            else if (a == "right") t->setTextHorizontalAlignment(TextHAlign::Right);
            else throw LayoutError(where + ".hAlign is not left, center or right");
        }
        if (j.contains("text")) t->setString(text(j.at("text"), where + ".text"));
        return t;
    }
    if (type == "TextAtlas") {
        TextAtlas* a = TextAtlas::create();
        std::string start = j.contains("startChar") ? text(j.at("startChar"), where + ".startChar") : "0";
        // A missing charMap, itemWidth or itemHeight is passed on as "" or 0 instead of failing.
        // The charMap is a plain string that does not go through picture(), so swaps do not reach
        // it and LayoutCache::picturesOf() does not list it.
        a->setProperty(j.contains("text") ? text(j.at("text"), where + ".text") : "",
                       text(j.value("charMap", json("")), where + ".charMap"),
                       int(within(j.value("itemWidth", json(0)), where + ".itemWidth", 0, 4096)),
                       int(within(j.value("itemHeight", json(0)), where + ".itemHeight", 0, 4096)), start);
        return a;
    }
    if (type == "LoadingBar") {
        LoadingBar* b = LoadingBar::create();
        if (PictureRef p = picture(j, "image", where, swaps); p.present) b->loadTexture(p.name, p.type);
        if (j.contains("percent")) b->setPercent(number(j.at("percent"), where + ".percent"));
        if (j.contains("direction")) {
            std::string d = text(j.at("direction"), where + ".direction");
            // Checked first, so that the choice below can take anything but "left" to mean
            // "right".
            if (d != "left" && d != "right") throw LayoutError(where + ".direction is not left or right");
            b->setDirection(d == "left" ? LoadingBar::Direction::LEFT : LoadingBar::Direction::RIGHT);
        }
        return b;
    }
    if (type == "Slider") {
        Slider* s = Slider::create();
        if (PictureRef p = picture(j, "bar", where, swaps); p.present) s->loadBarTexture(p.name, p.type);
        if (PictureRef p = picture(j, "progress", where, swaps); p.present) s->loadProgressBarTexture(p.name, p.type);
        if (PictureRef p = picture(j, "ball", where, swaps); p.present) s->loadSlidBallTextureNormal(p.name, p.type);
        if (j.contains("percent")) s->setPercent(integer(j.at("percent"), where + ".percent"));
        return s;
    }
    if (type == "ListView") {
        ListView* l = ListView::create();
        if (j.contains("direction")) {
            std::string d = text(j.at("direction"), where + ".direction");
            if (d != "vertical" && d != "horizontal") throw LayoutError(where + ".direction is not vertical or horizontal");
            l->setDirection(d == "vertical" ? ScrollView::Direction::VERTICAL : ScrollView::Direction::HORIZONTAL);
        }
        // Lists and pages clip their children unless told not to; panels do so only when asked.
        l->setClippingEnabled(flag(j, "clip", true, where));
        if (j.contains("itemMargin")) l->setItemsMargin(number(j.at("itemMargin"), where + ".itemMargin"));
        return l;
    }
    if (type == "PageView") {
        PageView* p = PageView::create();
        p->setClippingEnabled(flag(j, "clip", true, where));
        return p;
    }
    throw LayoutError(where + " has an unknown type \"" + type + "\"");
}

// Recurses once per level of children, so the document must have passed the nesting limit; both
// entry points see to that before calling.
Node* build(const json& j, const std::string& path, const LayoutReader::PictureSwaps* swaps) {
    if (!j.is_object()) throw LayoutError(path + " is not an object");
    if (!j.contains("type")) throw LayoutError(path + " has no type");
    std::string type = text(j.at("type"), path + ".type");
    std::string name = j.contains("name") ? text(j.at("name"), path + ".name") : "";
    // The path grows on the way down and picks up names, so an error may read: root
    // "main".children[2] "ok".size is negative.
    std::string where = name.empty() ? path : path + " \"" + name + "\"";

    Node* node = makeNode(type, j, where, swaps);
    node->setName(name);
    // These four types default to anchor (0, 0), the others to their middle. The anchor is set on
    // every node, so a default from the node's own class does not show through.
    bool topLeftAnchored = type == "Node" || type == "Panel" || type == "ListView" || type == "PageView";
    node->setAnchorPoint(j.contains("anchor") ? pair(j.at("anchor"), where + ".anchor")
                                              : (topLeftAnchored ? Vec2(0, 0) : Vec2(0.5f, 0.5f)));
    if (j.contains("size")) {
        Vec2 s = pair(j.at("size"), where + ".size");
        if (s.x < 0 || s.y < 0) throw LayoutError(where + ".size is negative");
        // A size in the file replaces the one a widget takes from its content, so that behaviour
        // is switched off before the size is set. It runs after makeNode(), which has already
        // loaded the pictures.
        if (auto* w = dynamic_cast<Widget*>(node)) w->ignoreContentAdaptWithSize(false);
        node->setContentSize({s.x, s.y});
    }
    if (j.contains("tag")) node->setTag(integer(j.at("tag"), where + ".tag"));
    if (j.contains("position")) node->setPosition(pair(j.at("position"), where + ".position"));
    if (j.contains("scale")) {
        const json& s = j.at("scale");
        // A single number scales both axes; a pair such as [2, 0.5] sets x and y apart.
        if (s.is_number()) node->setScale(s.get<float>());
        else {
            Vec2 v = pair(s, where + ".scale");
            node->setScale(v.x, v.y);
        }
    }
    if (j.contains("rotation")) node->setRotation(number(j.at("rotation"), where + ".rotation"));
    if (j.contains("z")) node->setLocalZOrder(integer(j.at("z"), where + ".z"));
    if (j.contains("visible")) node->setVisible(flag(j, "visible", true, where));
    if (j.contains("opacity")) node->setOpacity(byte(j.at("opacity"), where + ".opacity"));
    if (j.contains("color")) node->setColor(color3(j.at("color"), where + ".color"));
    // Set explicitly on every widget, so the file or this default decides, not the widget class.
    // On a plain Node or Sprite the key is ignored.
    bool touchDefault = type == "Button" || type == "Slider" || type == "ListView" || type == "PageView";
    if (auto* w = dynamic_cast<Widget*>(node)) w->setTouchEnabled(flag(j, "touchEnabled", touchDefault, where));

    if (j.contains("children")) {
        const json& children = j.at("children");
        if (!children.is_array()) throw LayoutError(where + ".children is not a list");
        for (std::size_t i = 0; i < children.size(); ++i) {
            // The child comes back with its own subtree finished before it is attached, and one
            // bad descendant makes the whole layout fail.
            Node* child = build(children[i], where + ".children[" + std::to_string(i) + "]", swaps);
            auto* widget = dynamic_cast<Widget*>(child);
            // Widgets join a list or page view through its own item call. Other children, such as
            // a Sprite in a list, are added as ordinary children with the z order that build() has
            // already set on them.
            if (auto* list = dynamic_cast<ListView*>(node); list && widget) list->pushBackCustomItem(widget);
            else if (auto* pages = dynamic_cast<PageView*>(node); pages && widget) pages->addPage(widget);
            else node->addChild(child, child->getLocalZOrder());
        }
    }
    return node;
}

// Counts attempts, not successes: both routes raise it before anything can fail. The one-argument
// createNode() leaves it to the overload it calls, so a call counts once.
std::size_t built = 0;

}  // namespace

std::size_t LayoutReader::builtCount() { return built; }

// Parses anew on each call, bypasses the cache and applies no swaps. sourceName is used only in
// the log line.
Node* LayoutReader::createNodeFromText(const std::string& source, const std::string& sourceName) {
    ++built;
    try {
        // The build goes down the layout on the stack.
        if (jsonNesting(source) > kMaxNesting) throw LayoutError(std::string("nested deeper than ") + std::to_string(kMaxNesting) + " levels");
        // Throws on malformed text, unlike the parse in LayoutCache; the catch below turns that
        // into a log line and null.
        json doc = json::parse(source);
        if (!doc.is_object() || doc.value("format", std::string()) != "orbela-layout") {
            throw LayoutError("not an orbela-layout file");
        }
        // Compared as a number of any kind: a huge or fractional version must not be cast to int.
        auto version = doc.find("version");
        if (version == doc.end() || !version->is_number() || version->get<double>() != 1.0)
            throw LayoutError("version is not 1");
        if (!doc.contains("root")) throw LayoutError("no root");
        // What was built before a failure is auto-released and goes at the end of the frame.
        return build(doc.at("root"), "root", nullptr);
    } catch (const std::exception& e) {
        log("ui: cannot load layout '%s': %s", sourceName.c_str(), e.what());
        return nullptr;
    }
}

Node* LayoutReader::createNode(const std::string& path) { return createNode(path, {}); }

Node* LayoutReader::createNode(const std::string& path, const PictureSwaps& swaps) {
    // Each file is read and parsed once; every call builds a new tree from the parsed document.
    ++built;
    // The cache has already logged why a null came back, so nothing is added here. The document
    // still belongs to the cache, which must not be cleared while build() is reading it.
    const json* root = Director::getInstance()->getLayoutCache()->root(path);
    if (!root) return nullptr;
    try {
        // An empty map becomes null, which lets picture() skip the lookup.
        return build(*root, "root", swaps.empty() ? nullptr : &swaps);
    } catch (const std::exception& e) {
        // The cache checks only the header and root, so a layout with a bad node stays cached and
        // fails the same way on every call; hence logOnce() here.
        logOnce("ui: cannot load layout '%s': %s", path.c_str(), e.what());
        return nullptr;
    }
}

}  // namespace eng::ui
