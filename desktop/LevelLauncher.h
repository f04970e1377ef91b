#pragma once
// Opening one level straight from the launcher: the media a level shows are loaded the way the
// loading screen would, then the level's scene is built.
namespace eng {
class Scene;
}

// Loads the sprite sheet and the animation files a level uses; says what is missing and goes on.
void loadLevelMedia();
// The level's scene, or null (the level layer logged why) when it cannot be built. With payEntry
// (the launcher's --level) the level costs what the level select charges; null without a life.
eng::Scene* openLevelScene(int levelId, bool payEntry = false);
// Real sound for a windowed run: an SDL_mixer engine (silent without a device) behind the game's
// audio facade. detachSound() before the director is reset.
void attachSound();
void detachSound();
