/*
 * Runs the music manager against a recording audio double, so that opened, played and closed
 * streams can be compared as text. The fixture gives each test an empty game folder and makes it
 * the working folder; a test writes its playlist files before creating the manager, which reads
 * playlists.csv on construction. The end of a track is simulated by clearing the double's list of
 * playing streams and calling tick(). Random choices come from a scripted draw source.
 */
#include "framework/music.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/textbase.h"
#include "framework/log_capture.h"
#include "framework/random.h"
#include "platform/recording_audio.h"

using namespace vsk;
using namespace vsk::testing;
namespace fs = std::filesystem;

namespace {

// Replays the given draws and returns 0 once they run out. The position still advances then, so
// next tells how many draws were asked for. It registers itself for its lifetime only.
class Draws : public DrawSource {
 public:
  explicit Draws(std::vector<int> d) : draws(std::move(d)) { setDrawSource(this); }
  ~Draws() override { setDrawSource(nullptr); }
  int nextDraw() override {
    const int v = next < draws.size() ? draws[next] : 0;
    ++next;
    return v;
  }
  std::vector<int> draws;
  size_t next = 0;
};

// A game folder of its own with the given music files; the test runs in it.
class Music : public ::testing::Test {
 protected:
  void SetUp() override {
    textBase();  // the core services up before the log is captured
    audio::setAudio(&fake);
    old_ = fs::current_path();
    dir_ = fs::temp_directory_path() / ("vsk-music-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "data" / "Music");
    fs::current_path(dir_);
  }
  void TearDown() override {
    // Leaves the folder before deleting it. The audio double is a member of the fixture, so it is
    // detached here before it is destroyed.
    fs::current_path(old_);
    fs::remove_all(dir_);
    audio::setAudio(nullptr);
  }
  void write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / "data" / "Music" / name, std::ios::binary) << text;
  }
  audio::RecordingAudio fake;
  fs::path old_, dir_;
};

TEST(MusicPlaylists, LinesCommentsAndDuplicateIds) {
  std::map<int, std::string> m;
  // A record is split at its first ';' only, so 12 keeps "a;b.txt". The first record for an id
  // wins (4 stays germany.txt), and records with an empty path or an id that is no number are
  // dropped.
  MusicManager::parsePlaylists("# comment\r\n;also a comment\r\n\r\n-1;data/music/default.txt\r\n4;germany.txt\r\n"
                               ";5;x\r\n7;\r\n4;other.txt\r\nnine;x.txt\r\n12;a;b.txt",
                               m, false);
  EXPECT_EQ(m, (std::map<int, std::string>{{-1, "data/music/default.txt"}, {4, "germany.txt"}, {12, "a;b.txt"}}));
  // The folder prefix matches in any letter case and with either slash, and becomes data/Music;
  // other paths stay as they are.
  EXPECT_EQ(MusicManager::musicPath("data\\music\\march.ogg"), "data/Music/march.ogg");
  EXPECT_EQ(MusicManager::musicPath("DATA/Music/x.ogg"), "data/Music/x.ogg");
  EXPECT_EQ(MusicManager::musicPath("other/x.ogg"), "other/x.ogg");
}

TEST_F(Music, AMissingPlaylistsFileLeavesNoPlaylists) {
  LogCapture log;
  MusicManager m;
  EXPECT_EQ(LogCapture::count(log.take(), "error:_could_not_open_file_data/music/playlists.csv"), 1);
  EXPECT_FALSE(m.switchToPlaylist(-1));
}

