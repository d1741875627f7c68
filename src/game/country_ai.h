#pragma once
// The computer player of one country. The game keeps one per country (ID k
// at element k - 1) and the worker thread asks it to play the country's turn.
// Until the computer opponent's turn script comes, a turn does nothing: the
// country ends its turn at once.
class cGra;
class cCountry;

class cCountryAI {
 public:
  explicit cCountryAI(cCountry* country) : country_(country) {}
  // Plays the country's turn (the least: nothing).
  void doTurn(cGra& game);
  cCountry* getCountry() const { return country_; }

 private:
  cCountry* country_;
};
