// The living backgrounds: fires, snow, bubbles, treasure glints, fog and leaves belong to the
// background picture, not to the level. Purely for the eye; nothing in play reads them.
#include <functional>

#include "engine/anim/Armature.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/time/Actions.h"
#include "engine/ui/ImageView.h"
#include "game/chain/ChainMedia.h"
#include "game/chain/RandomEngine.h"
#include "game/data/swCsvSection.h"
#include "game/play/GameScene.h"

#include "game/play/PlayMedia.h"

namespace {
// Dresses the play field to suit the path of the level's background picture. buildBackdrop creates
// the backdrop_ container once with the long-lived pieces, and updateBackdrop adds up frame time
// and puts out a new round of timed pieces whenever backdropTimer reaches backdropInterval. It
// does nothing until backdrop_ exists, so the build has to come first. quietBackdrop slows or
// stops the moving pieces and later wakes them again. The background paths are compared separately
// in backdropMedia, buildBackdrop and updateBackdrop, so a renamed picture has to be changed in
// all three.
constexpr int kFrontZ = 10000;
constexpr const char* kFog = "temp/YUNWU.png";
const char* const kGlows[] = {"temp/huoyanguang1.png", "temp/huoyanguang2.png"};
constexpr const char* kGlint = "temp/baozan3x.png";
constexpr const char* kBubbles = "particles/paopao.plist";
constexpr const char* kLeaves = "particles/fengye_1.plist";
constexpr const char* kSnow = "particles/xuehua.plist";
// The band each torch glow covers along the top and the bottom of the field.
const eng::Size kGlowSize(1280, 260);

// A picture that cannot be loaded is logged and comes back as null, so callers must test the
// result before using it.
eng::Sprite* picture(const char* file) {
    eng::Sprite* sprite = eng::Sprite::create(file);
    if (!sprite) eng::log("GameScene: the backdrop picture %s is missing", file);
    return sprite;
}

// The one name serves as folder, file and animation name: "huoyan" loads
// FrameAnimation/huoyan/huoyan.csb. The result is null when nothing could be loaded.
eng::Node* loopingAnimation(const char* name) {
    const std::string file = std::string("FrameAnimation/") + name + "/" + name + ".csb";
    eng::Node* anim = chainmedia::animation(file, name);
    if (anim) chainmedia::animPlay(anim, "Animation1", true);
    return anim;
}

eng::Node* particles(const char* file) {
    return chainmedia::particles(file, eng::Color4F(1, 1, 1, 1), eng::Color4F(1, 1, 1, 1));
}
}  // namespace

namespace playmedia {
// The first list takes single pictures, the second particle files and the third the two torch
// glows. A background without a line here gets empty lists.
BackdropMedia backdropMedia(const std::string& background) {
    if (background == "temp/pass4_bk.jpg") return {{kFog}, {}};
    if (background == "temp/pass2_bk.jpg") return {{kGlint}, {}};
    if (background == "temp/pass3_bk.jpg") return {{}, {}, {kGlows[0], kGlows[1]}};
    if (background == "temp/pass5_bk.jpg") return {{}, {kLeaves}};
    if (background == "temp/pass1_bk.jpg") return {{}, {kSnow}};
    if (background == "temp/pass7_bk.jpg") return {{}, {kBubbles}};
    return {};
}
}  // namespace playmedia

