#pragma once
// Helpers for tests that read and write rules files in a temporary folder.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "core/log.h"
#include "core/paths.h"
#include "rules/consts.h"

namespace rules_test {

inline std::filesystem::path bundledFolder() {
  return std::filesystem::path(VSK_SOURCE_DIR) / "data" / "scenarios" / "Europe1939";
}

inline std::string readText(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline void writeText(const std::filesystem::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary);
  out << text;
}

// A fresh folder under the system's temporary folder, removed afterwards.
class TempFolder {
 public:
  TempFolder() {
    static std::atomic<int> counter{0};
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    path_ = std::filesystem::temp_directory_path() /
            ("vsk_rules_" + std::to_string(::getpid()) + "_" + std::string(info ? info->name() : "x") + "_" +
             std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }
  // The loader's path pattern for this folder.
  std::wstring pattern() const { return vsk::widePath(path_) + L"/%s"; }
  std::wstring wide() const { return vsk::widePath(path_); }
  void write(const std::string& name, const std::string& text) const { writeText(path_ / name, text); }

 private:
  std::filesystem::path path_;
};

// The bundled rules with `extra` appended: a later line of a key wins.
inline std::string bundledWith(const std::string& extra) {
  return readText(bundledFolder() / "consts.ini") + "\r\n" + extra + "\r\n";
}

// The global block loaded from the bundled rules (once per process).
inline const cConsts& bundledGlobal() {
  static const cConsts block = [] {
    cConsts c;
    EXPECT_TRUE(c.load(vsk::widePath(bundledFolder()) + L"/%s", nullptr, c));
    return c;
  }();
  return block;
}

}  // namespace rules_test
