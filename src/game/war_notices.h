#pragma once
// The wars a human country has not been told of yet: each war that began
// against it (or that an alliance drew it into) since its last turn, with the
// enemy and the day the war began. The player reads them in one box before
// the first click of his next turn (cGra::tellWarNotices), once. Kept with
// the game and saved as "war_notices.csv"; optional: a save without it has
// none to tell.
#include <string>
#include <string_view>
#include <vector>

class cGra;

struct sWarNotice {
  int country = 0;  // the human country told
  int enemy = 0;    // the country it is now at war with
  int day = 0;
  int month = 0;
  int year = 0;

  bool operator==(const sWarNotice&) const = default;
};

class cWarNotices {
 public:
  // Keeps the notice unless one for the same two countries waits already
  // (the first day stands).
  void note(const sWarNotice& notice);
  // The notices to that country, in the order the wars began; they are
  // forgotten.
  std::vector<sWarNotice> take(int country);
  const std::vector<sWarNotice>& all() const { return notices_; }
  void clear() { notices_.clear(); }

  std::string fileText() const;
  // Replaces the notices with the file's. A record that the game could not
  // have written is skipped with a warning naming the line (a handful of
  // each kind, then their count): one that does not read as five whole
  // numbers (lines ended by LF alone run together into one record), names
  // no country of the game or the dummy one, a country at war with itself,
  // a day no calendar has, a day after the game's date or before its first
  // turn, or a war that does not stand in the game's relations.
  void read(std::string_view bytes, std::wstring_view fileName, const cGra& game);

 private:
  std::vector<sWarNotice> notices_;
};
