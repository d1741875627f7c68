/*
 * Plays music through two separate sets of audio streams: the tracks of the current playlist,
 * opened together, and one single file. switchToPlaylist loads a playlist and starts a random
 * track, and tick, called through a frame hook, starts another once that one has ended. The
 * manager owns its streams by number and closes them when they are replaced or when it is
 * destroyed. One stored volume is given to each stream before it plays.
 */
#include "framework/music.h"

#include <cctype>
#include <fstream>
#include <sstream>

#include "core/fatal.h"
#include "core/format.h"
#include "core/numbers.h"
#include "core/text.h"
#include "core/textbase.h"
#include "framework/framework.h"
#include "framework/random.h"
#include "framework/settings.h"
#include "platform/audio.h"

namespace vsk {
namespace {

MusicManager* g_music = nullptr;

// The lines of a text file that are neither empty nor comments.
std::vector<std::string> contentLines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    out.push_back(line);
  }
  return out;
}

// Binary mode leaves any CR in the text; contentLines strips it from the line ends.
bool readText(const std::string& path, std::string& text) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  std::stringstream s;
  s << f.rdbuf();
  text = s.str();
  return true;
}

std::wstring widePath(const std::string& path) { return fromUtf8(path); }

}  // namespace

// Only the folder prefix is compared without regard to case, and the rest keeps its spelling:
// "DATA\MUSIC\Ab.ogg" becomes "data/Music/Ab.ogg". A path outside that folder just gets forward
// slashes.
std::string MusicManager::musicPath(const std::string& path) {
  std::string p = path;
  for (char& c : p)
    if (c == '\\') c = '/';
  static const std::string prefix = "data/music/";
  if (p.size() >= prefix.size()) {
    bool same = true;
    // `prefix` is all lower case, so lowering the path's side is enough. The cast is needed
    // because tolower is undefined for negative char values.
    for (size_t i = 0; i < prefix.size() && same; ++i)
      same = std::tolower(static_cast<unsigned char>(p[i])) == prefix[i];
    if (same) p = "data/Music/" + p.substr(prefix.size());
  }
  return p;
}

void MusicManager::parsePlaylists(const std::string& text, std::map<int, std::string>& out, bool log) {
  for (const std::string& line : contentLines(text)) {
    const size_t semi = line.find(';');
    // The split is at the first ';', so a path may itself contain one. A line without a path is
    // skipped silently.
    if (semi == std::string::npos || semi == 0 || semi + 1 == line.size()) continue;
    int id = 0;
    if (!parseInt(line.substr(0, semi), id)) continue;
    const std::string path = line.substr(semi + 1);
    if (!out.emplace(id, path).second) continue;  // the first path of an id stays
    if (log) logLine(format(textBase().getText("playlist_%d:_%s"), id, escapedText(fromUtf8(path))));
  }
}

// Without the playlists file the map stays empty and switchToPlaylist refuses every id, but single
// files can still be played.
MusicManager::MusicManager() : volume_(settings().musicVolume) {
  std::string text;
  if (!readText(musicPath("data/music/playlists.csv"), text)) {
    logLine(textBase().getText("error:_could_not_open_file_data/music/playlists.csv"));
    return;
  }
  parsePlaylists(text, playlists_, true);
}

MusicManager::~MusicManager() {
  releaseTracks();
  if (single_ >= 0) audio::audio().closeStream(single_);
}

// The -1 keeps tick idle until a new track is chosen, so it never indexes the emptied list.
void MusicManager::releaseTracks() {
  for (int t : tracks_) audio::audio().closeStream(t);
  tracks_.clear();
  currentTrack_ = -1;
}

bool MusicManager::switchToPlaylist(int id) {
  auto it = playlists_.find(id);
  if (it == playlists_.end()) return false;
  // Asking for the current playlist leaves the running track alone. The id is recorded whether or
  // not a track could be opened.
  if (id != currentPlaylist_) {
    loadPlaylist(it->second);
    currentPlaylist_ = id;
  }
  return true;
}

