#pragma once
// The program's name and version: the window title, the log, the map file
// header and saved games all show these. The build reads the version and the
// release date from here for the package and its AppStream release: keep
// both on one line each, as they stand.
namespace vsk {

constexpr const wchar_t* kProductName = L"Voskara";
constexpr float kGameVersion = 1.08f;
constexpr int kBuildNumber = 100;
constexpr const char* kReleaseDate = "2026-12-15";

}  // namespace vsk
