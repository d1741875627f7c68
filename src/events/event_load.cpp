// Event records, the list file and the XML event documents.
#include <tinyxml.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <set>
#include <unordered_map>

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

namespace events_detail {

// Fractions are cut towards zero, so 2.9 gives 2 and -2.9 gives -2. The range is checked before
// the cast, since converting a double that does not fit an int is undefined in C++.
bool toInt(double v, int& out) {
  if (!std::isfinite(v)) return false;
  const double t = std::trunc(v);
  if (t < static_cast<double>(INT_MIN) || t > static_cast<double>(INT_MAX)) return false;
  out = static_cast<int>(t);
  return true;
}

// NaN and the infinities get fixed words and never reach the number formatter.
std::wstring paramText(double v) {
  if (std::isnan(v)) return L"nan";
  if (std::isinf(v)) return v > 0 ? L"inf" : L"-inf";
  return vsk::widenAscii(vsk::formatDouble(v, 0));
}

std::wstring documentOf(const TiXmlNode* node) {
  const TiXmlDocument* doc = node ? node->GetDocument() : nullptr;
  // The document's value is the file name that addDocument() gave to its constructor. It comes
  // back escaped, so callers can put it straight into a log line.
  return doc ? vsk::escapedText(vsk::fromUtf8(doc->Value())) : std::wstring(L"(no file)");
}

// The whole attribute must be the number (blanks around it allowed), as in
// every data file of the game.
bool readIntAttribute(const TiXmlElement* element, const char* name, int& out) {
  const char* text = element->Attribute(name);
  // A missing attribute and a bad number both return false without a log line and leave the output
  // untouched. The caller decides what that means: a fatal error for eventID, a default for
  // enableInPbem.
  if (!text) return false;
  long long v = 0;
  if (vsk::readWholeInteger(std::string_view(text), v) != vsk::NumberFault::kNone || v < INT_MIN || v > INT_MAX)
    return false;
  out = static_cast<int>(v);
  return true;
}

// False does not always mean that the output is unchanged: a non-finite number stores NaN and
// still returns false. readOperand and readEffect ignore the result and rely on what is left in
// the field.
bool readNumberAttribute(const TiXmlElement* element, const char* name, double& out) {
  const char* text = element->Attribute(name);
  if (!text) return false;
  double v = 0.0;
  const vsk::NumberFault fault = vsk::readWholeReal(std::string_view(text), v);
  if (fault != vsk::NumberFault::kNone) {
    // No finite number (nan, inf, 1e999): NaN, which the checks of the event
    // refuse. Text that is no number leaves the value unset, as an absent
    // attribute does, with a line.
    vsk::logFormat("WARNING: %s: <%hs> at line %i: %hs %hs: %s", documentOf(element), element->Value(),
                             element->Row(), name, vsk::describe(fault), vsk::quotedField(vsk::fromUtf8(text)));
    if (fault == vsk::NumberFault::kNotFinite) out = std::nan("");
    return false;
  }
  out = v;
  return true;
}

std::wstring readTextAttribute(const TiXmlElement* element, const char* name) {
  const char* text = element->Attribute(name);
  return text ? cEventsManager::resolveText(text) : std::wstring();
}

std::wstring readElementText(const TiXmlElement* element) {
  const char* text = element->GetText();
  return text ? cEventsManager::resolveText(text) : std::wstring();
}

// Parameters without an attribute keep the kEventUnset that the constructor put there, so the
// operand should be freshly built. The line number is kept for later messages.
void readOperand(const TiXmlElement* element, sEventOperand& operand) {
  operand.line = element->Row();
  operand.method = readTextAttribute(element, "method");
  readNumberAttribute(element, "constValue", operand.constValue);
  for (int i = 0; i < sEventOperand::kParams; ++i) {
    const std::string name = "param" + std::to_string(i);
    readNumberAttribute(element, name.c_str(), operand.params[i]);
  }
  operand.paramString0 = readTextAttribute(element, "paramString0");
}

// The parts are recognised by tag name, so their order in the XML does not matter, and tags with
// other names are passed over.
void readComparison(const TiXmlElement* expression, sEventComparison& comparison) {
  for (const TiXmlElement* child = expression->FirstChildElement(); child; child = child->NextSiblingElement()) {
    const std::string_view name = child->Value();
    if (name == "leftOperand") {
      readOperand(child, comparison.left);
    } else if (name == "rightOperand") {
      readOperand(child, comparison.right);
    } else if (name == "operator") {
      comparison.line = child->Row();
      comparison.op = readTextAttribute(child, "value");
    }
  }
}

// As with operands, an absent number keeps kEventUnset from the constructor, while an absent text
// becomes empty. sEventEffect::describe() uses these two marks to find the end of each list.
void readEffect(const TiXmlElement* element, sEventEffect& effect) {
  effect.line = element->Row();
  effect.method = readTextAttribute(element, "method");
  for (int i = 0; i < sEventEffect::kTexts; ++i) {
    const std::string name = "paramString" + std::to_string(i);
    effect.paramStrings[i] = readTextAttribute(element, name.c_str());
  }
  for (int i = 0; i < sEventEffect::kParams; ++i) {
    const std::string name = "param" + std::to_string(i);
    readNumberAttribute(element, name.c_str(), effect.params[i]);
  }
}

// Scans the raw text before any parsing, because TinyXML parses nested elements recursively and
// deep nesting could exhaust the stack. The scan only counts open tags and does not match names;
// malformed XML is left to the parser. With limit 1, "<a><b/></a>" passes, and "<a><b>" fails at
// the second tag.
bool xmlDepthWithin(std::string_view s, int limit) {
  int depth = 0;
  std::size_t i = 0;
  while ((i = s.find('<', i)) != std::string_view::npos) {
    // Gives the position just after the terminator, or the end of the text if there is none, which
    // also ends the outer loop.
    auto skipPast = [&](std::string_view end, std::size_t from) {
      const std::size_t j = s.find(end, from);
      return j == std::string_view::npos ? s.size() : j + end.size();
    };
    // Comments and CDATA must be tested before the general "<!" case: they may contain '>' or
    // whole tags, which would otherwise be counted as elements.
    if (s.compare(i, 4, "<!--") == 0) {
      i = skipPast("-->", i + 4);
    } else if (s.compare(i, 9, "<![CDATA[") == 0) {
      i = skipPast("]]>", i + 9);
    } else if (i + 1 < s.size() && (s[i + 1] == '?' || s[i + 1] == '!')) {
      i = skipPast(">", i + 2);
    } else if (i + 1 < s.size() && s[i + 1] == '/') {
      // Held at zero, so that surplus end tags cannot drive the count negative and make room for
      // deeper nesting later on.
      depth = std::max(0, depth - 1);
      i = skipPast(">", i + 2);
    } else {
      // A start tag; quoted attribute values may hold '>'.
      std::size_t j = i + 1;
      char quote = 0;
      for (; j < s.size(); ++j) {
        const char c = s[j];
        if (quote) {
          if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
          quote = c;
        } else if (c == '>') {
          break;
        }
      }
      if (j >= s.size()) return depth < limit;  // cut off: the parser refuses it
      // A self-closing tag opens no level. The test order matters, because the depth is raised
      // only when the slash is absent.
      if (s[j - 1] != '/' && ++depth > limit) return false;
      i = j + 1;
    }
  }
  return true;
}

}  // namespace events_detail