// Called directly, this leaves currentPlaylist_ as it was; while that is still -2, tick does not
// follow the first track with another.
void MusicManager::loadPlaylist(const std::string& path) {
  releaseTracks();
  std::string text;
  if (readText(musicPath(path), text)) {
    audio::Audio& a = audio::audio();
    for (const std::string& line : contentLines(text)) {
      const int s = a.openStream(widePath(musicPath(line)), false);
      // A track that cannot be opened is logged and left out, so track numbers count opened
      // streams, not lines of the file.
      if (s < 0) {
        logLine(format(L"ERROR: nie uda\u010F\u017C\u02DDo si\u010F\u017C\u02DD otworzy\u010F\u017C\u02DD strumienia audiere do pliku %s", line));
        continue;
      }
      a.setStreamVolume(s, volume_);
      tracks_.push_back(s);
    }
  }
  if (tracks_.empty()) return;
  currentTrack_ = tracks_.size() < 2 ? 0 : random_.intIn(0, static_cast<int>(tracks_.size()) - 1);
  // Played without repeat, so that the track ends and tick can choose the next.
  audio::audio().playStream(tracks_[static_cast<size_t>(currentTrack_)], false);
}

void MusicManager::tick() {
  if (currentPlaylist_ == -2 || tracks_.empty() || currentTrack_ < 0) return;
  audio::Audio& a = audio::audio();
  if (a.isStreamPlaying(tracks_[static_cast<size_t>(currentTrack_)])) return;
  currentTrack_ = pickRandomTrack(currentTrack_);
  a.playStream(tracks_[static_cast<size_t>(currentTrack_)], false);
}

// Draws again until the result differs from `current`: with three tracks and 1 playing, a 1 is
// thrown away until 0 or 2 comes. A lone track gives 0 and so plays over again.
int MusicManager::pickRandomTrack(int current) const {
  const int n = static_cast<int>(tracks_.size());
  if (n < 2) return 0;
  int next = current;
  while (next == current) next = random_.intIn(0, n - 1);
  return next;
}

// The value is also kept for streams opened later.
void MusicManager::setVolume(float volume) {
  volume_ = volume;
  audio::Audio& a = audio::audio();
  for (int t : tracks_) a.setStreamVolume(t, volume);
  if (single_ >= 0) a.setStreamVolume(single_, volume);
}

void MusicManager::playSpecificFile(const std::string& path, bool repeat) {
  logLine(L"MusicManager: Open specific file");
  audio::Audio& a = audio::audio();
  // A single file still sounding from before is stopped and released, not
  // left playing out of reach.
  if (single_ >= 0) {
    a.closeStream(single_);
    single_ = -1;
  }
  // If the file cannot be opened, single_ stays -1 and nothing plays. The playlist's tracks are
  // not touched here.
  const int s = a.openStream(widePath(musicPath(path)), true);
  if (s >= 0) {
    logLine(L"MusicManager: Set volume");
    a.setStreamVolume(s, volume_);
    logLine(L"MusicManager: Play specific file");
    a.playStream(s, repeat);
    single_ = s;
  }
  logLine(L"MusicManager: Done");
}

void MusicManager::stopSpecificFile() {
  logLine(L"MusicManager: Stop specific file");
  audio::Audio& a = audio::audio();
  // A file that has already ended needs no stop, but its stream must still be closed below.
  if (single_ >= 0 && a.isStreamPlaying(single_)) {
    logLine(L"MusicManager: Really stop specific file");
    a.stopStream(single_);
  }
  if (single_ >= 0) a.closeStream(single_);
  single_ = -1;
  logLine(L"MusicManager: Done");
}

MusicManager* musicManager() { return g_music; }

void createMusicManager() {
  destroyMusicManager();
  g_music = new MusicManager();
  FrameworkHooks& h = frameworkHooks();
  // The hooks stay plugged in after destroyMusicManager, so each looks at g_music on every call
  // instead of holding on to a manager.
  h.musicTick = [] {
    if (g_music) g_music->tick();
  };
  h.setMusicVolume = [](float v) {
    if (g_music) g_music->setVolume(v);
  };
}

void destroyMusicManager() {
  delete g_music;
  g_music = nullptr;
}

}  // namespace vsk
