// Plain-text descriptions of events for scenario authors, the description
// export next to each event file, and the auto events repository file.
#include <tinyxml.h>

#include <algorithm>
#include <climits>
#include <cwctype>

#include "core/fatal.h"
#include "core/format.h"
#include "core/log_limit.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/text.h"
#include "core/textbase.h"
#include "events/events.h"
#include "events/events_internal.h"
#include "game/gra.h"
#include "world/country/country.h"

using namespace events_detail;

// --- descriptions ----------------------------------------------------------------

std::wstring sEventComparison::describe() const { return left.method; }

// Nested groups are written first, then the group's own comparisons, joined by the group's OR or
// AND line. The indent string is shared by the whole recursion: each level adds two blanks for its
// subgroups and takes them off again, so the caller finds it as it was. Starting from an empty
// indent, a subgroup runs with two blanks and a group inside that one with four.
std::wstring sEventCondition::describe(std::wstring& indent) const {
  // Built before indent grows, so the operator line stands at this group's own depth and not at
  // that of its subgroups.
  const std::wstring separator = vsk::format("\n%s%s\n%s", indent, isOr ? L"OR" : L"AND", indent);
  std::wstring out;
  indent += L"  ";
  for (const sEventCondition& g : groups) {
    out += g.describe(indent);
    out += separator;
  }
  indent.resize(indent.size() >= 2 ? indent.size() - 2 : 0);
  for (std::size_t i = 0; i < comparisons.size(); ++i) {
    out += comparisons[i].describe();
    if (i + 1 < comparisons.size()) out += separator;
  }
  out += L"\n";
  return out;
}

// Both loops stop at the first unset number or empty text, so a value behind a gap is not printed:
// params 5, unset, 7 give only 5. Numbers come before texts, whatever their order in the XML.
std::wstring sEventEffect::describe() const {
  std::wstring out = method + L"(";
  bool any = false;
  for (int i = 0; i < kParams && isDefined(params[i]); ++i) {
    out += vsk::format("%s, ", paramText(params[i]));
    any = true;
  }
  for (int i = 0; i < kTexts && !paramStrings[i].empty(); ++i) {
    out += vsk::format("\"%s\", ", paramStrings[i]);
    any = true;
  }
  // Each item was added with a trailing comma and blank, and the last pair is cut here. Without
  // the check, an effect with no arguments would lose its opening bracket and the last letter of
  // its method.
  if (any) out.resize(out.size() - 2);
  out += vsk::format(")  #line: %i\n", line);
  return out;
}

std::wstring sEventOption::describe() const {
  std::wstring out = vsk::format("\n----------\nOption: %s\nTooltip: %s\nID: %i\nAI chance: %i%%\nEffects:\n", title,
                                 tooltip, optionID, chanceAI);
  for (const sEventEffect& e : effects) out += e.describe();
  return out;
}

// Works without a game: with a null gGra, or an ID that yields no country, the name stays empty
// and the number is still printed. A title that is no key of the text base appears unchanged in
// both places.
std::wstring cEvent::describe() const {
  const std::wstring dates =
      beginDay == kEventUnsetInt
          ? std::wstring(L"all the time")
          : vsk::format("%i-%i-%4i to %2i-%2i-%2i", beginDay, beginMonth, beginYear, endDay, endMonth, endYear);
  const wchar_t* keyed = textBase().findText(vsk::toUtf8(title));
  const cCountry* country = gGra ? gGra->getCountry(countryID) : nullptr;
  std::wstring out = vsk::format(
      "\n-------------------------------------------------\nTitle: %s (%s)\nID: %i\nCountry: %s (ID = %i)\nVisible "
      "by player: %s\nOne time checking only: %s\nTime of possible occurence: %s\n\nConditions:\n",
      keyed ? std::wstring(keyed) : title, title, eventID, country ? country->getLocalizedName() : std::wstring(),
      countryID, visibleByPlayer ? L"Yes" : L"No", oneTimeChecking ? L"Yes" : L"No", dates);
  std::wstring indent;
  out += condition.describe(indent);
  for (const sEventOption& o : options) out += o.describe();
  out += L"\n\n";
  return out;
}

// --- the export -----------------------------------------------------------------------

void cEventsManager::exportEventDescriptions() {
  for (std::size_t i = 0; i < documents_.size(); ++i) exportFileDescriptions(i);
}

// The events are read again from the stored XML tree into temporary records, so the export needs
// documents_ but no earlier loadEventsFromDom. The fatal checks of readEvent apply here too.
void cEventsManager::exportFileDescriptions(std::size_t documentIndex) {
  if (documentIndex >= documents_.size()) return;
  const std::wstring& name = documentNames_[documentIndex];
  // A name shorter than four characters gives an empty extension and is skipped below, which also
  // keeps the subtraction from wrapping round.
  std::wstring extension = name.size() >= 4 ? name.substr(name.size() - 4) : std::wstring();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
  if (extension != L".xml") {
    vsk::logFormat("Event descriptions: %s does not end in .xml; skipped", vsk::escapedText(name));
    return;
  }
  // Only the extension goes, so data/a.xml is described in data/a. The check above guarantees that
  // the output name differs from the XML file's own name.
  const std::wstring outName = name.substr(0, name.size() - 4);
  std::wstring text;
  const TiXmlElement* root = documents_[documentIndex]->RootElement();
  for (const TiXmlElement* e = root ? root->FirstChildElement("event") : nullptr; e;
       e = e->NextSiblingElement("event")) {
    cEvent event;
    readEvent(e, event);
    text += event.describe();
  }
  if (!vsk::writeWholeFile(vsk::fsPath(outName), vsk::toUtf8(text)))
    vsk::logFormat("Event descriptions: cannot write %s; skipped", vsk::escapedText(outName));
}