using namespace events_detail;

// --- records ----------------------------------------------------------------

sEventOperand::sEventOperand() { std::fill(std::begin(params), std::end(params), kEventUnset); }

sEventEffect::sEventEffect() { std::fill(std::begin(params), std::end(params), kEventUnset); }

// --- the manager --------------------------------------------------------------

cEventsManager::cEventsManager() = default;

cEventsManager::~cEventsManager() = default;

// The two lists run in parallel: index i is one file's tree and its name. They must be cleared and
// extended together, as exportFileDescriptions() uses one index for both. Clearing destroys the
// trees, so element pointers into them end here.
void cEventsManager::clearDocuments() {
  documents_.clear();
  documentNames_.clear();
}

// The text is first tried as a key of the text base. A translation is returned without its
// surrounding blanks; text that is no key comes back as written, blanks included. Null gives an
// empty string.
std::wstring cEventsManager::resolveText(const char* text) {
  if (!text) return {};
  if (const wchar_t* translated = textBase().findText(text)) {
    std::wstring_view t(translated);
    const auto blank = [](wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n'; };
    while (!t.empty() && blank(t.front())) t.remove_prefix(1);
    while (!t.empty() && blank(t.back())) t.remove_suffix(1);
    return std::wstring(t);
  }
  return vsk::fromUtf8(text);
}

// On failure nothing is stored, so documents_ and documentNames_ stay in step. A stored document
// has passed the depth check, which also bounds the recursion of parseConditionGroup(), and it had
// a root element when it was added.
bool cEventsManager::addDocument(std::string_view fileName, std::string_view xml) {
  const std::wstring name = vsk::fromUtf8(fileName);
  if (!xmlDepthWithin(xml, kMaxXmlDepth)) {
    vsk::logLine(
        vsk::format("ERROR: %s nests its elements deeper than %d levels", vsk::escapedText(name), kMaxXmlDepth));
    return false;
  }
  auto doc = std::make_unique<TiXmlDocument>(std::string(fileName));
  // Parse() expects a null-terminated string, which a string_view does not promise, hence the
  // copy.
  const std::string text(xml);
  doc->Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
  if (doc->Error() || !doc->RootElement()) {
    vsk::logFormat("XML error in %s: %hs (row %d, column %d)", vsk::escapedText(name),
                             doc->ErrorDesc() ? doc->ErrorDesc() : "", doc->ErrorRow(), doc->ErrorCol());
    return false;
  }
  documents_.push_back(std::move(doc));
  documentNames_.push_back(name);
  return true;
}

void cEventsManager::loadEventFiles(std::string_view scenarioName) {
  vsk::logLine(L"Initializing XML events file");
  // Cleared before anything can fail: a refused scenario name or a missing list returns early and
  // must not leave the previous scenario's documents behind.
  clearDocuments();
  const std::filesystem::path folder = vsk::joinSafe("data/scenarios", vsk::fromUtf8(scenarioName), "scenario name");
  if (folder.empty()) return;
  const std::filesystem::path listPath = folder / "event_files.txt";
  std::string list;
  if (!vsk::readWholeFile(listPath, list)) {
    vsk::logFormat("WARNING: no event list %s; the scenario has no events", vsk::shownPath(listPath));
    return;
  }
  loadEventFilesFromList(list);
}

// Clears again because it can also be called on its own. A missing list file is tolerated by
// loadEventFiles(), but a listed file that is refused, unreadable or not valid XML is reported as
// a fatal error. Blank lines and lines starting with ';' are skipped but still counted, so
// messages carry the real line number.
void cEventsManager::loadEventFilesFromList(std::string_view list) {
  clearDocuments();
  std::size_t start = 0;
  int lineNumber = 0;
  std::set<std::filesystem::path> listed;
  bool commented = false;
  while (start < list.size()) {
    ++lineNumber;
    std::size_t end = list.find('\n', start);
    if (end == std::string_view::npos) end = list.size();
    std::string line(list.substr(start, end - start));
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line.front() == ';') commented = true;
    if (line.empty() || line.front() == ';') continue;
    // Done before the path is built, so that backslashes separate folders on every platform and
    // the check for ".." sees each part.
    std::replace(line.begin(), line.end(), '\\', '/');
    const std::wstring wideLine = vsk::fromUtf8(line);
    const std::wstring failure = vsk::format(
        "ERROR initializing events from file %s (event_files.txt line %i). Exiting...", vsk::escapedText(wideLine),
        lineNumber);
    // Paths are relative to the working folder and stay inside it.
    const std::filesystem::path path(line);
    bool safe = !path.is_absolute() && line.find('\0') == std::string::npos;
    for (const auto& part : path)
      if (part == "..") safe = false;
    // Compared in normalised form, so data/a.xml and data/./a.xml count as the same file. Listing
    // a file twice would bring in every event ID twice, which loadEventsFromDom() refuses.
    if (safe && !listed.insert(path.lexically_normal()).second)
      vsk::fatalError(vsk::format("ERROR: event_files.txt line %i lists %s a second time", lineNumber,
                                  vsk::escapedText(wideLine)), 1);
    std::string bytes;
    // The order of the tests matters: a path that failed the checks above is never opened, and
    // only bytes that were really read are parsed.
    if (!safe || !vsk::readWholeFile(path, bytes) || !addDocument(line, bytes)) vsk::fatalError(failure, 1);
  }
  // A list that says so in a comment is a scenario without events; a list
  // without a single line is an empty (or emptied) file.
  if (listed.empty())
    vsk::logLine(commented ? L"event_files.txt lists no event file: the scenario has no events"
                           : L"WARNING: event_files.txt is empty; the scenario has no events");
}

