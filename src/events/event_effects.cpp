// The effect executor: the dispatch of an effect by its method name.
#include "core/fatal.h"
#include "core/format.h"
#include "core/text.h"
#include "events/effect_handlers.h"
#include "events/events.h"
#include "events/events_internal.h"
#include "framework/game_lock.h"
#include "game/actions.h"
#include "game/gra.h"
#include "world/map.h"
#include "world/sea_graph.h"

using namespace events_detail;

namespace effects {

// Writes two log lines: the error with method and line, then through skip() and warn() the one
// that names the event and its file.
void cEffectCall::fail(const wchar_t* reason) const {
  vsk::logFormat("[EVENT ERROR] line no. %i  method: \"%s\" - %s", effect.line, effect.method, reason);
  skip(reason);
}

void cEffectCall::skip(const std::wstring& reason) const { warn(L"skipped: " + reason); }

void cEffectCall::warn(const std::wstring& what) const {
  const std::wstring effectText =
      vsk::format(L"effect \"%s\" at line %i %s", vsk::escapedText(effect.method), effect.line, what);
  // An effect may run without an event, and an event may have no file, so each case has its own
  // form. The file name is not escaped here because readEvent stored it already escaped by
  // documentOf().
  if (!event)
    vsk::logLine(L"WARNING: " + effectText);
  else if (event->file.empty())
    vsk::logFormat(L"WARNING: event %i (%s): %s", event->eventID, vsk::escapedText(event->title), effectText);
  else
    vsk::logFormat(L"WARNING: %s: event %i (%s): %s", event->file, event->eventID,
                             vsk::escapedText(event->title), effectText);
}

bool cEffectCall::integer(int index, int& out) const {
  if (toInt(effect.params[index], out)) return true;
  fail(vsk::format("param%i = %s is not a usable integer", index, paramText(effect.params[index])).c_str());
  return false;
}

// False means either that requireParam() turned the parameter down or that its value is unusable;
// integer() reports the second case.
bool cEffectCall::optionalInteger(int index, int& out) const {
  return effect.requireParam(index) && integer(index, out);
}

cCountry* cEffectCall::country(int index) const {
  int id = 0;
  if (!integer(index, id)) return nullptr;
  cCountry* c = game.getCountry(id);
  if (!c) fail(vsk::format("param%i = %i is no country", index, id).c_str());
  return c;
}

// The arguments are parameter indices, not coordinates. The bounds check must come before
// getHex(), and each null result has been logged, except when the map itself is what rejected the
// point, where the line below does it.
cHex* cEffectCall::hex(int column, int row) const {
  int x = 0, y = 0;
  if (!integer(column, x) || !integer(row, y)) return nullptr;
  cMap* map = game.getMap();
  if (!map || !map->isInside(x, y)) {
    fail(vsk::format("hex (%i, %i) lies outside the map", x, y).c_str());
    return nullptr;
  }
  return map->getHex(x, y);
}

sWezelGrafuMorz* cEffectCall::node(int index) const {
  int id = 0;
  if (!integer(index, id)) return nullptr;
  if (!game.seaGraph.isValidId(id)) {
    fail(vsk::format("param%i = %i is no sea node", index, id).c_str());
    return nullptr;
  }
  return &game.seaGraph.node(id);
}

std::wstring cEffectCall::name(int index, const sSavedName& bound) const {
  const std::wstring& text = effect.paramStrings[index];
  if (bound.holds(text)) return text;
  warn(vsk::format(L"gives a name of %zu characters, more than %zu; the first %zu kept", text.size(), bound.most,
                   bound.most));
  return bound.held(text);
}

}  // namespace effects

void sEventEffect::execute(const cEvent* event) const {
  if (gGra) actions::eventEffect(*this, event, "zdarzenia", "event effect");
}

// Can be called directly, hence the second check of gGra. An unknown method ends the call without
// running anything.
void actions::eventEffect(const sEventEffect& effect, const cEvent* event, const char* sourceFile, const char* sourceStep) {
  if (!gGra) return;
  const vsk::GameAction action("event", sourceFile, sourceStep);
  const int index = effectMethodIndex(effect.method);
  if (index < 0) return;
  // A value set outside its field's range is held at the nearer end, so
  // that what the effect writes the game saves and loads back; a change is
  // held by its effect, which knows the field's value.
  sEventEffect held;
  const sEventEffect* run = &effect;
  for (const sEventParamFault& fault : effectParamFaults(effect)) {
    if (fault.change || fault.name) continue;
    effects::cEffectCall{effect, *gGra, event}.warn(fault.text());
    // The effect is copied at the first fault only, and later faults go into the same copy, so the
    // caller's record is never altered. The copy is declared outside the loop because run still
    // points to it at the final call.
    if (run == &effect) {
      held = effect;
      run = &held;
    }
    held.params[fault.param] = fault.held;
  }
  effects::runEffect(index, effects::cEffectCall{*run, *gGra, event});
}
