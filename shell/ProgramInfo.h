#pragma once
// The program's name, version and the maker's addresses shown by the start panel and the
// About dialog.
inline constexpr const char* kProgramName = "Hollam Cam ";
inline constexpr const char* kProgramVersion = "4.04";
inline constexpr const char* kMakerWebAddress = "https://www.hollam.example";
inline constexpr const char* kMakerForumAddress = "https://www.hollam.example/forum";
inline constexpr const char* kRightsNotice =
    "Copyright (C) 2004-2026 TarnelTeam software.\nAll rights reserved.";
