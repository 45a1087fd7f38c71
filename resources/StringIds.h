#pragma once

#include <cstdint>

namespace ferrolind {

// String table ids. The Czech set has 6 to 168, the Italian set 6 to 151.
inline constexpr std::uint32_t kStrFirst = 6;

// Soft-key captions of the main window and general words.
inline constexpr std::uint32_t kStrFile = 6;
inline constexpr std::uint32_t kStrEdit = 7;
inline constexpr std::uint32_t kStrDone = 8;
inline constexpr std::uint32_t kStrCancel = 9;
inline constexpr std::uint32_t kStrBack = 10;
inline constexpr std::uint32_t kStrProgramName = 11;
inline constexpr std::uint32_t kStrProgramDescription = 12;

// Launching through the shell: the message and its reason texts by shell error code.
inline constexpr std::uint32_t kStrOpenFailed = 13;  // %s = reason
inline constexpr std::uint32_t kStrErrorCaption = 14;
inline constexpr std::uint32_t kStrShellFileNotFound = 15;
inline constexpr std::uint32_t kStrShellPathNotFound = 16;
inline constexpr std::uint32_t kStrShellAccessDenied = 17;
inline constexpr std::uint32_t kStrShellOutOfMemory = 18;
inline constexpr std::uint32_t kStrShellLibraryNotFound = 19;
inline constexpr std::uint32_t kStrShellSharingViolation = 20;
inline constexpr std::uint32_t kStrShellAssociationIncomplete = 21;
inline constexpr std::uint32_t kStrShellDdeTimeout = 22;
inline constexpr std::uint32_t kStrShellDdeFailed = 23;
inline constexpr std::uint32_t kStrShellDdeBusy = 24;
inline constexpr std::uint32_t kStrShellNoAssociation = 25;
inline constexpr std::uint32_t kStrShellUnknownError = 26;
inline constexpr std::uint32_t kStrMailFormFailed = 27;

// Selection, paste and delete.
inline constexpr std::uint32_t kStrCopyFileFailed = 28;  // %s = path
inline constexpr std::uint32_t kStrCopyPrefix = 29;      // ends with a blank
inline constexpr std::uint32_t kStrSourceEqualsDestination = 30;
inline constexpr std::uint32_t kStrShortcutPrefix = 31;        // ends with a blank
inline constexpr std::uint32_t kStrMenuSelectItem = 32;        // menu text of 40021
inline constexpr std::uint32_t kStrMenuDeselectItem = 33;      // menu text of 40021
inline constexpr std::uint32_t kStrMoveFileFailed = 34;        // %s = path
inline constexpr std::uint32_t kStrCreateShortcutFailed = 35;  // %s = path
inline constexpr std::uint32_t kStrConfirmDeleteItem = 36;     // %s = path
inline constexpr std::uint32_t kStrConfirmCaption = 37;
inline constexpr std::uint32_t kStrDeleteFolderFailed = 38;  // %s = path
inline constexpr std::uint32_t kStrDeleteFileFailed = 39;    // %s = path
inline constexpr std::uint32_t kStrCopyFolderFailed = 40;    // %s = path
inline constexpr std::uint32_t kStrMoveFolderFailed = 41;    // %s = path

// Soft-key captions of dialogs.
inline constexpr std::uint32_t kStrAccept = 42;  // also "done" of search
inline constexpr std::uint32_t kStrClose = 43;

// New file or folder and rename.
inline constexpr std::uint32_t kStrDefaultFileName = 44;
inline constexpr std::uint32_t kStrDefaultFolderName = 45;
inline constexpr std::uint32_t kStrCreateFolderFailed = 46;
inline constexpr std::uint32_t kStrInvalidName = 47;
inline constexpr std::uint32_t kStrCreateFileFailed = 48;
inline constexpr std::uint32_t kStrNewFileTitle = 49;
inline constexpr std::uint32_t kStrNewFolderTitle = 50;
inline constexpr std::uint32_t kStrRenameFileTitle = 51;
inline constexpr std::uint32_t kStrRenameFolderTitle = 52;
inline constexpr std::uint32_t kStrNewFilePrompt = 53;
inline constexpr std::uint32_t kStrNewFolderPrompt = 54;
inline constexpr std::uint32_t kStrRenameFilePrompt = 55;
inline constexpr std::uint32_t kStrRenameFolderPrompt = 56;
inline constexpr std::uint32_t kStrRenameFailed = 57;

// Infrared receive and sending.
inline constexpr std::uint32_t kStrReceiveTitle = 58;
inline constexpr std::uint32_t kStrTransferClose = 59;
inline constexpr std::uint32_t kStrInfraredPortFailed = 60;
inline constexpr std::uint32_t kStrReceivingFile = 61;
inline constexpr std::uint32_t kStrFileReceived = 62;
inline constexpr std::uint32_t kStrTransferCancelled = 63;
inline constexpr std::uint32_t kStrReceiveOverwrite = 64;  // %s = path
inline constexpr std::uint32_t kStrReceiveCaption = 65;
inline constexpr std::uint32_t kStrTransferDone = 66;  // relabelled soft key
inline constexpr std::uint32_t kStrSendTitle = 67;
inline constexpr std::uint32_t kStrSendingData = 68;
inline constexpr std::uint32_t kStrSendReadFailed = 69;
inline constexpr std::uint32_t kStrSendRefused = 70;
inline constexpr std::uint32_t kStrFileSent = 71;

// Properties.
inline constexpr std::uint32_t kStrPropertiesReadFailed = 72;
inline constexpr std::uint32_t kStrPropertiesTitle = 73;
inline constexpr std::uint32_t kStrPropertiesCalculating = 74;
inline constexpr std::uint32_t kStrRomFileUnchangeable = 75;
inline constexpr std::uint32_t kStrSetFileAttributesFailed = 76;
inline constexpr std::uint32_t kStrCreatedLabel = 77;
inline constexpr std::uint32_t kStrModifiedLabel = 78;
inline constexpr std::uint32_t kStrAccessedLabel = 79;
inline constexpr std::uint32_t kStrAttributesLabel = 80;
inline constexpr std::uint32_t kStrSetFolderAttributesFailed = 81;

// Delete selection and the folder size of properties.
inline constexpr std::uint32_t kStrDelete = 82;
inline constexpr std::uint32_t kStrDeleteTitle = 83;
inline constexpr std::uint32_t kStrCountFailed = 84;
inline constexpr std::uint32_t kStrFileCount = 85;  // %d = files

// Search.
inline constexpr std::uint32_t kStrFind = 86;
inline constexpr std::uint32_t kStrSearchThreadFailed = 87;
inline constexpr std::uint32_t kStrFoundCount = 88;  // %d = rows
inline constexpr std::uint32_t kStrStop = 89;
inline constexpr std::uint32_t kStrMenu = 90;
inline constexpr std::uint32_t kStrPhoneContents = 91;
inline constexpr std::uint32_t kStrFolderNamed = 92;  // %s = folder name
inline constexpr std::uint32_t kStrEnterSearchCriteria = 93;
inline constexpr std::uint32_t kStrNameColumn = 94;
inline constexpr std::uint32_t kStrFolderColumn = 95;
inline constexpr std::uint32_t kStrRevealFailed = 96;
inline constexpr std::uint32_t kStrSearchResultsTitle = 97;
inline constexpr std::uint32_t kStrConnectFailed = 98;

// Zip, unzip and zip-and-mail.
inline constexpr std::uint32_t kStrCreateZipFailed = 99;
inline constexpr std::uint32_t kStrSomeFilesNotZipped = 100;
inline constexpr std::uint32_t kStrZipFileUnreadable = 101;  // %s = path
inline constexpr std::uint32_t kStrZipExists = 102;
inline constexpr std::uint32_t kStrDeleteTempFailed = 103;
inline constexpr std::uint32_t kStrOpenZipFailed = 104;
inline constexpr std::uint32_t kStrReadZipListFailed = 105;
inline constexpr std::uint32_t kStrZipAndMailNotice = 106;
inline constexpr std::uint32_t kStrDefaultArchiveName = 107;
inline constexpr std::uint32_t kStrUnzipToTitle = 108;
inline constexpr std::uint32_t kStrUnzipToPrompt = 109;
inline constexpr std::uint32_t kStrCreateZipTitle = 110;
inline constexpr std::uint32_t kStrArchiveProgressTitle = 111;

// Header of the main window, open, run and open with.
inline constexpr std::uint32_t kStrSelectionCaption = 112;
inline constexpr std::uint32_t kStrOpen = 113;
inline constexpr std::uint32_t kStrRun = 114;
inline constexpr std::uint32_t kStrEnterCommand = 115;
inline constexpr std::uint32_t kStrChooseApplication = 116;
inline constexpr std::uint32_t kStrInformationCaption = 117;
inline constexpr std::uint32_t kStrOpenWithNotice = 118;
inline constexpr std::uint32_t kStrConfirmRemoveApplication = 119;

// Favorites and the application columns.
inline constexpr std::uint32_t kStrGoTo = 120;
inline constexpr std::uint32_t kStrFavoritesColumn = 121;
inline constexpr std::uint32_t kStrFullPathColumn = 122;
inline constexpr std::uint32_t kStrApplicationColumn = 123;
inline constexpr std::uint32_t kStrOpenWithPrompt = 124;
inline constexpr std::uint32_t kStrFolderChosen = 125;
inline constexpr std::uint32_t kStrAddApplicationTitle = 126;
inline constexpr std::uint32_t kStrAddApplicationPrompt = 127;

// Refusals of the selection, paste and zip.
inline constexpr std::uint32_t kStrSelectedThroughParent = 128;
inline constexpr std::uint32_t kStrPasteWithinItself = 129;
inline constexpr std::uint32_t kStrZipWithinSelection = 130;
inline constexpr std::uint32_t kStrTempWithinSelection = 131;
inline constexpr std::uint32_t kStrConfirmRemoveFavorite = 132;

// Sending over infrared and Bluetooth.
inline constexpr std::uint32_t kStrSendToTitle = 133;
inline constexpr std::uint32_t kStrSend = 134;
inline constexpr std::uint32_t kStrInfraredKey = 135;  // key of the infrared row
inline constexpr std::uint32_t kStrChooseDevice = 136;
inline constexpr std::uint32_t kStrObexInitFailed = 137;
inline constexpr std::uint32_t kStrObexEnumerationFailed = 138;
inline constexpr std::uint32_t kStrDeviceViaInfrared = 139;   // %s = device name
inline constexpr std::uint32_t kStrDeviceViaBluetooth = 140;  // %s = device name

// Byte counts of the information line, properties and archive progress.
inline constexpr std::uint32_t kStrBytesFormat = 141;      // %d
inline constexpr std::uint32_t kStrKilobytesFormat = 142;  // %.1f
inline constexpr std::uint32_t kStrMegabytesFormat = 143;  // %.2f
inline constexpr std::uint32_t kStrFolderCounts = 144;     // %d folders, %d files

inline constexpr std::uint32_t kStrBluetoothOff = 145;
inline constexpr std::uint32_t kStrBluetoothCaption = 146;
inline constexpr std::uint32_t kStrCounting = 147;
inline constexpr std::uint32_t kStrChooseFavoritePrompt = 148;
inline constexpr std::uint32_t kStrChooseFavorite = 149;
inline constexpr std::uint32_t kStrFavoriteNotFound = 150;
inline constexpr std::uint32_t kStrFileExistsOverwrite = 151;  // %s = path

// The Czech set only.
inline constexpr std::uint32_t kStrFolderExistsOverwrite = 152;  // %s = path
inline constexpr std::uint32_t kStrSendByMailOrMms = 153;
inline constexpr std::uint32_t kStrChooseTypeApplication = 154;
inline constexpr std::uint32_t kStrFileTypePropertiesTitle = 155;
inline constexpr std::uint32_t kStrIconChangeNotice = 156;
inline constexpr std::uint32_t kStrExtensionColumn = 157;
inline constexpr std::uint32_t kStrDescriptionColumn = 158;
inline constexpr std::uint32_t kStrChooseIcon = 159;
inline constexpr std::uint32_t kStrNoExtension = 160;
inline constexpr std::uint32_t kStrProtectedExtension = 161;
inline constexpr std::uint32_t kStrNoCommand = 162;
inline constexpr std::uint32_t kStrConfirmDeleteFileType = 163;
inline constexpr std::uint32_t kStrDeleteFileTypeFailed = 164;
inline constexpr std::uint32_t kStrMovedButNotDeleted = 165;  // %s = path
inline constexpr std::uint32_t kStrQuestionYes = 166;
inline constexpr std::uint32_t kStrQuestionNo = 167;
// Reads "1" in a translation that has string 153.
inline constexpr std::uint32_t kStrHasMailOrMmsText = 168;

// Said when a new name is longer than the file system keeps (not in every translation).
inline constexpr std::uint32_t kStrNameTooLong = 169;

inline constexpr std::uint32_t kStrLastItalian = 151;
inline constexpr std::uint32_t kStrLast = 169;

}  // namespace ferrolind