void GameScene::buildBackdrop() {
    // Set before the early return, so the first timed round falls due once dt has added up to 1.
    backdropTimer = 0;
    backdropInterval = 1;
    if (!record_ || !playField) return;
    // The background's own glints, glows, snow and bubbles lie under the track and the chains;
    // fires, the treasure, fog and leaves stand in front at their own z-orders.
    backdrop_ = eng::Node::create();
    backdrop_->setName("backdrop");
    playField->addChild(backdrop_);
    const std::string& bk = record_->background;
    const eng::Size field = playField->getContentSize();
    if (bk == "temp/pass3_bk.jpg") {
        const eng::Vec2 fires[] = {{57, 229}, {1242, 219}};
        for (const eng::Vec2& at : fires) {
            if (eng::Node* fire = loopingAnimation("huoyan")) {
                fire->setPosition(at);
                playField->addChild(fire, kFrontZ, "backdropFire");
            }
        }
        for (int i = 0; i < 2; ++i) {
            eng::Sprite* glow = picture(kGlows[i]);
            if (!glow) continue;
            // Smaller soft pictures stretched to their band along the field's edge.
            const eng::Size size = glow->getContentSize();
            // Each axis has its own factor: a 320 x 130 picture is scaled by 4 across and 2 up.
            // The test keeps an empty picture from dividing by zero.
            if (size.width > 0 && size.height > 0) glow->setScale(kGlowSize.width / size.width, kGlowSize.height / size.height);
            const float h = kGlowSize.height;
            // The first glow is centred 130 below the top edge and the second 130 above the bottom
            // one, so each 260 high band ends flush with its edge.
            glow->setPosition(eng::Vec2(field.width / 2, i == 0 ? field.height - h / 2 : h / 2));
            glow->setOpacity(0);
            glow->setName("backdropGlow");
            // The loop ends as transparent as it began, so its two-second cycle repeats without a
            // jump.
            glow->runAction(eng::RepeatForever::create(eng::Sequence::create(eng::FadeIn::create(1), eng::FadeOut::create(1))));
            backdrop_->addChild(glow);
        }
    } else if (bk == "temp/pass2_bk.jpg") {
        if (eng::Node* treasure = loopingAnimation("baozangh")) {
            treasure->setPosition(eng::Vec2(54, 810));
            playField->addChild(treasure, kFrontZ, "backdropTreasure");
        }
        if (eng::Sprite* shine = picture("temp/baozan2x.png")) {
            shine->setPosition(eng::Vec2(941, 177));
            shine->setOpacity(0);
            shine->setName("backdropShine");
            // One cycle lasts six seconds: one hidden, one fading in, three in full light and one
            // fading out.
            shine->runAction(eng::RepeatForever::create(eng::Sequence::create(
                eng::DelayTime::create(1), eng::FadeIn::create(1), eng::DelayTime::create(3), eng::FadeOut::create(1))));
            backdrop_->addChild(shine);
        }
    } else if (bk == "temp/pass1_bk.jpg") {
        // Snow is made once here and has no branch in updateBackdrop, unlike the bubbles and the
        // leaves, which come in rounds.
        if (eng::Node* snow = particles(kSnow)) {
            snow->setPosition(eng::Vec2(field.width / 2, field.height - 100));
            backdrop_->addChild(snow, 0, "backdropSnow");
        }
    }
}

// Works in two ways: particle systems directly under backdrop_ get a longer step, while armatures
// anywhere below the level layer are paused and remembered in quietened_.
void GameScene::quietBackdrop(bool quiet) {
    if (backdrop_)
        for (eng::Node* child : backdrop_->getChildren())
            if (auto* particles = dynamic_cast<eng::ParticleSystem*>(child))
                particles->setStepInterval(quiet ? kQuietBackdropStep : 0);
    if (!quiet) {
        // Wakes just the armatures paused below, not ones that already stood still for another
        // reason. The strong references keep a node valid even if it left the scene in the
        // meantime.
        for (const eng::RefPtr<eng::Node>& n : quietened_) n->resume();
        quietened_.clear();
        return;
    }
    // A std::function captured by reference, because a lambda held in a plain auto variable could
    // not call itself by name.
    std::function<void(eng::Node*)> walk = [&](eng::Node* n) {
        for (eng::Node* c : n->getChildren()) {
            // openPauseLayer gives its overlay this name; skipping the whole branch leaves the
            // animations of the pause menu running.
            if (c->getName() == "pause") continue;
            // Leaving out paused armatures also means that a second quiet call does not list the
            // same one twice.
            if (dynamic_cast<eng::Armature*>(c) && !c->isPaused()) {
                c->pause();
                quietened_.emplace_back(c);
            }
            // Goes on below an armature too, so that nested ones are found.
            walk(c);
        }
    };
    walk(this);
}

