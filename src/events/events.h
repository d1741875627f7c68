#pragma once
// Scripted events: the records read from a scenario's XML event files, the
// events manager that owns them, and the auto events repository.
//
// A value that was not given holds kEventUnsetInt (integers: dates, lines)
// or kEventUnset (number parameters); a text that was not given is empty.
// Every record is a value: copies are deep.
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <boost/pool/pool_alloc.hpp>

class TiXmlDocument;
class TiXmlElement;
class TiXmlNode;
class cGra;
class cGameDate;
class cKonwoj;
class cJednostka;
class cJednostkaMorska;
class sWezelGrafuMorz;

constexpr int kEventUnsetInt = -2147483647;
constexpr double kEventUnset = -2147483647.0;
constexpr int kEventMaxId = 60000;

// One side of a comparison: a constant or the value of a condition method.
struct sEventOperand {
  static constexpr int kParams = 10;

  sEventOperand();
  // Method and constValue checks against the condition-method table; logs
  // its messages and sets `recognised`.
  bool validate();
  bool checkParamsDefined(int n) const;
  bool checkParamStringsDefined(int n) const;
  bool hasDefinedParam() const;
  // Whether param(i) is defined; logs the missing-parameter line when not.
  bool isParamDefined(int i) const;
  // constValue, or the value of the method over the running game.
  double evaluate() const;

  bool recognised = false;
  int line = kEventUnsetInt;
  std::wstring method;
  double constValue = kEventUnset;
  double params[kParams];
  std::wstring paramString0;
};

struct sEventComparison {
  // The six operator keywords.
  bool validateOperator() const;
  // Re-validates both operands and the operator (fatal when wrong), then
  // compares the left value with the right one.
  bool evaluate();
  // The left operand's method (empty for a constant).
  std::wstring describe() const;

  sEventOperand left;
  sEventOperand right;
  int line = kEventUnsetInt;
  std::wstring op;
};

// A group of comparisons and sub-groups joined by AND (isOr 0) or OR (1).
struct sEventCondition {
  // Comparisons first, then sub-groups, stopping at the deciding one; an
  // empty group is true.
  bool evaluate();
  // `indent` is the shared condition indent of one event's description.
  std::wstring describe(std::wstring& indent) const;
  bool isEmpty() const { return comparisons.empty() && groups.empty(); }

  std::vector<sEventComparison> comparisons;
  std::vector<sEventCondition> groups;
  int isOr = 0;
};

class cEvent;

struct sEventEffect {
  static constexpr int kParams = 10;
  static constexpr int kTexts = 4;

  sEventEffect();
  // Method and parameter checks against the effect table; sets `recognised`.
  bool validate();
  bool checkParamsDefined(int n) const;
  bool checkParamStringsDefined(int n) const;
  // Whether param(index) is given; logs the missing-parameter line when not.
  bool requireParam(int index) const;
  // Runs the effect on the running game under the game lock; `event`, whose
  // option it belongs to, is named when the effect is skipped.
  void execute(const cEvent* event = nullptr) const;
  std::wstring describe() const;

  bool recognised = false;
  int line = kEventUnsetInt;
  std::wstring method;
  double params[kParams];
  std::wstring paramStrings[kTexts];
};

struct sEventOption {
  std::wstring describe() const;

  int optionID = -1;
  int chanceAI = -1;
  std::wstring title;
  std::wstring tooltip;
  std::vector<sEventEffect> effects;
};

class cEvent {
 public:
  // Whether the date lies in the event's range (an unset bound is open).
  bool isInDateRange(const cGameDate& date) const;
  // The option picked by weighted chance (1-based), -1 for none.
  int chooseOptionForAI() const;
  // Empties the manager's effect messages and runs option n's effects;
  // false when n is not an option.
  bool executeOption(int n) const;
  // Title and tooltip of option n; the outputs stay as they are otherwise.
  void getOptionTexts(int n, std::wstring& title, std::wstring& tooltip) const;
  std::wstring describe() const;

  int eventID = kEventUnsetInt;
  int countryID = kEventUnsetInt;
  int visibleByPlayer = 0;
  // 0: examined in every search of a check; non-zero: at most once per
  // check; kOncePerImpulse: at most once per impulse, whose two checks (the
  // dummy country's turn and the end of the impulse) count as one, so that
  // a repeating event acts and draws its chance once an impulse.
  int oneTimeChecking = 0;
  static constexpr int kOncePerImpulse = 2;
  int enableInPbem = 1;
  int beginDay = kEventUnsetInt, beginMonth = kEventUnsetInt, beginYear = kEventUnsetInt;
  int endDay = kEventUnsetInt, endMonth = kEventUnsetInt, endYear = kEventUnsetInt;
  std::wstring title;
  std::wstring description;
  std::wstring image;
  std::wstring file;  // the event file it was read from, for the log
  sEventCondition condition;
  std::vector<sEventOption> options;
};

