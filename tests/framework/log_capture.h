/*
 * Keeps the lines in statics shared by all instances, because the sink is a static function with
 * no object to write to. Captures must therefore not overlap: a new one empties the list, and the
 * first to end removes the sink.
 */
#pragma once
// Collects vsk::logLine output while it lives.
#include <mutex>
#include <string>
#include <vector>

#include "core/fatal.h"
#include "core/text.h"

namespace vsk::testing {

class LogCapture {
 public:
  LogCapture() {
    lines().clear();
    setLogSink(&sink);
  }
  ~LogCapture() { setLogSink(nullptr); }
  // Swapping leaves the list empty, so a second call returns only newer lines.
  std::vector<std::string> take() {
    std::lock_guard<std::mutex> g(mutex());
    std::vector<std::string> out;
    out.swap(lines());
    return out;
  }
  static int count(const std::vector<std::string>& lines, const std::string& line) {
    int n = 0;
    for (const auto& l : lines) n += l == line;
    return n;
  }

 private:
  static std::mutex& mutex() {
    static std::mutex m;
    return m;
  }
  static std::vector<std::string>& lines() {
    static std::vector<std::string> l;
    return l;
  }
  static void sink(std::wstring_view line) {
    std::lock_guard<std::mutex> g(mutex());
    lines().push_back(toUtf8(line));
  }
};

}  // namespace vsk::testing
