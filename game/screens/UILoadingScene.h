#pragma once
// The first screen: the title picture with a progress bar. It preloads the game's sounds,
// animations, sheet and large pictures, fills the bar over four seconds and hands over to the
// entry advert, whose answer opens the home screen.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"

namespace eng::ui {
class ImageView;
class LoadingBar;
}  // namespace eng::ui

class UILoadingScene : public eng::Scene {
public:
    static constexpr float kDuration = 4.0f;  // the bar fills at a quarter a second

    static UILoadingScene* create();
    bool init() override;
    void InitUI();
    void InitNode();
    // The play sheet first; the rest (sounds, pictures, layouts) on the next frame, once the sheet
    // has been uploaded where only the uploaded copy is kept.
    void LoadRes();
    void LoadRest();
    void update(float dt) override;
    // The window changed shape: the picture stays centred and, on a wide window, stretched across it.
    void onViewResized() override;

    // What LoadRes loads, in its order.
    static const std::vector<std::string>& musicFiles();
    static const std::vector<std::string>& effectFiles();
    static const std::vector<std::string>& animationFiles();
    static const std::vector<std::string>& layoutFiles();

    float getElapsed() const { return elapsed_; }
    eng::ui::LoadingBar* getBar() const { return bar_; }
    bool isHandingOver() const { return handingOver_; }

protected:
    UILoadingScene() = default;
    template <class T, class... A>
    friend T* eng::createAutoreleased(A&&...);

private:
    static constexpr float kBarHeight = 200;  // the bar's centre above the picture's bottom edge
    void fitWideCopy();
    eng::ui::ImageView* background_ = nullptr;
    eng::ui::ImageView* progressFrame_ = nullptr;
    eng::ui::LoadingBar* bar_ = nullptr;
    float elapsed_ = 0;
    bool handingOver_ = false;
    bool loaded_ = false;  // LoadRes has run (it waits for files still arriving)
    bool restDue_ = false;  // LoadRest runs once the sheet's upload frame has passed
    std::uint64_t sheetFrame_ = 0;
};
