// karmitas-make-pictures: draws the program's pictures and writes them as the
// picture library.
//
//   karmitas-make-pictures OUT.lib [--preview DIR] [--icons DIR]
//
// With --preview each picture is also shown at its place over a sketch of
// its screen and written as DIR/<name>.png, for looking at the artwork.
// With --icons the desktop icon goes to DIR/hicolor/NxN/apps/karmitas.png
// (64x64 and 128x128), the layout of the icon theme.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "pictures/icon.h"
#include "pictures/picture_set.h"
#include "pictures/preview.h"
#include "platform/pcx.h"
#include "platform/picture_library.h"

namespace {

using km::pictures::PictureRecipe;

// Draws a picture on a surface of its background colour and cuts out its
// rectangle; drawing outside the rectangle is reported, since the program
// would not show it.
km::IndexedImage render(const PictureRecipe& recipe, bool& ok) {
  km::Surface surface;
  surface.clear(static_cast<std::uint8_t>(recipe.background));
  km::Painter painter(surface);
  recipe.draw(painter);
  km::IndexedImage image;
  image.width = recipe.width;
  image.height = recipe.height;
  int outside = 0;
  for (int y = 0; y < km::kScreenHeight; ++y)
    for (int x = 0; x < km::kScreenWidth; ++x) {
      const bool inside = x >= recipe.x && y >= recipe.y && x < recipe.x + recipe.width && y < recipe.y + recipe.height;
      if (inside) {
        image.pixels.push_back(surface.pixel(x, y));
      } else if (surface.pixel(x, y) != recipe.background) {
        ++outside;
      }
    }
  if (outside > 0) {
    std::cerr << "karmitas-make-pictures: " << recipe.name << " draws " << outside << " pixels outside its area\n";
    ok = false;
  }
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out_path, preview_dir, icons_dir;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--preview" && i + 1 < argc) {
      preview_dir = argv[++i];
    } else if (arg == "--icons" && i + 1 < argc) {
      icons_dir = argv[++i];
    } else if (out_path.empty() && arg[0] != '-') {
      out_path = arg;
    } else {
      std::cerr << "usage: karmitas-make-pictures OUT.lib [--preview DIR] [--icons DIR]\n";
      return 2;
    }
  }
  if (out_path.empty()) {
    std::cerr << "usage: karmitas-make-pictures OUT.lib [--preview DIR] [--icons DIR]\n";
    return 2;
  }

  bool ok = true;
  std::vector<km::LibraryMember> members;
  for (const PictureRecipe& recipe : km::pictures::picture_set()) {
    const km::IndexedImage image = render(recipe, ok);
    members.push_back({recipe.name, km::encode_pcx(image, recipe.palette)});
    if (!preview_dir.empty()) km::pictures::write_preview(recipe, image, preview_dir + "/" + recipe.name + ".png");
  }
  if (!ok) return 1;

  for (const int scale : {2, 4}) {
    if (icons_dir.empty()) break;
    const std::string size = std::to_string(32 * scale);
    const std::filesystem::path dir = std::filesystem::path(icons_dir) / "hicolor" / (size + "x" + size) / "apps";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec || !km::pictures::write_icon((dir / "karmitas.png").string(), scale)) {
      std::cerr << "karmitas-make-pictures: cannot write the icon in " << dir.string() << "\n";
      return 1;
    }
  }

  const std::vector<std::uint8_t> bytes = km::build_library(members);
  std::ofstream out(out_path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    std::cerr << "karmitas-make-pictures: cannot write " << out_path << "\n";
    return 1;
  }
  return 0;
}