template <class T>
using tEventPoolList = std::list<T, boost::fast_pool_allocator<T>>;

class cEventsManager {
 public:
  // A repeatable event fires at most this often in one event check.
  static constexpr int kMaxFiringsPerCheck = 100;
  // Event documents nested deeper than this are refused before parsing.
  static constexpr int kMaxXmlDepth = 256;

  cEventsManager();
  ~cEventsManager();
  cEventsManager(const cEventsManager&) = delete;
  cEventsManager& operator=(const cEventsManager&) = delete;

  // Reads "event_files.txt" of the scenario folder and parses every listed
  // file into a document. A file that cannot be parsed is fatal.
  void loadEventFiles(std::string_view scenarioName);
  // The same with the list file's bytes (tests, tools); `listName` names it
  // in the log.
  void loadEventFilesFromList(std::string_view listBytes);
  // Parses one document from memory (tests, tools); `fileName` is the name
  // kept for the log and the description export. False (logged) when the
  // text is refused or not well-formed XML.
  bool addDocument(std::string_view fileName, std::string_view xml);
  void validateEvents();
  void loadEventsFromDom();
  // The events of a loaded scenario the way the game takes them: the list
  // file, the validation, then the event records.
  void loadScenarioEvents(std::string_view scenarioName);
  void parseConditionGroup(const TiXmlElement* element, sEventCondition& group);
  // A text-base key gives its trimmed translation; anything else is decoded
  // from UTF-8.
  static std::wstring resolveText(const char* text);

  // --- the event check ------------------------------------------------------
  void clearCheckedFlags();
  // Leaves the event out of the searches until the next check (an event
  // that fired too often in one check).
  void skipUntilNextCheck(int eventId);
  // One search from the first event; the found event becomes the current one.
  bool findNextEventToFire();
  // Copies the first event with the ID into the current event.
  bool forceFireEvent(int eventId);

  // --- description export ---------------------------------------------------
  void exportEventDescriptions();
  void exportFileDescriptions(std::size_t documentIndex);

  // --- contents ---------------------------------------------------------------
  const tEventPoolList<cEvent>& getEvents() const { return events_; }
  int getDocumentCount() const { return static_cast<int>(documents_.size()); }
  const std::wstring& getDocumentName(std::size_t i) const { return documentNames_[i]; }
  int getHighestId() const { return highestId_; }
  const std::vector<bool>& getCheckedFlags() const { return checkedFlags_; }
  std::vector<bool>& checkedFlags() { return checkedFlags_; }
  const tEventPoolList<sEventComparison>& getValidationExpressions() const { return validationExpressions_; }
  const tEventPoolList<sEventEffect>& getValidationEffects() const { return validationEffects_; }
  // Every effect parameter of the loaded events outside its field's range,
  // one line each naming the file, the event and the line (loadEventsFromDom
  // logs them as warnings: the game holds such a value at the nearer end;
  // the scenario check refuses them).
  const std::vector<std::wstring>& getParamRangeFaults() const { return paramRangeFaults_; }
  // Every effect parameter of the loaded events that names nothing in the
  // game's world (a country, a hex, a city, a port, a sea node), in the same
  // form; what the game has not loaded (a tool's world without a map) is not
  // checked.
  std::vector<std::wstring> referenceFaults(const cGra& game) const;

  cEvent currentEvent;
  std::vector<std::wstring> effectMessages;
  // The number of countries an event may name when no game is running
  // (tools); -1 leaves the country IDs unchecked. A running game's count
  // is used otherwise.
  int countryCount = -1;
  // Set by the event dialog's save-and-exit button (PBEM games).
  bool saveAndExitRequested = false;

 private:
  void collectExpressions(const TiXmlNode* node);
  void collectEffects(const TiXmlNode* node);
  // Builds one event from its element; fatal on malformed attributes.
  void readEvent(const TiXmlElement* element, cEvent& event);
  void clearDocuments();

  std::vector<bool> checkedFlags_;
  std::vector<bool> cappedFlags_;
  // Per event ID, the impulse (the game's turn counter) in which an event
  // examined once per impulse was last examined; -1 never. Both checks of
  // an impulse run between two saves, so it needs no saving.
  std::vector<int> examinedInImpulse_;
  std::vector<std::unique_ptr<TiXmlDocument>> documents_;
  std::vector<std::wstring> documentNames_;
  tEventPoolList<sEventComparison> validationExpressions_;
  tEventPoolList<sEventEffect> validationEffects_;
  tEventPoolList<cEvent> events_;
  int highestId_ = -1;
  std::vector<std::wstring> paramRangeFaults_;
};

