// Particle files of play: property lists with the keys the particle reader needs, a texture that
// resolves next to the file, and an emission that ends or runs as the game expects.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "assets/RuntimeTree.h"

using namespace assets_test;

namespace {

std::map<std::string, std::string> readPlist(const std::string& name) {
  std::map<std::string, std::string> out;
  pugi::xml_document doc;
  EXPECT_TRUE(doc.load_file(runtimePath(name).c_str())) << name;
  for (pugi::xml_node k = doc.child("plist").child("dict").child("key"); k; k = k.next_sibling("key"))
    out[k.text().get()] = k.next_sibling().text().get();
  return out;
}

}  // namespace

TEST(Particles, EachFileIsCompleteAndFindsItsTexture) {
  // duration -1 runs forever (the snow); the bursts must end so the engine can remove them.
  const std::pair<const char*, bool> cases[] = {{"particles/fire.plist", false},
                                                {"particles/xuehua.plist", true},
                                                {"particles/paopao.plist", false},
                                                {"particles/fengye_1.plist", false},
                                                {"particles/coins_1.plist", false},
                                                {"particles/love_use.plist", false}};
  for (const auto& [file, forever] : cases) {
    SCOPED_TRACE(file);
    auto p = readPlist(file);
    for (const char* key : {"maxParticles", "duration", "emitterType", "particleLifespan", "angle", "speed",
                            "startParticleSize", "finishParticleSize", "startColorRed", "finishColorAlpha",
                            "blendFuncSource", "blendFuncDestination", "textureFileName"})
      EXPECT_TRUE(p.count(key)) << key;
    EXPECT_GT(std::stoi(p["maxParticles"]), 0);
    EXPECT_GT(std::stod(p["particleLifespan"]), 0);
    double duration = std::stod(p["duration"]);
    if (forever) {
      EXPECT_EQ(duration, -1);
    } else {
      EXPECT_GT(duration, 0);
    }
    std::filesystem::path tex = runtimePath(file).parent_path() / p["textureFileName"];
    Pixels px;
    EXPECT_TRUE(decodePicture(readBytes(tex), px)) << tex;
  }
}
