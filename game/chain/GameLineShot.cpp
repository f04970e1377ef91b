// Shots meeting a chain: the hit test, the aiming query, insertion with room-making, and the bomb,
// lightning and steel shots.
#include <algorithm>
#include <cstdlib>

#include "engine/scene/Director.h"
#include "engine/time/Actions.h"
#include "game/chain/ChainMedia.h"
#include "game/chain/GameLine.h"
#include "game/chain/GameSceneLink.h"
#include "game/chain/MapData.h"
#include "game/chain/RandomEngine.h"

namespace {
constexpr float kTouch = 50.0f;   // two balls touch at this distance
constexpr int kUnhittable = 12;  // balls at the very start of the path cannot be hit
// The field the lightning's glare covers.
const eng::Size kGlareSize(1280, 960);

eng::Vec2 worldPositionOf(const eng::Node* node) {
    const eng::Node* parent = node->getParent();
    return parent ? parent->getNodeToWorldTransform().apply(node->getPosition()) : node->getPosition();
}
}  // namespace

// Scans from the front and returns the first visible ball within touch, which need not be the
// nearest. Distances are compared squared, so the limit is 2500 and no root is taken.
Ball* GameLine::checkCollision(Ball* ball) const {
    const eng::Vec2 p = worldPositionOf(ball);
    const eng::AffineTransform toWorld = getNodeToWorldTransform();
    for (const auto& c : balls) {
        if (c->step <= kUnhittable) continue;
        const eng::Vec2 q = toWorld.apply(c->getPosition());
        if ((q - p).lengthSquared() < kTouch * kTouch && !isHidden(c.get())) return c.get();
    }
    return nullptr;
}

// Returns true when the shot is used up here and false when it should fly on, which covers both a
// miss and a steel ball that has just knocked a ball out.
bool GameLine::updataShootBall(Shoot_ball& shot) {
    GameSceneLink* link = findGameScene();
    if (!link || !shot.ball) return false;
    Ball* found = checkCollision(shot.ball.get());
    if (!found) return false;
    // Holds the struck ball after removeFromChain drops it from balls, since its effect, position
    // and crush are still needed.
    eng::RefPtr<Ball> h(found);

    switch (shot.ball->effect) {
        case EFFECT_STEEL: {
            removeAttractBall(h.get());
            removeCollisionBall(h.get());
            removeFromChain(h.get());
            dispatchEffect(h->effect);
            h->crush(true, true);
            link->addScore(10);
            if (isWin()) waitwin();
            return false;  // the steel ball flies on
        }
        case EFFECT_LIGHTNING: {
            removeAttractBall(h.get());
            removeCollisionBall(h.get());
            // Out of the chain before lightning() draws its victims, so this ball cannot be drawn
            // again. lightning() also makes the win test for this branch.
            removeFromChain(h.get());
            if (eng::Node* bolt = chainmedia::animation("FrameAnimation/shandian2/shandian2.ExportJson",
                                                        "shandian2")) {
                bolt->setPosition(h->getPosition());
                addChild(bolt, 101);
                chainmedia::playOnceWithEvents(bolt, "shandian2", [this](eng::Node* a, int type, const std::string& m) {
                    lightningAnimation2End(a, type, m);
                });
            }
            h->crush(false, false);
            lightning(shot.ball.get());
            shot.ball->crush(false, false);
            return true;
        }
        case EFFECT_BOMB:
            link->burst(shot.ball.get());
            return true;
        default: break;
    }

    chainmedia::playEffect("Sound/attact.mp3");
    const int s = h->step;
    const int n = stepCount();
    const eng::AffineTransform toWorld = getNodeToWorldTransform();
    const eng::Vec2 ahead = toWorld.apply(mapData->getPos(std::min(s + kSpacing, n)));
    const eng::Vec2 behind = toWorld.apply(mapData->getPos(std::max(s - kSpacing, 0)));
    const eng::Vec2 p = worldPositionOf(shot.ball.get());
    // The shot goes to the side whose path point it is nearer to: a ball at step 100 compares the
    // points at 75 and 125. A tie goes to the back.
    const int type = p.distance(behind) <= p.distance(ahead) ? INSERT_BACK : INSERT_FRONT;
    insertBall(shot, h.get(), type);
    return true;
}

