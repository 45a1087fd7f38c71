#pragma once

#include <cstdint>

namespace ferrolind {

// Control ids of the dialog templates, by dialog. Several dialogs reuse an id for
// different roles; each role has its own name.

// Labels and frames that the code never addresses.
inline constexpr std::uint32_t kCtlStatic = 0xFFFF;

// Name dialog (101).
inline constexpr std::uint32_t kCtlNameEdit = 1000;
inline constexpr std::uint32_t kCtlNameTip = 1002;
inline constexpr std::uint32_t kCtlNamePrompt = 1003;

// Receive dialog (103).
inline constexpr std::uint32_t kCtlReceiveFolder = 1005;
inline constexpr std::uint32_t kCtlReceiveStatus = 1007;
inline constexpr std::uint32_t kCtlReceiveFileName = 1008;
inline constexpr std::uint32_t kCtlReceiveBytes = 1009;

// Send progress dialog (113).
inline constexpr std::uint32_t kCtlSendStatus = 1007;
inline constexpr std::uint32_t kCtlSendFileName = 1008;
inline constexpr std::uint32_t kCtlSendBytes = 1009;
inline constexpr std::uint32_t kCtlSendPercent = 1010;
inline constexpr std::uint32_t kCtlSendHighSpeed = 1053;

// Properties dialog (114).
inline constexpr std::uint32_t kCtlPropName = 1008;
inline constexpr std::uint32_t kCtlPropIcon = 1013;
inline constexpr std::uint32_t kCtlPropReadOnly = 1014;
inline constexpr std::uint32_t kCtlPropHidden = 1015;
inline constexpr std::uint32_t kCtlPropArchive = 1016;
inline constexpr std::uint32_t kCtlPropSystem = 1017;
inline constexpr std::uint32_t kCtlPropInRom = 1018;
inline constexpr std::uint32_t kCtlPropTemporary = 1019;
inline constexpr std::uint32_t kCtlPropCompressed = 1020;
inline constexpr std::uint32_t kCtlPropRomModule = 1021;
inline constexpr std::uint32_t kCtlPropRomStaticRef = 1022;
inline constexpr std::uint32_t kCtlPropSize = 1023;
inline constexpr std::uint32_t kCtlPropEncrypted = 1024;
inline constexpr std::uint32_t kCtlPropCreated = 1025;
inline constexpr std::uint32_t kCtlPropModified = 1026;
inline constexpr std::uint32_t kCtlPropAccessed = 1027;

// About dialog (116).
inline constexpr std::uint32_t kCtlAboutProgram = 1060;
inline constexpr std::uint32_t kCtlAboutVersion = 1061;
inline constexpr std::uint32_t kCtlAboutCredit = 1062;
inline constexpr std::uint32_t kCtlAboutRights = 1063;

// Delete selection dialog (118).
inline constexpr std::uint32_t kCtlDeleteList = 1024;
inline constexpr std::uint32_t kCtlDeleteWarning = 1029;
inline constexpr std::uint32_t kCtlDeleteCheckHint = 1030;

// Search criteria dialog (119).
inline constexpr std::uint32_t kCtlSearchPattern = 1026;
inline constexpr std::uint32_t kCtlSearchSystem = 1027;
inline constexpr std::uint32_t kCtlSearchSubfolders = 1028;
inline constexpr std::uint32_t kCtlSearchHidden = 1032;
inline constexpr std::uint32_t kCtlSearchLookInSpin = 1036;
inline constexpr std::uint32_t kCtlSearchLookIn = 1037;

// Search results dialog (120).
inline constexpr std::uint32_t kCtlResultsList = 1033;
inline constexpr std::uint32_t kCtlResultsCount = 1034;
inline constexpr std::uint32_t kCtlResultsSearching = 1035;

// Create zip dialog (122).
inline constexpr std::uint32_t kCtlZipLevelSpin = 1036;
inline constexpr std::uint32_t kCtlZipName = 1038;
inline constexpr std::uint32_t kCtlZipLevel = 1039;

// Archive progress dialog (123).
inline constexpr std::uint32_t kCtlArchiveProgress = 1040;
inline constexpr std::uint32_t kCtlArchiveName = 1041;
inline constexpr std::uint32_t kCtlArchiveTotal = 1042;
inline constexpr std::uint32_t kCtlArchiveRemaining = 1043;
inline constexpr std::uint32_t kCtlArchiveCurrent = 1044;
inline constexpr std::uint32_t kCtlArchiveSize = 1045;

// Open with dialog (125).
inline constexpr std::uint32_t kCtlOpenWithList = 1049;
inline constexpr std::uint32_t kCtlOpenWithAlways = 1053;

// Run command dialog (126).
inline constexpr std::uint32_t kCtlRunCommand = 1050;
inline constexpr std::uint32_t kCtlRunParameters = 1051;

// Favorites dialog (127).
inline constexpr std::uint32_t kCtlFavoritesList = 1051;

// Send-to dialog (128).
inline constexpr std::uint32_t kCtlSendToDevices = 1052;

// File type dialog (129).
inline constexpr std::uint32_t kCtlFileTypeIcons = 1054;
inline constexpr std::uint32_t kCtlFileTypeExtension = 1055;
inline constexpr std::uint32_t kCtlFileTypeCommand = 1056;
inline constexpr std::uint32_t kCtlFileTypeAcceptDownload = 1058;

// File type list dialog (130).
inline constexpr std::uint32_t kCtlFileTypeList = 1057;

}  // namespace ferrolind
