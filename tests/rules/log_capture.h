#pragma once
// Collects the log lines written while an instance lives; a line written
// while the diagnostic log is switched off is dropped, as the log drops it.
#include <string>
#include <string_view>
#include <vector>

#include "core/fatal.h"
#include "core/log.h"

struct LogCapture {
  std::vector<std::wstring> lines;
  LogCapture() {
    consoleLog();  // the log installs its own sink when it starts; start it first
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
    if (current() && consoleLog().isEnabled()) current()->lines.emplace_back(line);
  }
};