// Opens a slot 12 steps from h, about half a spacing, and records which balls must give way.
// extrusionBall moves those while the shot glides in, and insertCompelet joins it to the chain
// when the glide ends.
void GameLine::insertBall(Shoot_ball& shot, Ball* h, int insertType) {
    const int hi = indexOf(h);
    if (hi < 0) return;
    Ball* b = shot.ball.get();
    const int count = static_cast<int>(balls.size());
    int t;
    if (insertType == INSERT_FRONT) {
        // With h at 100 and the next ball at 125 the slot is 112. The ball ahead is 13 steps off,
        // so it is recorded with push 1 and goes to at least 137, while h goes back to 87 or
        // further.
        t = h->step + 12;
        if (hi > 0 && std::abs(t - balls[static_cast<std::size_t>(hi - 1)]->step) < kSpacing)
            collisions.push_back({b, balls[static_cast<std::size_t>(hi - 1)].get(), 1});
        collisions.push_back({b, h, 0});
    } else {
        t = h->step - 12;
        if (hi < count - 1 && std::abs(t - balls[static_cast<std::size_t>(hi + 1)]->step) < kSpacing)
            collisions.push_back({b, balls[static_cast<std::size_t>(hi + 1)].get(), 0});
        collisions.push_back({b, h, 1});
    }
    startJob("extrusionBall", &GameLine::extrusionBall);
    inserting = true;

    // Into the chain without a jump on screen.
    eng::RefPtr<Ball> keep(b);
    const eng::Vec2 world = worldPositionOf(b);
    if (b->getParent()) b->removeFromParentAndCleanup(false);
    addChild(b, 500);
    b->setPosition(getWorldToNodeTransform().apply(world));
    layerBall(b, t);
    // The shot needs its slot's step during the glide: extrusionBall and watchSlotSides measure
    // the spacing from it.
    b->setStepOn(mapData, t, false);

    // keep and hit go into the callback, so both balls outlive the glide even if the chain drops
    // them; insertCompelet then looks h up again.
    eng::RefPtr<Ball> hit(h);
    b->runAction(eng::Sequence::create(
        eng::EaseSineOut::create(eng::MoveTo::create(0.15f, mapData->getPos(t))),
        eng::CallFunc::create([this, keep, hit, insertType] { insertCompelet(keep.get(), hit.get(), insertType); })));
}

// The neighbour test of insertBall, repeated while the shot glides: a slot side that had no ball
// within reach may get one later (a ball dealt behind the back ball, or one pushed up from behind),
// and that ball must be held off too or it runs through the slot and the chain loses its order.
void GameLine::watchSlotSides() {
    // A copy, because push_back below may move the vector's storage. The test for a held side
    // reads the live list, so a record added earlier in this loop counts.
    const std::vector<Collision_ball> records = collisions;
    for (const auto& rec : records) {
        Ball* s = rec.shot.get();
        const int ni = indexOf(rec.neighbour.get());
        if (ni < 0) continue;
        const int push = rec.push;
        const bool otherSideHeld = std::any_of(collisions.begin(), collisions.end(), [s, push](const Collision_ball& c) {
            return c.shot.get() == s && c.push != push;
        });
        if (otherSideHeld) continue;
        // push 1: the neighbour is ahead of the slot, so the other side is the ball behind it.
        const int oi = push ? ni + 1 : ni - 1;
        if (oi < 0 || oi >= static_cast<int>(balls.size())) continue;
        Ball* o = balls[static_cast<std::size_t>(oi)].get();
        const bool near = push ? o->step > s->step - kSpacing : o->step < s->step + kSpacing;
        if (near) collisions.push_back({s, o, push ? 0 : 1});
    }
}

