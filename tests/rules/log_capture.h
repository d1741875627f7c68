#pragma once
// Collects the log lines written while an instance lives.
#include <string>
#include <string_view>
#include <vector>

#include "core/fatal.h"

struct LogCapture {
  std::vector<std::wstring> lines;
  LogCapture() {
    current() = this;
    vsk::setLogSink(&LogCapture::sink);
  }
  ~LogCapture() {
    vsk::setLogSink(nullptr);
    current() = nullptr;
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  bool contains(std::wstring_view part) const {
    for (const auto& l : lines)
      if (l.find(part) != std::wstring::npos) return true;
    return false;
  }

 private:
  static LogCapture*& current() {
    static LogCapture* c = nullptr;
    return c;
  }
  static void sink(std::wstring_view line) {
    if (current()) current()->lines.emplace_back(line);
  }
};
