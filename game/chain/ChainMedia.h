#pragma once
// The pictures, animations, particles and sounds a chain and its balls show, reached by their names.
// Missing art never stops the game: each maker gives null (and logs the name once) so the chain runs
// on without that picture.
#include <functional>
#include <string>

#include "engine/base/Color.h"
#include "engine/scene/Node.h"

namespace eng {
class ArmatureAnimation;
}

namespace chainmedia {

eng::Node* frameSprite(const std::string& frame);
eng::Node* pictureSprite(const std::string& file);
// A particle system that removes itself when it finishes.
eng::Node* particles(const std::string& file, const eng::Color4F& start, const eng::Color4F& end);
// Loads the animation file (once) and makes the animation by name.
eng::Node* animation(const std::string& file, const std::string& name);
// A movement event of an animation: the animation, the event (0 start, 1 complete, 2 loop
// complete) and the movement's name.
using MovementEnd = std::function<void(eng::Node*, int, const std::string&)>;
// Plays a movement once, telling onEvent of its events.
void playOnceWithEvents(eng::Node* anim, const std::string& movement, MovementEnd onEvent);
// Plays a movement once; onComplete runs when it completes.
void playOnce(eng::Node* anim, const std::string& movement, std::function<void()> onComplete);
// A digit text from a character map.
eng::Node* digitText(const std::string& text, const std::string& charMap, int itemWidth,
                     int itemHeight, char startChar);
// Draws a sprite with the lighten blend: it brightens what lies beneath.
void setLightenBlend(eng::Node* sprite);
// Ball frames drawn with the recolour rule (hue and saturation of the tint, lightness of the frame).
void useRecolour(eng::Node* node);
void shakeCamera();
void playEffect(const std::string& path);

// The movement player of an animation made by animation(); null for anything else.
eng::ArmatureAnimation* player(eng::Node* anim);

// The rolling animation of a ball.
void animPlay(eng::Node* anim, const std::string& movement, bool loop);
std::string animCurrentMovement(eng::Node* anim);
int animCurrentFrame(eng::Node* anim);
int animRawDuration(eng::Node* anim);
void animGotoAndPlay(eng::Node* anim, int frame);
void animPause(eng::Node* anim);
void animResume(eng::Node* anim);
bool animIsPaused(eng::Node* anim);
void animStop(eng::Node* anim);
void animSetSpeedScale(eng::Node* anim, float scale);
float animSpeedScale(eng::Node* anim);
// Tints every part of the animation.
void animSetColor(eng::Node* anim, const eng::Color3B& color);

}  // namespace chainmedia