// Fills one record from its XML element. The four attributes read first are required and stop the
// load when missing or not an integer; child elements are optional and may come in any order. The
// record should be freshly built, since options are appended and absent parts leave their fields
// as they are. Both loadEventsFromDom() and the description export come through here.
void cEventsManager::readEvent(const TiXmlElement* element, cEvent& event) {
  const int line = element->Row();
  const std::wstring file = documentOf(element);
  event.file = file;
  if (!readIntAttribute(element, "eventID", event.eventID))
    vsk::fatalError(
        vsk::format("ERROR: %s: <event> at line %i has no eventID attribute or it's not an integer!", file, line), 1);
  vsk::logFormat("Loading event id=%i at line %i", event.eventID, line);
  if (!readIntAttribute(element, "countryID", event.countryID))
    vsk::fatalError(
        vsk::format("ERROR: %s: <event> at line %i has no countryID attribute or it's not an integer!", file, line), 1);
  if (!readIntAttribute(element, "visibleByPlayer", event.visibleByPlayer))
    vsk::fatalError(
        vsk::format("ERROR: %s: <event> at line %i has no visibleByPlayer attribute or it's not an integer!", file,
                    line),
        1);
  if (!readIntAttribute(element, "oneTimeChecking", event.oneTimeChecking))
    vsk::fatalError(
        vsk::format("ERROR: %s: <event> at line %i has no oneTimeChecking attribute or it's not an integer!", file,
                    line),
        1);
  // The one optional attribute of the event itself: absent or unreadable counts as 1.
  if (!readIntAttribute(element, "enableInPbem", event.enableInPbem)) event.enableInPbem = 1;
  // With a game present its own country list sets the upper bound, otherwise countryCount does. A
  // negative count switches the check off. IDs start at 1, so with 20 countries 0 and 21 are
  // refused.
  const int countries = gGra ? static_cast<int>(gGra->countries.size()) : countryCount;
  if (countries >= 0 && (event.countryID < 1 || event.countryID > countries))
    vsk::fatalError(vsk::format("ERROR: %s: <event> at line %i has countryID %i outside 1..%i", file, line,
                                event.countryID, countries),
                    1);

  for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
    const std::string_view name = child->Value();
    if (name == "title") {
      event.title = readElementText(child);
    } else if (name == "description") {
      event.description = readElementText(child);
    } else if (name == "image") {
      event.image = readElementText(child);
    } else if (name == "beginDate" || name == "endDate") {
      const bool begin = name == "beginDate";
      // Begin and end dates share one loop through pointers to the matching fields. An element
      // that is present must have all three parts, while an absent element leaves its fields
      // untouched.
      int* fields[3] = {begin ? &event.beginDay : &event.endDay, begin ? &event.beginMonth : &event.endMonth,
                        begin ? &event.beginYear : &event.endYear};
      const char* keys[3] = {"day", "month", "year"};
      // A real date: the event check compares it with the game's calendar.
      const int lowest[3] = {1, 1, 1}, highest[3] = {31, 12, 9999};
      for (int k = 0; k < 3; ++k) {
        if (!readIntAttribute(child, keys[k], *fields[k]))
          vsk::fatalError(vsk::format("ERROR: %s: <%hs> at line %i has no '%hs' attribute or it's not an integer!",
                                      file, begin ? "beginDate" : "endDate", child->Row(), keys[k]),
                          1);
        if (*fields[k] < lowest[k] || *fields[k] > highest[k])
          vsk::fatalError(
              vsk::format("ERROR: %s: <%hs> at line %i has %hs %i, outside %i..%i", file,
                          begin ? "beginDate" : "endDate", child->Row(), keys[k], *fields[k], lowest[k], highest[k]),
              1);
      }
    } else if (name == "condition") {
      for (const TiXmlElement* group = child->FirstChildElement(); group; group = group->NextSiblingElement()) {
        const std::string_view g = group->Value();
        if (g == "and" || g == "or") {
          // The first "and" or "or" fills the event's top condition itself instead of becoming a
          // subgroup of it, and the loop then stops, so a second group at this level is not read.
          parseConditionGroup(group, event.condition);
          break;
        }
      }
    } else if (name == "options") {
      for (const TiXmlElement* o = child->FirstChildElement("option"); o; o = o->NextSiblingElement("option")) {
        // The reference is valid only until the next option is appended, because the list may move
        // its elements when it grows. The loop body adds effects to this option but no further
        // options.
        sEventOption& option = event.options.emplace_back();
        // A missing or unreadable ID or chance becomes -1 and does not stop the load.
        if (!readIntAttribute(o, "optionID", option.optionID)) option.optionID = -1;
        if (!readIntAttribute(o, "chanceAI", option.chanceAI)) option.chanceAI = -1;
        for (const TiXmlElement* part = o->FirstChildElement(); part; part = part->NextSiblingElement()) {
          const std::string_view p = part->Value();
          if (p == "description") {
            option.title = readElementText(part);
          } else if (p == "tooltip") {
            option.tooltip = readElementText(part);
          } else if (p == "effects") {
            for (const TiXmlElement* e = part->FirstChildElement("effect"); e; e = e->NextSiblingElement("effect"))
              readEffect(e, option.effects.emplace_back());
          }
        }
      }
    }
  }
}

