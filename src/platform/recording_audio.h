/*
 * Keeps everything in public containers and makes no sound. A channel or stream counts as playing
 * from its play call until it is stopped, closed or taken out of its set by the test, since
 * nothing ends by itself here. Sample and stream actions share one list of calls, so a test can
 * also check their order against each other.
 */
#pragma once
// Audio for tests: loads what the test says exists, records every play and
// stop as a line of text, and lets the test say which channels still sound.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/format.h"
#include "platform/audio.h"

namespace vsk::audio {

class RecordingAudio : public Audio {
 public:
  bool open() override { return opened = canOpen; }
  bool isOpen() const override { return opened; }
  void close() override { opened = false; }
  int loadSample(std::wstring_view path) override {
    loads.emplace_back(path);
    // The path is listed before this check, so a failed load still uses up a number: a, a missing
    // b and then c give 0, -1 and 2.
    if (missing.count(std::wstring(path))) return -1;
    return static_cast<int>(loads.size()) - 1;
  }
  void freeSamples() override { ++frees; }
  int reserveChannels(int count) override {
    // Ranges follow one another: reserving 8 and then 4 returns 0 and then 8.
    const int first = channels;
    channels += count;
    reserved.push_back(count);
    return first;
  }
  void play(int channel, int sample, int volume) override {
    calls.push_back(format(L"play %d sample %d volume %d", channel, sample, volume));
    playing.insert(channel);
  }
  void stop(int channel) override {
    calls.push_back(format(L"stop %d", channel));
    playing.erase(channel);
  }
  bool isPlaying(int channel) const override { return playing.count(channel) > 0; }

  int openStream(std::wstring_view path, bool whole) override {
    streamsOpened.push_back(format(L"%s%s", path, whole ? L" (whole)" : L""));
    // Looked up by the bare path, without the " (whole)" that the record may carry.
    if (missing.count(std::wstring(path))) return -1;
    return static_cast<int>(streamsOpened.size()) - 1;
  }
  void closeStream(int s) override {
    calls.push_back(format(L"close stream %d", s));
    streamsPlaying.erase(s);
  }
  void playStream(int s, bool repeat) override {
    calls.push_back(format(L"play stream %d%s", s, repeat ? L" repeat" : L""));
    streamsPlaying.insert(s);
  }
  void stopStream(int s) override {
    calls.push_back(format(L"stop stream %d", s));
    streamsPlaying.erase(s);
  }
  bool isStreamPlaying(int s) const override { return streamsPlaying.count(s) > 0; }
  void setStreamVolume(int s, float v) override { volumes[s] = v; }

  std::vector<std::wstring> streamsOpened;
  std::set<int> streamsPlaying;
  std::map<int, float> volumes;

  bool canOpen = true, opened = false;
  std::set<std::wstring> missing;  // paths that fail to load
  std::vector<std::wstring> loads, calls;
  std::vector<int> reserved;
  std::set<int> playing;
  int channels = 0, frees = 0;
};

}  // namespace vsk::audio
