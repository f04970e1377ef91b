// The window's sound, apart from the level launcher, so that a build without SDL (the automatic
// player in node) can open levels through the launcher.
#include <memory>
#include <string>

#include "desktop/LevelLauncher.h"
#include "engine/backend/SdlAudio.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "game/sound/SoundManager.h"

void attachSound() {
    eng::Director* d = eng::Director::getInstance();
    const eng::FileUtils* files = d->getFileUtils();
    d->setAudioEngine(std::make_unique<eng::SdlAudio>([files](const std::string& name) {
        return files->isFileExist(name) ? files->fullPathForFilename(name) : std::string();
    }));
    SoundManager::getInstance()->setAudioEngine(d->getAudioEngine());
}

void detachSound() { SoundManager::getInstance()->setAudioEngine(nullptr); }
