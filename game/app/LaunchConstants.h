#pragma once
// The view the game is laid out for, and the desktop window it opens where the engine has none.
namespace launch {
constexpr float kDesignWidth = 1280;
constexpr float kDesignHeight = 720;
// Frames wider than this (width / height) keep the design height; the others keep the width.
constexpr double kWideAspect = 1.8;
constexpr double kFrameInterval = 1.0 / 60;
// The drawing surface the game asks for: 8 bits per colour and alpha, 24 of depth, 8 of stencil.
struct ContextBits {
    int red, green, blue, alpha, depth, stencil;
};
constexpr ContextBits kContext{8, 8, 8, 8, 24, 8};
constexpr const char* kWindowTitle = "ORBELA";
constexpr float kWindowWidth = 986.6667f;  // 2960 / 3
constexpr float kWindowHeight = 480;
constexpr float kWindowZoom = 1;
}  // namespace launch