// --- the auto events repository ----------------------------------------------------------

bool cEventsRepository::add(int eventId, int optionId) {
  for (const auto& entry : entries_)
    if (entry.first == eventId) return false;
  entries_.emplace_back(eventId, optionId);
  return true;
}

std::string cEventsRepository::serialize() const {
  std::string out;
  // One "event;option" line per entry, for example "12;3". parse() splits at the line feed and
  // strips the carriage return, so it reads this form back.
  for (const auto& [id, option] : entries_) out += vsk::formatInt(id) + ";" + vsk::formatInt(option) + "\r\n";
  return out;
}

void cEventsRepository::save(std::wstring_view folder) const {
  const std::filesystem::path path = vsk::fsPath(folder) / "auto_events.csv";
  vsk::logFormat("%s %s", textBase().getText("opening_file_for_writing..."), vsk::shownPath(path));
  if (!vsk::writeWholeFile(path, serialize()))
    vsk::fatalError(textBase().getText("error_opening_file_for_writing"), 1);
  vsk::logLine(textBase().getText("file_opened_ok"));
}

// A "%s" in the pattern stands for the file name: saves/%s becomes saves/auto_events.csv. A
// pattern without it is taken as the complete path.
void cEventsRepository::load(std::wstring_view pathPattern) {
  std::wstring path(pathPattern);
  const std::size_t at = path.find(L"%s");
  if (at != std::wstring::npos) path.replace(at, 2, L"auto_events.csv");
  vsk::logLine(vsk::escapedText(path));
  std::string bytes;
  if (!vsk::readWholeFile(vsk::fsPath(vsk::toNativePath(path)), bytes))
    vsk::fatalCannotOpen(vsk::fsPath(vsk::toNativePath(path)));
  parse(bytes);
}

namespace {
// A field that is a whole number of the int range; false when it is not.
bool wholeInt(std::string_view field, int& out) {
  // Read in the wider type first, so that a number such as 3000000000 is refused instead of being
  // cut down to some other int. The output is written only on success.
  long long v = 0;
  if (vsk::readWholeInteger(field, v) != vsk::NumberFault::kNone || v < INT_MIN || v > INT_MAX) return false;
  out = static_cast<int>(v);
  return true;
}
}  // namespace

// Needs the scenario's events to be loaded already: against an empty event list every entry counts
// as unknown and is dropped. An entry stays only if its event exists and that same event has the
// option.
void cEventsRepository::dropUnknown(const cEventsManager& events) {
  vsk::LogLimit lines(L"auto_events.csv");
  std::erase_if(entries_, [&](const std::pair<int, int>& entry) {
    const auto& list = events.getEvents();
    const auto event = std::find_if(list.begin(), list.end(), [&](const cEvent& e) { return e.eventID == entry.first; });
    const bool option = event != list.end() &&
                        std::any_of(event->options.begin(), event->options.end(),
                                    [&](const sEventOption& o) { return o.optionID == entry.second; });
    if (option) return false;
    const char* what = event == list.end() ? "no event of the scenario" : "no option of that event";
    // The reason text is also the key given to the log limit, so the two kinds of unknown entry
    // are admitted separately.
    if (lines.admit(what))
      vsk::logFormat("WARNING: auto_events.csv: event %i with option %i is %hs; dropped", entry.first,
                               entry.second, what);
    return true;
  });
}

// Replaces the current entries. A bad line is skipped and the reading goes on with the next one;
// IDs are checked here only for being integers, and dropUnknown() compares them with the scenario.
void cEventsRepository::parse(std::string_view bytes) {
  entries_.clear();
  vsk::LogLimit lines(L"auto_events.csv");
  std::size_t start = 0;
  int lineNumber = 0;
  while (start < bytes.size()) {
    ++lineNumber;
    std::size_t end = bytes.find('\n', start);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(start, end - start);
    // For a last line without a line feed this lands one past the end, which ends the loop.
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) {
      lines.note("an empty line", textBase().getText("empty_line..."));
      continue;
    }
    if (line.front() == '#') continue;
    // Empty fields are dropped, as in every ';'-separated file; the first two
    // are kept and the rest only counted (a third one is ignored with a
    // warning), so a line of any length costs no more than itself.
    std::string_view fields[2];
    std::size_t count = 0;
    for (std::size_t from = 0; from <= line.size();) {
      std::size_t semicolon = line.find(';', from);
      if (semicolon == std::string_view::npos) semicolon = line.size();
      // Only a non-empty field counts, so "12;;3" has two fields, 12 and 3, and is accepted as
      // event 12 with option 3.
      if (semicolon > from) {
        if (count < 2) fields[count] = line.substr(from, semicolon - from);
        ++count;
      }
      from = semicolon + 1;
    }
    if (count >= 3 && lines.admit("more than two fields"))
      vsk::logFormat("WARNING: auto_events.csv line %i has %zu fields, 2 expected; the rest is ignored",
                               lineNumber, count);
    int id = 0, option = 0;
    if (count < 2 || !wholeInt(fields[0], id) || !wholeInt(fields[1], option)) {
      if (lines.admit("no event ID and option ID"))
        vsk::logFormat("auto_events.csv line %i: %s has no event ID and option ID; skipped", lineNumber,
                               vsk::quotedField(vsk::fromUtf8(line.substr(0, 160))));
      continue;
    }
    entries_.emplace_back(id, option);
  }
}
