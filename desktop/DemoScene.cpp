/*
 * Paints its pictures pixel by pixel in memory, turns them into textures and hangs them on one
 * scene as sprites, labels, a button and gauges. The scene is built once, from back to front by
 * z-order rather than by the order of the calls. After that nothing here runs per frame except
 * what was attached during building: repeating actions, one scheduled job and the button's click
 * listener. State those call-backs change after the function has returned lives in shared pointers
 * they capture. Pictures from the asset tree are extras, each skipped when it can't be loaded.
 */
#include "desktop/DemoScene.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationDataManager.h"
#include "engine/anim/Armature.h"
#include "engine/base/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/MediaCaches.h"
#include "engine/scene/ClippingRectangleNode.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/time/Actions.h"
#include "engine/ui/Button.h"

namespace demo {

using namespace eng;

namespace {

// The seven ball tints.
constexpr Color3B kBallTints[] = {{51, 236, 29}, {251, 52, 42},  {253, 222, 12}, {40, 60, 251},
                                  {236, 6, 234}, {255, 164, 75}, {26, 215, 217}};

// A grey glossy ball: lightness carries the shading, so the recolour rule can paint it any colour.
Texture* makeGreyBall(int size) {
    Image img(size, size);
    // One pixel short of half the size (35 for a 72 pixel ball), so the soft rim stays inside the
    // picture.
    const float r = size / 2.f - 1;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Offsets from the middle to the pixel's centre, in units of the radius: 0 is the
            // centre of the ball and 1 its rim. In a 72 pixel picture x = 0 gives -35.5 / 35, just
            // outside.
            float dx = (x + 0.5f - size / 2.f) / r, dy = (y + 0.5f - size / 2.f) / r;
            float d = std::sqrt(dx * dx + dy * dy);
            if (d > 1) continue;
            // Light from the top-left, a rim darker, a sharp highlight.
            float shade = 0.30f + 0.35f * (1 - d) + 0.15f * (-dx - dy) / 1.4f;
            // The highlight is a round bump centred at (-0.35, -0.4), up and left of the middle.
            // The factor 18 sets its width: at a distance of 0.2 it has fallen to about half.
            float hx = dx + 0.35f, hy = dy + 0.4f;
            float highlight = std::exp(-(hx * hx + hy * hy) * 18);
            // At the highlight's centre the shade is about 0.54, and 0.6 more would pass 1, so the
            // sum is capped and the spot burns out to white.
            float l = std::min(1.f, shade + highlight * 0.6f);
            uint8_t v = static_cast<uint8_t>(std::clamp(l, 0.f, 1.f) * 255);
            // (1 - d) * r is the distance to the rim in pixels. At d = 0.98 that is 0.7, so the
            // pixel is 70% opaque; from one pixel inwards it is solid.
            float edge = std::clamp((1 - d) * r, 0.f, 1.f);  // one pixel of soft edge
            img.set(x, y, {v, v, v, static_cast<uint8_t>(edge * 255)});
        }
    return Texture::createWithImage(std::move(img), "demo:ball");
}

// Row 0 gets the top colour and row 63 the bottom one. The alpha of both arguments is ignored: the
// picture is opaque.
Texture* makeVerticalGradient(Color4B top, Color4B bottom) {
    Image img(2, 64);
    for (int y = 0; y < 64; ++y) {
        float t = y / 63.f;
        // b - a is worked out as int, so a channel may fall as well as rise. From 38 to 236 at row
        // 21, t is 1/3 and the result is 104.
        auto mix = [&](uint8_t a, uint8_t b) { return static_cast<uint8_t>(a + (b - a) * t); };
        for (int x = 0; x < 2; ++x) img.set(x, y, {mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b), 255});
    }
    return Texture::createWithImage(std::move(img), "demo:gradient");
}