void GameScene::updateBackdrop(float dt) {
    backdropTimer += dt;
    // A background without a branch below never resets the timer, so its later calls pass this
    // test and simply find nothing to do.
    if (backdropTimer < backdropInterval || !record_ || !playField || !backdrop_) return;
    const std::string& bk = record_->background;
    const eng::Size field = playField->getContentSize();
    using orbela::randomInt;
    if (bk == "temp/pass7_bk.jpg") {
        // Set to zero rather than reduced by the interval, so one long frame brings a single round
        // and not several to catch up.
        backdropTimer = 0;
        backdropInterval = static_cast<float>(randomInt(2, 3));
        if (eng::Node* bubbles = particles(kBubbles)) {
            const int width = static_cast<int>(eng::Director::getInstance()->getWinSize().width);
            bubbles->setScale(1.5f);
            bubbles->setPosition(eng::Vec2(static_cast<float>(randomInt(10, width)), static_cast<float>(randomInt(0, 100) + 120)));
            backdrop_->addChild(bubbles, 0, "backdropBubbles");
        }
    } else if (bk == "temp/pass2_bk.jpg") {
        backdropTimer = 0;
        backdropInterval = static_cast<float>(randomInt(1, 2));
        // A rectangle of the picture, given by its corner and size, and the number of glints it
        // gets per round. The first one spans x 1000 to 1280 and y 68 to 171.
        struct Area {
            int x, y, w, h, count;
        };
        const Area areas[] = {{1000, 68, 280, 103, 5}, {40, 132, 98, 42, 1}, {666, 128, 61, 32, 1}};
        for (const Area& a : areas) {
            for (int i = 0; i < a.count; ++i) {
                eng::Sprite* glint = picture(kGlint);
                // The other glints use the same file, so the round ends here. The timer is already
                // reset, so the next try waits for its interval instead of logging on every frame.
                if (!glint) return;
                glint->setPosition(eng::Vec2(static_cast<float>(randomInt(a.x, a.x + a.w)),
                                             static_cast<float>(randomInt(a.y, a.y + a.h))));
                glint->setOpacity(0);
                glint->setName("backdropGlint");
                // A glint lives between 1.5 and 5 seconds, so rounds overlap and the sparkle has
                // no visible beat. Removing itself at the end keeps backdrop_ from filling up.
                glint->runAction(eng::Sequence::create(
                    eng::DelayTime::create(randomInt(0, 20) / 10.0f), eng::FadeIn::create(0.5f),
                    eng::DelayTime::create(randomInt(5, 20) / 10.0f), eng::FadeOut::create(0.5f), eng::RemoveSelf::create()));
                backdrop_->addChild(glint);
            }
        }
    } else if (bk == "temp/pass4_bk.jpg") {
        backdropTimer = 0;
        // Matches the 50 seconds a fog bank travels, so a new pair sets out about when the old one
        // leaves.
        backdropInterval = 50;
        for (int i = 0; i < 2; ++i) {
            eng::Sprite* fog = picture(kFog);
            if (!fog) return;
            const eng::Size s = fog->getContentSize();
            // One bank drifts right along the bottom, the other left along the top. Each starts
            // centred on its edge and ends half a picture past the far one: with a field 1280 wide
            // and a picture 400 wide, the lower goes from 0 to 1480.
            const eng::Vec2 from = i == 0 ? eng::Vec2(0, s.height / 2 + 35) : eng::Vec2(field.width, field.height - s.height / 2 - 35);
            const eng::Vec2 to = i == 0 ? eng::Vec2(field.width + s.width / 2, s.height / 2 + 35)
                                        : eng::Vec2(-s.width / 2, field.height - s.height / 2 - 35);
            fog->setPosition(from);
            fog->setOpacity(0);
            fog->setName("backdropFog");
            fog->runAction(eng::Sequence::create(eng::FadeIn::create(1), eng::MoveTo::create(50, to), eng::RemoveSelf::create()));
            playField->addChild(fog, 99);
        }
    } else if (bk == "temp/pass5_bk.jpg") {
        backdropTimer = 0;
        // Drawn in tenths, from 1.0 to 2.0; dividing by a float keeps the fraction.
        backdropInterval = randomInt(10, 20) / 10.0f;
        if (eng::Node* leaves = particles(kLeaves)) {
            const float u = eng::randomUnit(orbela::randomEngine());
            // With u between 0 and 1 the height falls within the top 111 units of the field.
            leaves->setPosition(eng::Vec2(static_cast<float>(randomInt(0, static_cast<int>(field.width))), field.height - 111 + 111 * u));
            playField->addChild(leaves, kFrontZ, "backdropLeaves");
        }
    }
}
