#include "platform/shell/GenericIcons.h"

#include <cstdint>

namespace platform {

namespace {

constexpr std::uint32_t kOutline = 0xFF404040;
constexpr std::uint32_t kPaper = 0xFFFFFFFF;
constexpr std::uint32_t kFold = 0xFFC8C8C8;
constexpr std::uint32_t kInk = 0xFF101010;
constexpr std::uint32_t kLine = 0xFF7890A8;
constexpr std::uint32_t kFolderDark = 0xFFB08018;
constexpr std::uint32_t kFolder = 0xFFE8B830;
constexpr std::uint32_t kFolderLight = 0xFFF8D870;
constexpr std::uint32_t kSky = 0xFF78B8F0;
constexpr std::uint32_t kSun = 0xFFF8D020;
constexpr std::uint32_t kGrass = 0xFF40A040;
constexpr std::uint32_t kStrap = 0xFF905020;
constexpr std::uint32_t kClasp = 0xFFD0A040;
constexpr std::uint32_t kTitle = 0xFF2050C0;
constexpr std::uint32_t kLinkPaper = 0xFFDDEEFF;

// Paints in grid units: one unit is size / 16 pixels.
class Painter {
 public:
  Painter(Bitmap& bitmap, int unit) : bitmap_(bitmap), unit_(unit) {}

  // Fills the units [x0, x1) x [y0, y1).
  void Fill(int x0, int y0, int x1, int y1, std::uint32_t argb) {
    for (int y = y0 * unit_; y < y1 * unit_; ++y)
      for (int x = x0 * unit_; x < x1 * unit_; ++x)
        if (x >= 0 && y >= 0 && x < bitmap_.Width() && y < bitmap_.Height()) bitmap_.SetPixel(x, y, argb);
  }
  void Dot(int x, int y, std::uint32_t argb) { Fill(x, y, x + 1, y + 1, argb); }

 private:
  Bitmap& bitmap_;
  int unit_;
};

// A sheet of paper with its top right corner folded over.
void Page(Painter& p, std::uint32_t paper) {
  p.Fill(2, 0, 10, 1, kOutline);
  p.Fill(2, 0, 3, 16, kOutline);
  p.Fill(2, 15, 14, 16, kOutline);
  p.Fill(13, 4, 14, 16, kOutline);
  p.Fill(3, 1, 10, 15, paper);
  p.Fill(10, 4, 13, 15, paper);
  for (int i = 0; i < 4; ++i) p.Dot(10 + i, i, kOutline);
  p.Fill(10, 1, 11, 4, kFold);
  p.Fill(11, 2, 12, 4, kFold);
  p.Dot(12, 3, kFold);
  p.Fill(10, 3, 13, 4, kOutline);
}

void FolderBack(Painter& p) {
  p.Fill(1, 2, 7, 4, kFolderDark);
  p.Fill(2, 3, 6, 4, kFolder);
  p.Fill(1, 4, 15, 14, kFolderDark);
  p.Fill(2, 5, 14, 13, kFolder);
}

void Draw(Painter& p, GenericIcon icon) {
  switch (icon) {
    case GenericIcon::File: Page(p, kPaper); break;
    case GenericIcon::Folder:
      FolderBack(p);
      p.Fill(2, 5, 14, 6, kFolderLight);
      break;
    case GenericIcon::OpenFolder:
      FolderBack(p);
      // The front flap leans back: its top edge starts further right than its bottom.
      for (int y = 7; y < 14; ++y) {
        const int x0 = 1 + (14 - y) / 2;
        const int x1 = x0 + 13 > 16 ? 16 : x0 + 13;
        p.Fill(x0, y, x1, y + 1, y == 7 || y == 13 ? kFolderDark : kFolderLight);
        p.Dot(x0, y, kFolderDark);
        p.Dot(x1 - 1, y, kFolderDark);
      }
      break;
    case GenericIcon::Text:
      Page(p, kPaper);
      for (int y = 5; y <= 11; y += 2) p.Fill(5, y, y == 11 ? 9 : 11, y + 1, kLine);
      break;
    case GenericIcon::Image:
      Page(p, kPaper);
      p.Fill(4, 5, 12, 12, kSky);
      p.Fill(9, 6, 11, 8, kSun);
      p.Fill(5, 8, 8, 9, kGrass);
      p.Fill(4, 9, 12, 12, kGrass);
      break;
    case GenericIcon::Audio:
      Page(p, kPaper);
      p.Fill(9, 4, 10, 11, kInk);
      p.Fill(10, 4, 12, 5, kInk);
      p.Dot(11, 5, kInk);
      p.Fill(6, 10, 9, 12, kInk);
      p.Fill(7, 9, 9, 10, kInk);
      break;
    case GenericIcon::Archive:
      Page(p, kPaper);
      p.Fill(7, 1, 9, 15, kStrap);
      for (int y = 1; y < 15; ++y) p.Dot(7 + (y % 2), y, kClasp);
      p.Fill(6, 8, 10, 11, kClasp);
      p.Fill(7, 9, 9, 10, kOutline);
      break;
    case GenericIcon::Program:
      p.Fill(1, 2, 15, 14, kOutline);
      p.Fill(2, 3, 14, 5, kTitle);
      p.Fill(2, 5, 14, 13, kPaper);
      p.Fill(12, 3, 13, 4, kPaper);
      p.Fill(4, 7, 8, 8, kLine);
      p.Fill(4, 9, 11, 10, kLine);
      break;
    case GenericIcon::Shortcut:
      Page(p, kLinkPaper);
      p.Fill(5, 7, 11, 8, kTitle);
      p.Fill(5, 10, 11, 11, kTitle);
      break;
    case GenericIcon::ShortcutArrow:
      p.Fill(0, 9, 7, 16, kOutline);
      p.Fill(1, 10, 6, 15, kPaper);
      p.Fill(3, 10, 6, 11, kInk);
      p.Fill(4, 11, 6, 12, kInk);
      p.Dot(3, 12, kInk);
      p.Dot(5, 12, kInk);
      p.Dot(2, 13, kInk);
      p.Dot(1, 14, kInk);
      break;
  }
}

}  // namespace

std::shared_ptr<Bitmap> DrawGenericIcon(GenericIcon icon, int size) {
  auto bitmap = std::make_shared<Bitmap>(size, size);
  for (std::uint32_t& pixel : bitmap->Pixels()) pixel = 0;
  Painter painter(*bitmap, size >= 16 ? size / 16 : 1);
  Draw(painter, icon);
  return bitmap;
}

}  // namespace platform