// A pixel's distance is measured to the nearest point of an inner rectangle inset by the radius,
// which rounds the corners and leaves the sides straight. For 220 x 64 with radius 28 that
// rectangle spans 28..191 by 28..35. The corner pixel (0, 0) is 39.6 away and is left out.
Texture* makeRoundedPanel(int w, int h, int radius, Color4B fill) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float cx = std::clamp(float(x), float(radius), float(w - 1 - radius));
            float cy = std::clamp(float(y), float(radius), float(h - 1 - radius));
            float d = std::hypot(x - cx, y - cy);
            // Inside the inner rectangle d is 0 and the fill keeps its full alpha; only the last
            // pixel before the edge fades.
            if (d <= radius) img.set(x, y, {fill.r, fill.g, fill.b, static_cast<uint8_t>(fill.a * std::clamp(radius - d, 0.f, 1.f))});
        }
    return Texture::createWithImage(std::move(img), "demo:panel");
}

// A character map for "0".."9" drawn with the font, one row of cells.
Texture* makeDigitMap(int cellW, int cellH) {
    Font* font = Director::getInstance()->getFont();
    TextStyle style;
    // Smaller than the cell, to leave room in its height for the outline.
    style.fontSize = cellH - 6;
    style.color = {255, 190, 60, 255};
    style.outlineColor = {120, 60, 10, 255};
    style.outlineWidth = 2;
    Image map(cellW * 10, cellH);
    for (int d = 0; d < 10; ++d) {
        Image glyph = font->render(std::string(1, char('0' + d)), style);
        // Centres each digit in its own cell. With 22 pixel cells, the 3 has its cell at 66, and a
        // glyph 16 wide starts at 69.
        map.blendFrom(glyph, d * cellW + (cellW - glyph.width) / 2, (cellH - glyph.height) / 2);
    }
    return Texture::createWithImage(std::move(map), "demo:digits");
}

Sprite* spriteOf(Texture* t) { return Sprite::createWithTexture(t); }

}  // namespace

