#pragma once
// The program's name and version: the window title, the log, the map file
// header and saved games all show these.
namespace vsk {

constexpr const wchar_t* kProductName = L"Voskara";
constexpr float kGameVersion = 1.08f;
constexpr int kBuildNumber = 100;

}  // namespace vsk