// The (event ID, option ID) pairs registered when a new game starts, saved as
// "auto_events.csv".
class cEventsRepository {
 public:
  // False, unchanged, when the event ID is already there.
  bool add(int eventId, int optionId);
  // Writes "auto_events.csv" into the folder; fatal when it cannot.
  void save(std::wstring_view folder) const;
  // Replaces the list from "auto_events.csv" through a path pattern with one
  // %s; a missing file is fatal.
  void load(std::wstring_view pathPattern);
  // The file's bytes and their parsing, without the file system.
  std::string serialize() const;
  void parse(std::string_view bytes);
  // Drops, with a warning each, the entries whose event is not among the
  // events' or whose option is not one of that event's.
  void dropUnknown(const cEventsManager& events);

  const std::vector<std::pair<int, int>>& getEntries() const { return entries_; }

 private:
  std::vector<std::pair<int, int>> entries_;
};

// --- condition helpers --------------------------------------------------------
int countUnitsOfTypeInPool(const std::vector<cJednostka*>& pool, int countryId, int type);
int countUnitsOfTypeInPool(const std::vector<cJednostkaMorska*>& pool, int countryId, int type);
template <class List>
int countUnitsOfTypeInList(const List& units, int countryId, int type) {
  int n = 0;
  for (const auto* u : units)
    if (u && u->countryId == countryId && u->type == type) ++n;
  return n;
}

// --- tables ---------------------------------------------------------------------
struct sSavedRange;
struct sSavedName;
enum class eSavedRef;
// A number parameter of an effect that sets or changes a saved field, with
// the field's range (world/country/saved_ranges.h, units/saved_unit_ranges.h).
// A value set outside it is held at its nearer end with a warning when the
// effect runs; a change larger than the range's width can never land inside
// it. Either is refused by the scenario check (`vsk-events check`) naming the
// event and the line.
struct sEventParamRange {
  int param;
  const sSavedRange* range;
  bool change = false;  // the parameter is an amount added to the field
};
// A number parameter of an effect that names a thing of the game
// (world/country/saved_ranges.h): a country or a sea node by its ID, a hex,
// a city or a port by the hex (column, row) in `param` and `param + 1`. The
// effect skips a call that names nothing, with a warning naming the event;
// the scenario check refuses it.
struct sEventParamRef {
  int param;
  eSavedRef kind;
};
struct sEventMethodInfo {
  const wchar_t* name;
  int params;
  int texts;
  std::vector<sEventParamRange> ranged = {};
  // A call as a scenario makes it on the bundled scenario's 1939 map (every
  // parameter the method takes, and its text), for the test that plays each
  // ranged parameter at its edges through a save and a load.
  std::vector<double> sample = {};
  std::vector<sEventParamRef> refs = {};
  // paramString0 is the name of what the effect makes, which its record
  // keeps at this length: a longer one is cut with a warning.
  const sSavedName* madeName = nullptr;
  // paramString0 names a rule of the country's rules block, and for a set
  // paramString1 is the rule's new value.
  bool namesRule = false;
};
// A parameter of an effect outside its field's range, or a name longer
// than its record keeps (`name` set, `value` its length).
struct sEventParamFault {
  int param;
  double value;
  const sSavedRange* range;
  bool change;
  double held;  // where a set value is held; a change and a name are held by their effect
  const sSavedName* name = nullptr;
  // "param2 (Type) 5 is outside 0..4; 4 used", "param1 changes Alliance
  // entry by 500, more than the width of 0..100" or "paramString0 (Name)
  // has 120 characters, more than 99; the first 99 used".
  std::wstring text() const;
};
std::vector<sEventParamFault> effectParamFaults(const sEventEffect& effect);
// What the effect's parameters name and the game's world lacks: "param1 = 99
// names no country", one text each.
std::vector<std::wstring> effectReferenceFaults(const sEventEffect& effect, const cGra& game);
// The 61 condition methods by number (event_condition.cpp); texts is 1 for the one that needs paramString0.
const std::vector<sEventMethodInfo>& conditionMethodTable();
// The effect methods in dispatch order, then the three the validator accepts
// without a handler of their own.
const std::vector<sEventMethodInfo>& effectMethodTable();
const sEventMethodInfo* findConditionMethod(std::wstring_view name);
const sEventMethodInfo* findEffectMethod(std::wstring_view name);

// Creates the game's events manager and auto events repository (owned by the
// game) when it has none.
void installEvents(cGra& game);