// Positions are worked out from the window size once, so a later resize doesn't move anything. The
// scene is returned without being run; that is up to the caller.
Scene* createDemoScene() {
    Director* director = Director::getInstance();
    const Size win = director->getWinSize();
    Scene* scene = Scene::create();

    // Sky.
    Sprite* sky = spriteOf(makeVerticalGradient({38, 52, 104, 255}, {236, 160, 110, 255}));
    // With the anchor in the corner, the stretch below grows from the window's origin and covers
    // it exactly.
    sky->setAnchorPoint({0, 0});
    // The picture is 2 x 64, so these factors bring it to the window's size: 640 and 11.25 for a
    // 1280 x 720 window.
    sky->setScale(win.width / 2, win.height / 64);
    scene->addChild(sky, -10);

    // Title, in two scripts.
    Label* title = Label::create("ORBELA", "", 72);
    title->enableOutline({182, 49, 62, 255}, 3);
    title->enableShadow({20, 20, 60, 200}, {3, -3}, 2);
    title->setPosition(win.width / 2, win.height - 70);
    scene->addChild(title, 5);
    Label* subtitle = Label::create("七色彩珠 · Seven colours, one journey", "", 30);
    subtitle->setTextColor({255, 249, 229, 255});
    subtitle->enableShadow({15, 69, 157, 255}, {2, -2}, 1);
    subtitle->setPosition(win.width / 2, win.height - 130);
    scene->addChild(subtitle, 5);

    // Seven balls from one grey picture, recoloured, rolling.
    RefPtr<Texture> ball(makeGreyBall(72));
    auto balls = std::make_shared<std::vector<Sprite*>>();  // children of the scene, which outlives the button
    for (int i = 0; i < 7; ++i) {
        // The seven sprites share one texture. The reference in ball keeps it for the whole
        // function, as the gauge further down uses it again.
        Sprite* b = spriteOf(ball.get());
        b->setProgram("recolour");
        b->setColor(kBallTints[i]);
        // i - 3 centres the row: the first ball sits 288 to the left, the fourth in the middle,
        // the last 288 to the right.
        b->setPosition(win.width / 2 + (i - 3) * 96.f, win.height / 2 + 20);
        // Each ball takes 0.2 s longer per turn than the one before, from 2.0 to 3.2 s, so they
        // don't roll in step.
        b->runAction(RepeatForever::create(RotateBy::create(2.0f + i * 0.2f, 360)));
        // The two relative moves cancel out, so the ball is back at its own height every 1.2 s. It
        // runs beside the rotation because the two change different properties.
        b->runAction(RepeatForever::create(Sequence::create(MoveBy::create(0.6f, {0, 18}), MoveBy::create(0.6f, {0, -18}))));
        scene->addChild(b, 2);
        balls->push_back(b);
    }

    // A button that passes every ball's colour on to its neighbour.
    TextureCache* textures = director->getTextureCache();
    // The button looks its pictures up by name, so both must be in the cache under these names
    // before it is created.
    textures->addTexture("demo/button.png", makeRoundedPanel(220, 64, 28, {250, 150, 60, 255}));
    textures->addTexture("demo/button_pressed.png", makeRoundedPanel(220, 64, 28, {210, 110, 30, 255}));
    ui::Button* button = ui::Button::create("demo/button.png", "demo/button_pressed.png");
    if (button) {
        button->setTitleText("Shift 换色");
        button->setTitleFontSize(28);
        button->setTitleColor({255, 255, 255});
        button->setPosition({win.width / 2, win.height / 2 - 110});
        // Counts the clicks. It is shared with the listener because it must outlive this function.
        auto shift = std::make_shared<int>(0);
        button->addClickEventListener([balls, shift, scene, button](Ref*) {
            ++*shift;
            // Ball i takes the tint of ball i + 1. After the first click ball 0 has tint 1, and
            // ball 6 wraps round to tint 0.
            for (std::size_t i = 0; i < balls->size(); ++i) (*balls)[i]->setColor(kBallTints[(i + *shift) % 7]);
            // A burst of flame in the new front colour, gone when it has burnt out.
            if (ParticleSystem* fire = ParticleSystem::create("particles/fire.plist")) {
                // The same index as ball 0 has just received. It is set as both start and end
                // colour so the flame doesn't drift to another hue as it ages.
                Color4F tint(kBallTints[*shift % 7]);
                fire->setStartColor(tint);
                fire->setEndColor(tint);
                fire->setAutoRemoveOnFinish(true);
                fire->setPosition(button->getPosition());
                scene->addChild(fire, 4);
            }
        });
        scene->addChild(button, 3);
    }

    // A warm panel with a digit counter.
    Sprite* panel = spriteOf(makeRoundedPanel(300, 90, 24, {255, 236, 200, 230}));
    panel->setPosition(win.width / 2 - 260, 110);
    scene->addChild(panel, 1);
    Label* scoreTitle = Label::create("Score 得分", "", 24);
    scoreTitle->setTextColor({131, 59, 0, 255});
    scoreTitle->setAnchorPoint({0, 0.5f});
    scoreTitle->setPosition(18, 60);
    panel->addChild(scoreTitle);
    // Cell size and first character must match the map: the atlas finds a digit by its distance
    // from '0'.
    LabelAtlas* digits = LabelAtlas::create("0", makeDigitMap(22, 32), 22, 32, '0');
    if (digits) {
        // Anchored at its left edge, the number grows to the right as it gains digits.
        digits->setAnchorPoint({0, 0.5f});
        digits->setPosition(18, 26);
        panel->addChild(digits);
        auto score = std::make_shared<int>(0);
        // Adds 10 ten times a second. The job belongs to the very label it captures.
        digits->schedule([digits, score](float) { digits->setString(std::to_string(*score += 10)); }, 0.1f, "count");
    }

    // A radial gauge that fills and empties.
    Sprite* ring = spriteOf(ball.get());
    // The ring is handed to the gauge and not added to the scene itself; its program and colour
    // are still set through this pointer.
    auto* gauge = ProgressTimer::create(ring);
    ring->setProgram("recolour");
    ring->setColor({255, 164, 75});
    gauge->setPosition(win.width / 2 + 40, 110);
    gauge->runAction(RepeatForever::create(
        Sequence::create(ProgressFromTo::create(2.0f, 0, 100), ProgressFromTo::create(2.0f, 100, 0))));
    scene->addChild(gauge, 2);
    Label* gaugeText = Label::create("Lives 生命", "", 20);
    gaugeText->enableOutline({182, 49, 62, 255}, 2);
    gaugeText->setPosition(win.width / 2 + 40, 50);
    scene->addChild(gaugeText, 3);

    // A lightening flash passing over the balls now and then.
    Sprite* flash = spriteOf(makeRoundedPanel(160, 160, 80, {255, 255, 255, 255}));
    // The result is source times destination plus destination, so the flash brightens what lies
    // beneath in proportion, and black stays black.
    flash->setBlendFunc({BlendFunc::kDstColor, BlendFunc::kOne});
    // Starts invisible, as the first 1.5 s of each two-second round are only a wait.
    flash->setOpacity(0);
    flash->setPosition(win.width / 2, win.height / 2 + 20);
    flash->runAction(RepeatForever::create(Sequence::create(DelayTime::create(1.5f), FadeTo::create(0.15f, 160),
                                                            FadeTo::create(0.35f, 0))));
    scene->addChild(flash, 4);

    // A clipped strip of words scrolling through a window, as list views do.
    auto* strip = ClippingRectangleNode::create({320, 60});
    strip->setPosition(win.width / 2 + 160, 80);
    scene->addChild(strip, 3);
    Sprite* stripBack = spriteOf(makeRoundedPanel(320, 60, 12, {40, 40, 80, 200}));
    stripBack->setAnchorPoint({0, 0});
    strip->addChild(stripBack, -1);
    Node* words = Node::create();
    strip->addChild(words);
    float x = 10;
    for (const char* w : {"雪峰", "Grotto", "神殿", "Valley", "枫林", "Desert", "珊瑚", "Ruins"}) {
        Label* l = Label::create(w, "", 26);
        l->setAnchorPoint({0, 0.5f});
        l->setPosition(x, 30);
        words->addChild(l);
        // x ends as the total length of the words plus margins; the scroll below relies on it.
        x += l->getContentSize().width + 24;
    }
    // Moves left by what doesn't fit in the 320 wide window, then back. If x is 900, the words
    // travel 580 each way.
    words->runAction(RepeatForever::create(Sequence::create(MoveBy::create(4, {-(x - 320), 0}), MoveBy::create(4, {x - 320, 0}))));

    // Frames of the game's own sheet, when the asset tree has it.
    SpriteFrameCache* frames = director->getSpriteFrameCache();
    if (director->getFileUtils()->isFileExist("Ui/game.plist") && frames->addSpriteFramesWithFile("Ui/game.plist")) {
        float fx = 60;
        for (const char* name : {"huoyan.png", "shandian.png", "shalou.png", "gangzhu.png", "zhunxin.png"}) {
            // A missing frame is skipped and fx stays put, so the row has no gap.
            if (Sprite* s = Sprite::createWithSpriteFrameName(name)) {
                s->setPosition(fx, win.height / 2 - 110);
                scene->addChild(s, 2);
                fx += 90;
            }
        }
        // The rolling ball animation, recoloured like the game's balls.
        if (director->getAnimationDataManager()->addAnimationFile("FrameAnimation/roll/roll.csb")) {
            for (int i = 0; i < 3; ++i) {
                Armature* roll = Armature::create("roll");
                if (!roll) break;
                // The program is set on each bone, while the colour is set once on the armature
                // and reaches the bones by cascading.
                for (Sprite* bone : roll->getBones()) bone->setProgram("recolour");
                // Picks tints 1, 3 and 5.
                roll->setColor(kBallTints[i * 2 + 1]);
                roll->setCascadeColorEnabled(true);
                roll->setPosition(win.width - 260 + i * 90.f, win.height / 2 - 110);
                roll->getAnimation()->play("rollFront");
                scene->addChild(roll, 2);
            }
        }
    } else {
        log("Demo: no sprite sheet \"Ui/game.plist\" under the asset root; showing the engine's own pictures only");
    }

    // Falling snow from the game's particle file, when there is one.
    if (director->getFileUtils()->isFileExist("particles/xuehua.plist")) {
        if (ParticleSystem* snow = ParticleSystem::create("particles/xuehua.plist")) {
            // Emits from the middle of the top edge, in front of everything else, the titles
            // included.
            snow->setPosition(win.width / 2, win.height);
            scene->addChild(snow, 6);
        }
    }
    return scene;
}

}  // namespace demo
