#pragma once
// A named leader of one country and one kind (land, air, naval) who can lead
// one unit of his kind; the units he leads or that lie in his range fight with
// a bonus from his skill and experience.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class cUnit;
class cCountry;

class cCommander {
 public:
  enum eState { kNotAssigned = 0, kOnWayToHQ = 1, kAssigned = 2 };

  cCommander() = default;
  void reset();

  // Copies the text into the name (at most 99 characters are kept).
  void setName(std::wstring_view text);
  // Leads the unit (or none); the previous unit loses him.
  void assignUnit(cUnit* newUnit);
  // Effectiveness bonus at a hex distance from the unit he leads, with the
  // rules of his country.
  float getBonus(int distance) const;

  int id = 0;
  std::wstring name;  // at most 99 characters
  int countryId = 0;
  int kind = 0;  // 0 land, 1 air, 2 naval
  int skill = 0;
  int experience = 0;
  int state = kNotAssigned;
  cUnit* unit = nullptr;  // not owned; never stored in the file
};

// "commanders.csv". The reader replaces the vector's contents; a missing
// file is a fatal data error (exit code 1).
void loadCommanders(const std::filesystem::path& folder, std::vector<cCommander*>& commanders);
void parseCommanders(std::string_view text, std::vector<cCommander*>& commanders);
std::string commandersCsvText(const std::vector<cCommander*>& commanders);
void writeCommanders(const std::filesystem::path& folder, const std::vector<cCommander*>& commanders);
