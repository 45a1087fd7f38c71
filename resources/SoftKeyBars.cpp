#include "resources/SoftKeyBars.h"

#include <map>

#include "resources/CommandIds.h"
#include "resources/MenuIds.h"
#include "resources/SoftKeyBarIds.h"
#include "resources/StringIds.h"

// clang-format off
namespace ferrolind {
namespace {

// Shorter names keep one button on one line below.
constexpr std::uint16_t kImg = kSoftKeyNoImage;
constexpr std::uint16_t kOn = kSoftKeyEnabled;
constexpr std::uint16_t kPlain = kSoftKeyStyleAutoSize;
constexpr std::uint16_t kDrop = kSoftKeyStyleDropDown;
constexpr std::uint16_t kNone = kSoftKeyNoPopup;

const std::map<std::uint32_t, std::vector<std::uint8_t>>& Records() {
  static const std::map<std::uint32_t, std::vector<std::uint8_t>> records = {
      {kBarMain, LittleEndianWords({
           kMenuMain, 2,
           kImg, kCmdSoftKeyLeft, kOn, kDrop, kStrFile, 0, kPopupFile,
           kImg, kCmdSoftKeyRight, kOn, kDrop, kStrEdit, 0, kPopupEdit,
       })},
      {kBarAcceptClose, LittleEndianWords({
           kMenuMain, 2,
           kImg, kIdOk, kOn, kPlain, kStrAccept, 0, kNone,
           kImg, kIdClose, kOn, kPlain, kStrClose, 0, kNone,
       })},
      {kBarClose, LittleEndianWords({
           kMenuMain, 1,
           kImg, kIdClose, kOn, kPlain, kStrTransferClose, 0, kNone,
       })},
      {kBarAccept, LittleEndianWords({
           kMenuMain, 1,
           kImg, kIdOk, kOn, kPlain, kStrAccept, 0, kNone,
       })},
      {kBarDelete, LittleEndianWords({
           kMenuMain, 2,
           kImg, kIdOk, kOn, kPlain, kStrDelete, 0, kNone,
           kImg, kIdClose, kOn, kPlain, kStrClose, 0, kNone,
       })},
      {kBarFind, LittleEndianWords({
           kMenuMain, 2,
           kImg, kIdOk, kOn, kPlain, kStrFind, 0, kNone,
           kImg, kIdClose, kOn, kPlain, kStrClose, 0, kNone,
       })},
      {kBarSearchResults, LittleEndianWords({
           kMenuSearchResults, 2,
           kImg, kCmdSearchStop, kOn, kPlain, kStrStop, 0, kNone,
           kImg, kCmdSearchMenuKey, kOn, kDrop, kStrMenu, 0, 0,
       })},
      {kBarOpenWith, LittleEndianWords({
           kMenuOpenWith, 2,
           kImg, kIdOk, kOn, kPlain, kStrOpen, 0, kNone,
           kImg, kCmdDialogMenu, kOn, kDrop, kStrMenu, 0, 0,
       })},
      {kBarRun, LittleEndianWords({
           kMenuMain, 2,
           kImg, kIdOk, kOn, kPlain, kStrRun, 0, kNone,
           kImg, kIdClose, kOn, kPlain, kStrClose, 0, kNone,
       })},
      {kBarFavorites, LittleEndianWords({
           kMenuFavorites, 2,
           kImg, kIdOk, kOn, kPlain, kStrGoTo, 0, kNone,
           kImg, kCmdFavoritesMenu, kOn, kDrop, kStrMenu, 0, 0,
       })},
      {kBarSend, LittleEndianWords({
           kMenuMain, 2,
           kImg, kIdOk, kOn, kPlain, kStrSend, 0, kNone,
           kImg, kIdClose, kOn, kPlain, kStrClose, 0, kNone,
       })},
      {kBarFileType, LittleEndianWords({
           kMenuFileType, 2,
           kImg, kIdOk, kOn, kPlain, kStrAccept, 0, kNone,
           kImg, kCmdDialogMenu, kOn, kDrop, kStrMenu, 0, 0,
       })},
      {kBarFileTypeList, LittleEndianWords({
           kMenuFileTypeList, 2,
           kImg, kIdOk, kOn, kPlain, kStrAccept, 0, kNone,
           kImg, kCmdDialogMenu, kOn, kDrop, kStrMenu, 0, 0,
       })},
      {kBarQuestionBox, LittleEndianWords({
           kMenuQuestionBox, 2,
           kImg, kCmdSoftKeyLeft, kOn, kDrop, kStrQuestionYes, 0, 0,
           kImg, kCmdSoftKeyRight, kOn, kDrop, kStrQuestionNo, 0, 1,
       })},
  };
  return records;
}

}  // namespace

std::vector<std::uint8_t> LittleEndianWords(std::initializer_list<std::uint16_t> words) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(words.size() * 2);
  for (std::uint16_t word : words) {
    bytes.push_back(static_cast<std::uint8_t>(word & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(word >> 8));
  }
  return bytes;
}

std::vector<std::uint8_t> SoftKeyBarRecord(std::uint32_t bar) {
  auto it = Records().find(bar);
  return it == Records().end() ? std::vector<std::uint8_t>() : it->second;
}

}  // namespace ferrolind
// clang-format on