// Runs until no records are left. Each pass keeps the recorded neighbours out of the slot, by
// drawn distance and by steps, whichever asks for more.
void GameLine::extrusionBall(float) {
    if (collisions.empty()) {
        stopJob("extrusionBall");
        return;
    }
    watchSlotSides();
    const std::vector<Collision_ball> records = collisions;
    for (const auto& rec : records) {
        Ball* s = rec.shot.get();
        Ball* nb = rec.neighbour.get();
        if (indexOf(nb) < 0) continue;
        int k = 0;
        const eng::Vec2 sp = s->getPosition();
        if (sp.distance(nb->getPosition()) < kTouch) {
            // Walks the neighbour along the path until its point is a touch away from the shot.
            // getPos sends indices off either end far away, which ends the walk there too.
            const int dir = rec.push ? 1 : -1;
            while (sp.distance(mapData->getPos(nb->step + k)) < kTouch) k += dir;
        }
        // The shot may glide off the path, out of reach of the balls; they still must not cross its slot.
        if (rec.push)
            k = std::max(k, s->step + kSpacing - nb->step);
        else
            k = std::min(k, s->step - kSpacing - nb->step);
        if (rec.push)
            pushBallMove(nb, k);
        else
            pullBallMove(nb, k);
    }
}

void GameLine::insertCompelet(Ball* b, Ball* h, int insertType) {
    eng::RefPtr<Ball> keep(b);
    const int hi = indexOf(h);
    if (balls.empty() || hi < 0) {
        // The ball it was aimed at is gone: nothing to join.
        removeCollisionBall(b);
        inserting = false;
        b->crush(true, true);
        return;
    }
    // Index 0 is the front: with h at index 3, a front insert takes 3 and moves h to 4, and a back
    // insert takes 4.
    const auto at = balls.begin() + (insertType == INSERT_FRONT ? hi : hi + 1);
    balls.insert(at, eng::RefPtr<Ball>(b));
    b->setSpecialRoll(true);
    inserting = false;
    // Needs the shot's collision records, so it has to come before removeCollisionBall.
    ajustInsertPos(b);
    removeCollisionBall(b);

    const int bi = indexOf(b);
    Ball* a = bi > 0 ? balls[static_cast<std::size_t>(bi - 1)].get() : nullptr;
    Ball* q = bi + 1 < static_cast<int>(balls.size()) ? balls[static_cast<std::size_t>(bi + 1)].get() : nullptr;
    // A ball of the same type more than a touch away stands across a gap. The attract list gets
    // the ball on the front side of the gap: a here, b in the test below.
    if (a && a->type == b->type && a->getPosition().distance(b->getPosition()) > 51) {
        addBallToAttract(a);
        startJob("attract", &GameLine::attract);
    }
    if (q && q->type == b->type && b->getPosition().distance(q->getPosition()) > 51) {
        addBallToAttract(b);
        startJob("attract", &GameLine::attract);
    }
    crush(b, true);
}

// Sets the recorded neighbours to exactly one spacing from b. At 20 steps away a neighbour ahead
// moves 5 forward, at 30 it moves 5 back; one behind moves the opposite way.
void GameLine::ajustInsertPos(Ball* b) {
    const std::vector<Collision_ball> records = collisions;
    for (const auto& rec : records) {
        if (rec.shot.get() != b) continue;
        Ball* nb = rec.neighbour.get();
        const int c = std::abs(b->step - nb->step);
        if (c == kSpacing) continue;
        if (rec.push)
            pushBallMove(nb, kSpacing - c);
        else
            pullBallMove(nb, c - kSpacing);
    }
}

void GameLine::removeCollisionBall(Ball* x) {
    std::erase_if(collisions, [x](const Collision_ball& r) { return r.shot.get() == x || r.neighbour.get() == x; });
}

// Finds the visible ball nearest to from among those within 25 of the aiming line, and gives its
// world position, or (0, 0) when there is none. The starting best is a squared distance, so balls
// 1000 or more away are ignored.
eng::Vec2 GameLine::getNearPos(const eng::Vec2& from, const eng::Vec2& to) const {
    const eng::Vec2 d = to - from;
    const float dd = d.lengthSquared();
    const eng::AffineTransform toWorld = getNodeToWorldTransform();
    float best = 1000000.0f;
    eng::Vec2 result(0, 0);
    for (const auto& b : balls) {
        if (b->step <= kUnhittable) continue;
        const eng::Vec2 p = toWorld.apply(b->getPosition());
        // u / dd is how far along the line the ball lies. From (0, 0) to (100, 0), a ball at (60,
        // 20) gives 6000 / 10000, so it is measured against (60, 0) at distance 20. If both ends
        // coincide u is 0 and the first branch avoids the division.
        const float u = (p - from).dot(d);
        float dist;
        if (u <= 0)
            dist = p.distance(from);
        else if (u >= dd)
            dist = p.distance(to);
        else
            dist = p.distance(from + d * (u / dd));
        if (dist > 25.0f || isHidden(b.get())) continue;
        const float d2 = (p - from).lengthSquared();
        if (d2 < best) {
            best = d2;
            result = p;
        }
    }
    return result;
}