TEST_F(Music, OneTrackReplaysTwoAlternateAndSwitchingKeepsOrRefuses) {
  write("playlists.csv", "-1;data/music/one.txt\r\n4;data/music/two.txt\r\n");
  write("one.txt", "data/music/a.ogg\r\n");
  write("two.txt", "data/music/b.ogg\r\n# comment\r\ndata/music/missing.ogg\r\ndata/music/c.ogg\r\n");
  // The double is told the path as musicPath() rewrites it. The track that cannot be opened is
  // logged and left out, so the playlist has 2 tracks, not 3.
  fake.missing.insert(L"data/Music/missing.ogg");
  LogCapture log;
  MusicManager m;
  EXPECT_EQ(LogCapture::count(log.take(), "playlist_4:_data/music/two.txt"), 1);
  m.tick();  // no playlist yet: nothing
  EXPECT_TRUE(fake.calls.empty());

  ASSERT_TRUE(m.switchToPlaylist(-1));
  EXPECT_EQ(fake.streamsOpened, (std::vector<std::wstring>{L"data/Music/a.ogg"}));
  fake.streamsPlaying.clear();  // the track ends
  m.tick();
  EXPECT_EQ(fake.calls, (std::vector<std::wstring>{L"play stream 0", L"play stream 0"}));

  fake.calls.clear();
  // 20000 lies in the upper half of the draw range and picks track 1 of the two. At the track's
  // end the second 20000 picks 1 again and is rejected, and 0 then picks track 0: three draws in
  // all.
  Draws draws({20000, 20000, 0});  // the first track, then the same again (drawn anew), then the other
  ASSERT_TRUE(m.switchToPlaylist(4));
  EXPECT_EQ(LogCapture::count(log.take(),
                              "ERROR: nie uda\xC4\x8F\xC5\xBC\xCB\x9Do si\xC4\x8F\xC5\xBC\xCB\x9D otworzy\xC4\x8F\xC5\xBC\xCB\x9D "
                              "strumienia audiere do pliku data/music/missing.ogg"),
            1);
  EXPECT_EQ(m.trackCount(), 2);
  EXPECT_EQ(m.currentTrack(), 1);
  fake.streamsPlaying.clear();
  m.tick();
  EXPECT_EQ(m.currentTrack(), 0);
  EXPECT_EQ(draws.next, 3u);
  EXPECT_EQ(fake.calls.front(), L"close stream 0");  // the old playlist is released

  const size_t opened = fake.streamsOpened.size();
  EXPECT_TRUE(m.switchToPlaylist(4));  // already current: nothing changes
  EXPECT_FALSE(m.switchToPlaylist(99));
  EXPECT_EQ(fake.streamsOpened.size(), opened);
  EXPECT_EQ(m.currentPlaylist(), 4);
}

TEST_F(Music, PauseSilencesEveryStreamAndASecondSingleFileReplacesTheFirst) {
  write("playlists.csv", "-1;data/music/one.txt\r\n");
  write("one.txt", "data/music/a.ogg\r\n");
  MusicManager m;
  m.switchToPlaylist(-1);
  LogCapture log;
  m.playSpecificFile("data/music/IntroLogo.wav", false);
  EXPECT_EQ(log.take(), (std::vector<std::string>{"MusicManager: Open specific file", "MusicManager: Set volume",
                                                  "MusicManager: Play specific file", "MusicManager: Done"}));
  m.setVolume(0.0f);
  EXPECT_EQ(fake.volumes[0], 0.0f);
  EXPECT_EQ(fake.volumes[1], 0.0f);
  m.setVolume(0.6f);
  EXPECT_EQ(fake.volumes[0], 0.6f);
  EXPECT_EQ(fake.volumes[1], 0.6f);

  fake.calls.clear();
  m.playSpecificFile("data/music/MainMenuMusicLoop.wav", true);  // the first one still sounds
  // Stream 0 is the playlist's and stays open; only the earlier single file, stream 1, is closed
  // before the new one starts.
  EXPECT_EQ(fake.calls, (std::vector<std::wstring>{L"close stream 1", L"play stream 2 repeat"}));
  EXPECT_EQ(fake.streamsOpened.back(), L"data/Music/MainMenuMusicLoop.wav (whole)");
  log.take();
  m.stopSpecificFile();
  EXPECT_EQ(log.take(), (std::vector<std::string>{"MusicManager: Stop specific file", "MusicManager: Really stop specific file",
                                                  "MusicManager: Done"}));
  EXPECT_FALSE(fake.isStreamPlaying(2));
}

}  // namespace
