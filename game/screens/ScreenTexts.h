#pragma once
// The front end's texts in csv/language.csv, and a helper that puts one into a text widget.
namespace eng {
class Node;
}

namespace screentexts {
constexpr int kSettingTitle = 401;
constexpr int kSettingMusic = 402;
constexpr int kSettingEffect = 403;
constexpr int kSettingSymbols = 404;
constexpr int kSettingDanger = 405;
constexpr int kHelpTitle = 410;
constexpr int kSettingProgression = 460;
constexpr int kSettingProgressionNote = 461;
constexpr int kSettingRetryHelp = 760;

// Sets the text of the Text widget named `name` under root; false when it is missing (nothing set).
bool fill(eng::Node* root, const char* name, int textId);
}  // namespace screentexts
