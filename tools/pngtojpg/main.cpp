// orbela_pngtojpg: IN.png OUT.jpg [QUALITY] — backgrounds ship as JPEG.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/Image.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s IN.png OUT.jpg [QUALITY]\n", argv[0]);
    return 2;
  }
  // Quality is optional and falls back to 90.
  int quality = argc > 3 ? std::atoi(argv[3]) : 90;
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  tools::Image img;
  std::string error;
  // The save runs only if the load succeeded, so error holds the message of whichever step failed,
  // and no output is attempted for an unreadable input.
  if (!tools::loadImage(argv[1], img, error) || !tools::saveJpg(argv[2], img, quality, error)) {
    std::fprintf(stderr, "orbela_pngtojpg: %s\n", error.c_str());
    return 1;
  }
  IMG_Quit();
  return 0;
}