void GameLine::burst(Ball* bomb) {
    const eng::Vec2 p = worldPositionOf(bomb);
    const eng::AffineTransform toWorld = getNodeToWorldTransform();
    int points = 0;
    // i moves on only past a ball that stays, since a removal brings the next ball to the same
    // index.
    for (std::size_t i = 0; i < balls.size();) {
        eng::RefPtr<Ball> b = balls[i];
        if (toWorld.apply(b->getPosition()).distance(p) < 120.0f) {
            dispatchEffect(b->effect);
            b->crush(true, true);
            removeAttractBall(b.get());
            removeCollisionBall(b.get());
            removeFromChain(b.get());
            points += 10;
        } else {
            ++i;
        }
    }
    if (GameSceneLink* link = findGameScene()) link->addScore(points);
    if (isWin()) waitwin();
}

void GameLine::lightning(Ball*) {
    GameSceneLink* link = findGameScene();
    if (!link) return;
    const int n = static_cast<int>(balls.size());
    // At most 7 balls, and never more than the chain has, or the draw of distinct indices below
    // could not end. An empty chain skips it.
    const int k = n > 6 ? 7 : n;
    std::vector<int> drawn;
    while (static_cast<int>(drawn.size()) < k) {
        const int i = orbela::randomInt(0, n - 1);
        if (std::find(drawn.begin(), drawn.end(), i) == drawn.end()) drawn.push_back(i);
    }
    std::sort(drawn.begin(), drawn.end());
    std::vector<eng::RefPtr<Ball>> struck;
    // Gathered before any removal, because each one shifts the indices behind it.
    for (int i : drawn) struck.push_back(balls[static_cast<std::size_t>(i)]);

    int points = 0;
    for (auto& b : struck) {
        if (eng::Node* flash = chainmedia::animation("FrameAnimation/Newflash/Newflash.csb", "Newflash")) {
            if (b->step > kSpacing) {
                flash->setPosition(b->getPosition());
                addChild(flash, 99999);
                chainmedia::playOnceWithEvents(flash, "Animation1", [this](eng::Node* a, int type, const std::string& m) {
                    lightningAnimation2End(a, type, m);
                });
            }
        }
        dispatchEffect(b->effect);
        removeFromChain(b.get());
        b->crush(true, false);
        points += 10;
    }
    link->addScore(points);
    chainmedia::shakeCamera();
    if (eng::Node* glare = chainmedia::pictureSprite("temp/jietu.png")) {
        chainmedia::setLightenBlend(glare);
        glare->setOpacity(0);
        const eng::Size win = eng::Director::getInstance()->getWinSize();
        glare->setPosition(640, win.height / 2);
        // A small soft picture stretched over the whole field.
        const eng::Size picture = glare->getContentSize();
        if (picture.width > 0 && picture.height > 0)
            glare->setScale(kGlareSize.width / picture.width, kGlareSize.height / picture.height);
        addChild(glare);
        glare->runAction(eng::Sequence::create(
            eng::Repeat::create(eng::Sequence::create(eng::FadeIn::create(0.05f), eng::FadeOut::create(0.05f)), 5),
            eng::RemoveSelf::create()));
    }
    chainmedia::playEffect("Sound/shandianqiu.mp3");
    link->changeEmitterBallType();
    if (isWin()) waitwin();
}

// Shared by the bolt and the flashes: event type 1 removes the node, other types leave it in
// place.
void GameLine::lightningAnimation2End(eng::Node* animation, int eventType, const std::string&) {
    if (eventType == 1 && animation) animation->removeFromParent();
}
