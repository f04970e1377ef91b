// orbela_sheetpack: packs PNG frames into the sheet description and its keyed archive.
// Usage: orbela_sheetpack KEY TEXTURE_NAME OUT.plist OUT.ccz REVIEW.png FRAME.png...
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/SheetArchive.h"
#include "sheetpack/SheetPacker.h"

int main(int argc, char** argv) {
  // Five fixed arguments and at least one frame, plus the program name, make seven.
  if (argc < 7) {
    std::fprintf(stderr, "usage: %s KEY TEXTURE_NAME OUT.plist OUT.ccz REVIEW.png FRAME.png...\n", argv[0]);
    return 2;
  }
  std::optional<eng::SheetKey> key = eng::parseSheetKey(argv[1]);
  if (!key) {
    std::fprintf(stderr, "orbela_sheetpack: bad sheet key '%s' (want four 32-bit words)\n", argv[1]);
    return 1;
  }
  IMG_Init(IMG_INIT_PNG);
  std::string error;
  std::vector<tools::SheetFrame> frames;
  for (int i = 6; i < argc; ++i) {
    tools::SheetFrame f;
    std::string path = argv[i];
    // Without a slash the search gives npos, and adding one wraps to 0, so the whole path is the
    // name. Files with the same base name in different folders collide and make packSheet fail.
    f.name = path.substr(path.find_last_of('/') + 1);
    if (!tools::loadImage(path, f.source, error)) {
      std::fprintf(stderr, "orbela_sheetpack: %s\n", error.c_str());
      return 1;
    }
    frames.push_back(std::move(f));
  }
  tools::Sheet sheet;
  // The sheet may be up to 4096 on a side, with two clear pixels between neighbouring trims.
  if (!tools::packSheet(std::move(frames), 4096, 2, sheet, error)) {
    std::fprintf(stderr, "orbela_sheetpack: %s\n", error.c_str());
    return 1;
  }
  std::string review = argv[5];
  std::vector<std::uint8_t> png;
  // The review picture is saved first and read back, so the archive holds exactly the bytes of
  // that file.
  if (!tools::savePng(review, sheet.texture, error) || !tools::readFile(review, png, error)) {
    std::fprintf(stderr, "orbela_sheetpack: %s\n", error.c_str());
    return 1;
  }
  std::string plist = tools::sheetPlist(sheet, argv[2]);
  // The archive is written before the description; if it fails, the description is not written at
  // all.
  if (!tools::writeFile(argv[4], eng::encodeSheetArchive(png, *key), error) ||
      !tools::writeFile(argv[3], std::vector<std::uint8_t>(plist.begin(), plist.end()), error)) {
    std::fprintf(stderr, "orbela_sheetpack: %s\n", error.c_str());
    return 1;
  }
  std::printf("orbela_sheetpack: %zu frames on %d x %d\n", sheet.frames.size(), sheet.texture.w, sheet.texture.h);
  IMG_Quit();
  return 0;
}
