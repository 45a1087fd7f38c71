#pragma once

#include <cstdint>

namespace ferrolind {

// End codes of dialogs and message boxes. The closing soft key and the "no" answer share 7.
inline constexpr std::uint32_t kIdOk = 1;
inline constexpr std::uint32_t kIdCancel = 2;
inline constexpr std::uint32_t kIdAbort = 3;
inline constexpr std::uint32_t kIdRetry = 4;
inline constexpr std::uint32_t kIdIgnore = 5;
inline constexpr std::uint32_t kIdYes = 6;
inline constexpr std::uint32_t kIdNo = 7;
inline constexpr std::uint32_t kIdClose = 7;

// Soft keys that open popups (bars 1 and 15) and the keys of the search results bar.
inline constexpr std::uint32_t kCmdSoftKeyLeft = 3;
inline constexpr std::uint32_t kCmdSoftKeyRight = 5;
inline constexpr std::uint32_t kCmdSearchMenuKey = 4;
inline constexpr std::uint32_t kCmdSearchStop = 10;

// Commands of the main window (menu 2 and the tree's keys).
inline constexpr std::uint32_t kCmdCloseMainWindow = 40001;
inline constexpr std::uint32_t kCmdShowAbout = 40002;
inline constexpr std::uint32_t kCmdCutSelection = 40003;
inline constexpr std::uint32_t kCmdPasteSelection = 40004;
inline constexpr std::uint32_t kCmdFindFiles = 40007;
inline constexpr std::uint32_t kCmdDeleteCurrentItem = 40008;
inline constexpr std::uint32_t kCmdPasteShortcuts = 40009;
inline constexpr std::uint32_t kCmdCopySelection = 40010;
inline constexpr std::uint32_t kCmdOpenItem = 40011;
inline constexpr std::uint32_t kCmdRenameItem = 40012;
inline constexpr std::uint32_t kCmdShowProperties = 40013;
inline constexpr std::uint32_t kCmdNewFile = 40014;
inline constexpr std::uint32_t kCmdNewFolder = 40015;
inline constexpr std::uint32_t kCmdSendItemIrBt = 40016;
inline constexpr std::uint32_t kCmdSendItemByMail = 40017;
inline constexpr std::uint32_t kCmdReceiveIr = 40018;
inline constexpr std::uint32_t kCmdClearSelection = 40020;
inline constexpr std::uint32_t kCmdToggleSelection = 40021;
inline constexpr std::uint32_t kCmdRefreshFolder = 40022;
inline constexpr std::uint32_t kCmdSortByName = 40023;
inline constexpr std::uint32_t kCmdSortByType = 40024;
inline constexpr std::uint32_t kCmdPageUp = 40025;
inline constexpr std::uint32_t kCmdPageDown = 40026;
inline constexpr std::uint32_t kCmdDeleteSelection = 40027;
inline constexpr std::uint32_t kCmdZipSelection = 40032;
inline constexpr std::uint32_t kCmdZipAndMail = 40033;
inline constexpr std::uint32_t kCmdUnzipHere = 40034;
inline constexpr std::uint32_t kCmdUnzipTo = 40036;
inline constexpr std::uint32_t kCmdOpenArgument = 40037;  // not in a menu: start-up argument
inline constexpr std::uint32_t kCmdAddFavorite = 40038;
inline constexpr std::uint32_t kCmdReadHandOff = 40039;  // not in a menu: second start
inline constexpr std::uint32_t kCmdGoToFavorites = 40040;
inline constexpr std::uint32_t kCmdShowCheckBoxes = 40041;
inline constexpr std::uint32_t kCmdShowBoldSelection = 40042;
inline constexpr std::uint32_t kCmdOpenWith = 40043;
inline constexpr std::uint32_t kCmdRunCommand = 40044;
inline constexpr std::uint32_t kCmdCheckZipAssociation = 40054;
inline constexpr std::uint32_t kCmdGoToParent = 40055;
inline constexpr std::uint32_t kCmdSendSelectionIrBt = 40058;
inline constexpr std::uint32_t kCmdToggleStatusLine = 40060;
inline constexpr std::uint32_t kCmdShowFileTypes = 40064;  // Czech menu only

// Commands that dialogs post to themselves or receive from their workers.
inline constexpr std::uint32_t kCmdStartFolderSize = 40028;    // properties
inline constexpr std::uint32_t kCmdAskUnreadableFile = 40035;  // archive progress

// Search results (menu 121).
inline constexpr std::uint32_t kCmdRevealResult = 40029;
inline constexpr std::uint32_t kCmdNewSearch = 40030;
inline constexpr std::uint32_t kCmdBackToCriteria = 40031;
inline constexpr std::uint32_t kCmdOpenResult = 40061;

// The right soft key of bars 9, 13 and 14, which opens the dialog's menu.
inline constexpr std::uint32_t kCmdDialogMenu = 40045;

// Open with (menu 122).
inline constexpr std::uint32_t kCmdRemoveApplication = 40046;
inline constexpr std::uint32_t kCmdAddApplication = 40047;
inline constexpr std::uint32_t kCmdCloseDialog = 40048;  // "Zavřít" of menus 122 to 124
inline constexpr std::uint32_t kCmdOpenWithInformation = 40049;

// Favorites (menu 123 and the right soft key of bar 11).
inline constexpr std::uint32_t kCmdRemoveFavorite = 40050;
inline constexpr std::uint32_t kCmdFavoritesMenu = 40051;
inline constexpr std::uint32_t kCmdFavoriteUp = 40052;
inline constexpr std::uint32_t kCmdFavoriteDown = 40053;

// Device events forwarded to the send-to dialog. 40055 is also the main window's
// kCmdGoToParent; the two never reach the same window.
inline constexpr std::uint32_t kCmdDeviceReported = 40055;
inline constexpr std::uint32_t kCmdDeviceGone = 40056;
inline constexpr std::uint32_t kCmdDeviceChanged = 40057;

// File type dialog (menu 124) and file type list (menu 125).
inline constexpr std::uint32_t kCmdChangeApplication = 40062;
inline constexpr std::uint32_t kCmdChangeIcon = 40063;
inline constexpr std::uint32_t kCmdAddFileType = 40065;
inline constexpr std::uint32_t kCmdEditFileType = 40066;
inline constexpr std::uint32_t kCmdDeleteFileType = 40067;

// Question box answers (menu 126).
inline constexpr std::uint32_t kCmdAnswerYes = 40068;
inline constexpr std::uint32_t kCmdAnswerYesToAll = 40069;
inline constexpr std::uint32_t kCmdAnswerNo = 40070;
inline constexpr std::uint32_t kCmdAnswerNoToAll = 40071;

}  // namespace ferrolind