// Two passes over the same children: the expressions go into comparisons, then nested groups are
// read recursively into groups. The order between an expression and a group in the XML is
// therefore not kept, but the order within each kind is.
void cEventsManager::parseConditionGroup(const TiXmlElement* element, sEventCondition& group) {
  group.isOr = std::string_view(element->Value()) == "or" ? 1 : 0;
  for (const TiXmlElement* e = element->FirstChildElement("expression"); e; e = e->NextSiblingElement("expression"))
    readComparison(e, group.comparisons.emplace_back());
  for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
    const std::string_view name = child->Value();
    // The recursion appends only to the new child's own lists, so the reference passed down stays
    // valid while it runs.
    if (name == "and" || name == "or") parseConditionGroup(child, group.groups.emplace_back());
  }
}

// Rebuilds events_ and everything sized or derived from it, using the trees in documents_. IDs are
// checked first, since the flag vectors are indexed by event ID. Nothing here changes the
// documents, so it can be run again on the same trees.
void cEventsManager::loadEventsFromDom() {
  vsk::logLine(L"*****************************");
  vsk::logLine(L"*LOADING ALL EVENTS FROM DOM*");
  vsk::logLine(L"*****************************");
  events_.clear();
  highestId_ = -1;
  int lowestId = INT_MAX;
  // Maps each ID to the element that used it first, across all documents, so that a repeat can be
  // reported with both places. The pointers hold because the trees stay in documents_ meanwhile.
  std::unordered_map<int, const TiXmlElement*> firstHolder;
  for (const auto& doc : documents_) {
    const TiXmlElement* root = doc->RootElement();
    if (!root) continue;
    for (const TiXmlElement* e = root->FirstChildElement("event"); e; e = e->NextSiblingElement("event")) {
      // Valid only for this pass of the loop, as the next emplace_back may move the whole list.
      cEvent& event = events_.emplace_back();
      readEvent(e, event);
      // Every ID indexes the checked flags and names one event.
      if (event.eventID < 0 || event.eventID > kEventMaxId)
        vsk::fatalError(vsk::format("ERROR: %s: <event> at line %i has eventID %i outside 0..%i", documentOf(e),
                                    e->Row(), event.eventID, kEventMaxId),
                        1);
      const auto [first, fresh] = firstHolder.emplace(event.eventID, e);
      if (!fresh)
        vsk::fatalError(vsk::format("ERROR: %s: <event> at line %i repeats eventID %i of %s line %i", documentOf(e),
                                    e->Row(), event.eventID, documentOf(first->second), first->second->Row()),
                        1);
      highestId_ = std::max(highestId_, event.eventID);
      lowestId = std::min(lowestId, event.eventID);
    }
  }
  vsk::logFormat(
      "Reserving memory for event bool vector... Max no. of events is %d, event with ID higher than %d will crash...",
      kEventMaxId, kEventMaxId);
  // Every ID indexes the checked flags, so every one must be in range.
  if (!events_.empty()) {
    if (highestId_ > kEventMaxId || lowestId < 0)
      vsk::fatalError(vsk::format("ERROR: maxID = %d (have to be >= 0 && <= %d",
                                  highestId_ > kEventMaxId ? highestId_ : lowestId, kEventMaxId),
                      1);
  }
  // Sized by the highest ID and not by the number of events: IDs 3 and 10 need 11 slots, of which
  // nine belong to no event. Without events both vectors are empty.
  checkedFlags_.assign(events_.empty() ? 0 : static_cast<std::size_t>(highestId_) + 1, false);
  // Slot for slot in step with checkedFlags_, each starting at -1.
  examinedInImpulse_.assign(checkedFlags_.size(), -1);
  clearCheckedFlags();
  paramRangeFaults_.clear();
  vsk::LogLimit lines(L"the event files");
  for (const cEvent& event : events_)
    for (const sEventOption& option : event.options)
      for (const sEventEffect& effect : option.effects)
        for (const sEventParamFault& fault : effectParamFaults(effect)) {
          // Each fault is kept in paramRangeFaults_, and the log line is made from the stored
          // text. The parameters are not altered here; actions::eventEffect() holds them in range
          // when the effect runs.
          paramRangeFaults_.push_back(vsk::format(L"%s: event %i (%s): effect \"%s\" at line %i: %s", event.file,
                                                  event.eventID, vsk::escapedText(event.title),
                                                  vsk::escapedText(effect.method), effect.line, fault.text()));
          lines.log("an effect parameter outside its field's range", L"WARNING: " + paramRangeFaults_.back());
        }
  vsk::logLine(L"*****************************");
  vsk::logLine(L"*  FINISHED LOADING EVENTS  *");
  vsk::logLine(L"*****************************");
}

// Returns its findings instead of logging or stopping, and changes neither the events nor the
// game. It needs loadEventsFromDom() to have run, because it walks events_; an empty result means
// that no effect reported a fault against this game.
std::vector<std::wstring> cEventsManager::referenceFaults(const cGra& game) const {
  std::vector<std::wstring> out;
  for (const cEvent& event : events_)
    for (const sEventOption& option : event.options)
      for (const sEventEffect& effect : option.effects)
        for (const std::wstring& fault : effectReferenceFaults(effect, game))
          out.push_back(vsk::format(L"%s: event %i (%s): effect \"%s\" at line %i: %s", event.file, event.eventID,
                                    vsk::escapedText(event.title), vsk::escapedText(effect.method), effect.line,
                                    fault));
  return out;
}

// The order is fixed at both ends: loadEventFiles() fills documents_, and loadEventsFromDom()
// turns those trees into event records. Validation runs between them, before events_ is rebuilt
// for the new scenario.
void cEventsManager::loadScenarioEvents(std::string_view scenarioName) {
  loadEventFiles(scenarioName);
  validateEvents();
  loadEventsFromDom();
}
