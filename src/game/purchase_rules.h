#pragma once
// The prices the purchases, the research and the disbands charge (defined in
// actions_economy.cpp, beside the actions that charge them): each rule once,
// named for whose it is. The screens show them through their action's test
// run (its cost); the list of the purchase dialog reads them here. Queries:
// they change nothing.
#include "game/actions_economy.h"

class cCountry;
class cJednostka;

namespace purchase_rules {

// The highest level of a land or air unit of the type the country's research
// reaches: the tanks research for types 4 and 5, the artillery research for
// the other land types, the aircraft research for air types (0: none); 5 for
// the other types, whose purchases know no level.
int levelCap(const cCountry& country, int type);
// The base type (40-43) a special naval kind (0-10) is built on; -1 for
// none.
int specialKindBase(int kind);
// The build time in turns of a unit `what` buys: its type's; a special
// naval kind's, its base type's x the kind's cost modifier, the integer
// part. 0 for no unit.
int buildTime(const cCountry& country, const actions::Purchase& what);
// The price of `what` for `who`. Operational points: operationalPointsPrice
// for both. The player's units: a land unit, the type's strength at the level
// x its price per strength point; an air unit, its strength x its price per
// point; each raised by the level's surcharge per cent for every level above
// 1; a naval unit, its type's price; a special kind, its base type's price x
// the kind's modifier. The computer's units: the price kept with its choice
// of that kind (sCountryAIData::NewUnitPurchaseData, computerChoicePrice
// when it chose it), which it saves up for across turns. -1 for an item that
// is none and for a computer's unit of a type it has not chosen.
float unitPrice(const cCountry& country, const actions::Purchase& what, actions::Actor who);
// The level of the computer's new unit of the type: a land unit's research
// level (tanks for types 4 and 5, artillery otherwise), 1 at least and 5 at
// most; 1 for air and naval units.
int computerUnitLevel(const cCountry& country, int type);
// The computer's price of a new unit of the type as it chooses it: a land or
// air unit, its strength at computerUnitLevel x its price per point, without
// the player's surcharge; a naval unit, its type's price (-1 for no type).
float computerChoicePrice(const cCountry& country, int type);
// One research investment in the slot: the player pays the share of the
// investment's cost the track's progress still lacks ((needed - progress) /
// needed), the computer its full cost. -1 for a slot that is no track or a
// track with nothing to research.
float researchPrice(const cCountry& country, int slot, actions::Actor who);
// What disbanding the unit gives back to its country: its strength value x
// half the country's repair price of one strength point of its type (0 for a
// type without one).
float disbandRefund(const cCountry& country, cJednostka& unit);

}  // namespace purchase_rules
