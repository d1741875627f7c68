#pragma once
// The music: during a game a playlist of streamed tracks chosen by the human
// player's country, and outside playlists one single file at a time (the
// logo jingles, the main-menu loop, the credits). Every stream plays at one
// volume, which the pause and the settings change.
//
// "data/Music/playlists.csv": one playlist a line, "id;path"; empty lines and
// lines beginning with ';' or '#' are skipped. A playlist file holds one
// track path a line with the same rules.
#include <map>
#include <string>
#include <vector>

#include "framework/random.h"

namespace vsk {

class MusicManager {
 public:
  MusicManager();
  ~MusicManager();
  MusicManager(const MusicManager&) = delete;
  MusicManager& operator=(const MusicManager&) = delete;

  // False for an id without a playlist; the current playlist again changes nothing.
  bool switchToPlaylist(int id);
  void loadPlaylist(const std::string& path);
  // Once a game frame: a track that has ended is followed by another.
  void tick();
  int pickRandomTrack(int current) const;
  void setVolume(float volume);
  void playSpecificFile(const std::string& path, bool repeat);
  void stopSpecificFile();

  int currentPlaylist() const { return currentPlaylist_; }
  int currentTrack() const { return currentTrack_; }
  int trackCount() const { return static_cast<int>(tracks_.size()); }
  const std::map<int, std::string>& playlists() const { return playlists_; }
  float volume() const { return volume_; }

  // The one folder of the music: "data/music/..." as the data spells it is
  // "data/Music/..." here (file names are case-sensitive).
  static std::string musicPath(const std::string& path);
  // Reads a playlists file's text into the map (the first path of an id wins).
  static void parsePlaylists(const std::string& text, std::map<int, std::string>& out, bool log);

 private:
  void releaseTracks();

  std::map<int, std::string> playlists_;
  int currentPlaylist_ = -2;
  std::vector<int> tracks_;  // audio streams
  int currentTrack_ = -1;
  float volume_ = 1.0f;
  int single_ = -1;  // the single file's stream
  // The tracks' own draws: when a track ends is the player's clock, which
  // must never reach the game's rolls.
  mutable ScreenRandom random_;
};

// The process-wide manager (created by the framework's createMusicManager
// hook); null before.
MusicManager* musicManager();
// Creates the manager and plugs it into the frame loop's hooks.
void createMusicManager();
void destroyMusicManager();

}  // namespace vsk
