// The English text source as the player reads it: every text key that an
// error path shows or logs has a plain sentence, so a player never reads a raw
// key as the reason; the alliance names, counts, names that end in s, titles
// and the names of one thing read right.
#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "core/format.h"
#include "core/paths.h"
#include "core/text.h"
#include "core/textbase.h"
#include "langdb.h"
#include "rules/refusal.h"
#include "support/english_texts.h"

namespace fs = std::filesystem;

namespace {

// Literal keys of error paths in the sources: keys handed to a text lookup
// whose name says error, or that stand on a line that ends the program or
// shows a message box.
std::map<std::string, std::string> errorKeysInSources(const fs::path& src) {
  static const std::regex call(R"((?:getText|Text|textOf)\(\s*"([^"\\]+)\")");
  static const std::regex errorWord(R"(error|critical|wrong|invalid|cannot|failed|_was_0_)", std::regex::icase);
  std::map<std::string, std::string> keys;  // key -> where
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
    std::string text;
    if (!vsk::readWholeFile(entry.path(), text)) continue;
    size_t lineStart = 0;
    int lineNo = 1;
    while (lineStart < text.size()) {
      size_t end = text.find('\n', lineStart);
      if (end == std::string::npos) end = text.size();
      const std::string line = text.substr(lineStart, end - lineStart);
      const bool errorLine = line.find("fatalError") != std::string::npos ||
                             line.find("messageBox") != std::string::npos;
      for (std::sregex_iterator it(line.begin(), line.end(), call), last; it != last; ++it) {
        const std::string key = (*it)[1];
        if (errorLine || std::regex_search(key, errorWord))
          keys.emplace(key, fs::relative(entry.path(), src).string() + ":" + std::to_string(lineNo));
      }
      lineStart = end + 1;
      ++lineNo;
    }
  }
  return keys;
}

}  // namespace

TEST(TextKeys, ErrorPathKeysHaveEnglishSentences) {
  const fs::path root = VSK_SOURCE_DIR;
  std::string source;
  ASSERT_TRUE(vsk::readWholeFile(root / "data/lang/ENG.txt", source));
  const auto parsed = vsk::langdb::parseSource(source, "ENG.txt");
  ASSERT_TRUE(parsed.errors.empty());
  std::map<std::string, std::wstring> texts;
  for (const auto& r : parsed.records) texts[r.key] = r.text;

  const auto keys = errorKeysInSources(root / "src");
  EXPECT_GT(keys.size(), 5u) << "the collector finds the error keys of the sources";
  for (const auto& [key, where] : keys) {
    const auto it = texts.find(key);
    if (it == texts.end()) {
      ADD_FAILURE() << "the key \"" << key << "\" (" << where << ") has no text in data/lang/ENG.txt";
      continue;
    }
    EXPECT_NE(vsk::toUtf8(it->second), key) << where << ": the text only repeats its key";
    EXPECT_GE(it->second.size(), 10u) << where << ": \"" << key << "\" needs a sentence";
  }
}

// The alliance names carry their own article ("the Allies", "The Axis"), so
// a text that takes one says no "the" of its own before it.
TEST(TextKeys, TextsThatTakeAnAllianceNameAddNoSecondArticle) {
  const fs::path root = VSK_SOURCE_DIR;
  std::string source;
  ASSERT_TRUE(vsk::readWholeFile(root / "data/lang/ENG.txt", source));
  const auto parsed = vsk::langdb::parseSource(source, "ENG.txt");
  ASSERT_TRUE(parsed.errors.empty());
  std::map<std::string, std::wstring> texts;
  for (const auto& r : parsed.records) texts[r.key] = r.text;
  const std::wstring allies = texts["allies"], axis2 = texts["axis2"];
  ASSERT_TRUE(allies.starts_with(L"the ") && axis2.starts_with(L"The ")) << "the names carry their article";

  // Each text with what its "%s" receive in order (A an alliance name, C a
  // country, and A2 the name opening a sentence).
  const struct {
    const char* key;
    std::vector<const wchar_t*> args;
  } cases[] = {
      {"diplomacy_can_declare_war_on_country_social_unrest_increase_country_join_alliance", {L"C", L"C", L"A"}},
      {"diplomacy_exert_pressure_country_joins_alliance_pressure_from_country", {L"C", L"A", L"C"}},
      {"diplomacy_coup_detat_attempt_in_country_failed_strength_of_country_increased_country_joins_alliance",
       {L"C", L"C", L"C", L"A"}},
      {"diplomacy_country_declare_war_on_country_country_join_alliance", {L"C", L"C", L"C", L"A"}},
      {"diplomacy_country_declare_war_on_alliance", {L"C", L"A"}},
      {"diplomacy_country_declare_war_on_country_all_alliance_countries_at_war_with_country", {L"C", L"C", L"A", L"C"}},
      {"diplomacy_country_declare_war_on_country_country_join_alliance_alliance_at_war_with_alliance",
       {L"C", L"C", L"C", L"A", L"A", L"A"}},
      {"diplomacy_country_declare_war_on_country_alliance_at_war_with_alliance", {L"C", L"C", L"A", L"A"}},
      {"with_%s_surrendered,_%s_becomes_new_leader_of_%s", {L"C", L"C", L"A"}},
      {"leader_of_%s_eliminated!", {L"A"}},
      {"since_%s_is_eliminated_%s_changes_alignment_to_%i", {L"A", L"C"}},
      {"%s_eliminated!", {L"A2"}},
      {"%s_joins_%s", {L"C", L"A"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    const auto it = texts.find(c.key);
    ASSERT_NE(it, texts.end());
    std::wstring out = it->second;
    std::size_t at = 0;
    for (const wchar_t* arg : c.args) {
      at = out.find(L"%s", at);
      ASSERT_NE(at, std::wstring::npos) << "fewer %s than the code gives";
      const std::wstring name = std::wstring(arg) == L"A" ? allies : std::wstring(arg) == L"A2" ? axis2 : L"Poland";
      out.replace(at, 2, name);
      at += name.size();
    }
    EXPECT_EQ(out.find(L"%s", at), std::wstring::npos) << "more %s than the code gives";
    std::wstring lower = out;
    for (wchar_t& ch : lower) ch = static_cast<wchar_t>(std::towlower(ch));
    EXPECT_EQ(lower.find(L"the the "), std::wstring::npos) << vsk::toUtf8(out);
    // "the Allies" is plural: a sentence gives it no verb of its own
    // ("every country of the Allies is" has one).
    EXPECT_FALSE(std::regex_search(lower, std::wregex(LR"((^|[^f] )the allies (is|has|was|joins|declares)\b)")))
        << vsk::toUtf8(out);
  }
}

namespace {

std::map<std::string, std::wstring> englishTextMap() {
  std::string source;
  EXPECT_TRUE(vsk::readWholeFile(fs::path(VSK_SOURCE_DIR) / "data/lang/ENG.txt", source));
  const auto parsed = vsk::langdb::parseSource(source, "ENG.txt");
  EXPECT_TRUE(parsed.errors.empty());
  std::map<std::string, std::wstring> texts;
  for (const auto& r : parsed.records) texts[r.key] = r.text;
  return texts;
}

// A count followed, after a few words that qualify it, by a noun in the
// plural: a conversion ("%i strategic move points") or the figure 1
// ("1 more turns").
const wchar_t* const kPluralAfterCount =
    LR"( ((more|enemy|strategic|move|sea|transport|invasion) )*)"
    LR"((points|turns|hexes|ships|units|months|bombs|cities|levels|divisions)\b)";
const std::wregex& conversionPlural() {
  static const std::wregex re(std::wstring(LR"(%[-+ #0]*[0-9]*[di])") + kPluralAfterCount);
  return re;
}
const std::wregex& onePlural() {
  static const std::wregex re(std::wstring(LR"(\b1)") + kPluralAfterCount);
  return re;
}

std::wstring withCount(std::wstring text, const wchar_t* count) {
  static const std::wregex conversion(LR"(%[-+ #0]*[0-9]*[di])");
  return std::regex_replace(text, conversion, count);
}

}  // namespace

// A text that counts something with a plural noun has a singular beside it
// (the key with "_one"), which the code picks for a count of 1: the player
// never reads "1 strategic move points".
TEST(TextKeys, ACountOfOneHasItsSingular) {
  const auto texts = englishTextMap();
  // Texts never shown with a count of 1: a log line, and the visibility
  // range, whose 1 has a key of its own.
  const std::set<std::string> exempt = {"conducting_undo_movement._hexes_to_change:%i,_start_coords(%i,%i)",
                                        "pref_visibility_%i_hexes"};
  int counted = 0;
  for (const auto& [key, text] : texts) {
    EXPECT_FALSE(std::regex_search(text, onePlural())) << key << ": " << vsk::toUtf8(text);
    // Two keys end so with no count: a clicked hotkey, an attack below 1 : 1.
    if (key.ends_with("_one") && key != "hotkey_with_clicked_one" && key != "attack_below_one") {
      EXPECT_TRUE(texts.count(key.substr(0, key.size() - 4))) << key << ": a singular without its plural";
      EXPECT_FALSE(std::regex_search(withCount(text, L"1"), onePlural())) << key << ": " << vsk::toUtf8(text);
      continue;
    }
    if (!std::regex_search(text, conversionPlural()) || exempt.count(key)) continue;
    ++counted;
    EXPECT_TRUE(texts.count(key + "_one")) << key << " counts with a plural noun and has no singular: "
                                           << vsk::toUtf8(text);
  }
  EXPECT_GE(counted, 10) << "the scan finds the counting texts";
}

// The code's choice: the singular for 1 where the text base has one, the
// key's own text for every other count and for a key without a singular.
TEST(TextKeys, TheSingularIsReadForACountOfOne) {
  const vsk::test::EnglishTexts english;
  const struct {
    const char* key;
    long long count;
    const wchar_t* shown;
  } cases[] = {
      {"unitpanel_strategic_move_icon_hint", 1, L"Move the unit by railroad for 1 strategic move point"},
      {"unitpanel_strategic_move_icon_hint", 2, L"Move the unit by railroad for 2 strategic move points"},
      {"unitpanel_strategic_move_icon_hint", 0, L"Move the unit by railroad for 0 strategic move points"},
      {"units_mgr_units_list_avail_in_%i_turns", 1, L"In 1 turn"},
      {"units_mgr_units_list_avail_in_%i_turns", 3, L"In 3 turns"},
      {"attacked_by_enemy_fleet", 1, L" - attacked by an enemy fleet of 1 ship: 1 STP lost"},
      {"scenario_duration_%s_to_%s_%i_turns", 1, L"A to B, 1 turn"},
      {"unitpanel_ap_frozen_hint", 1, L"The unit cannot act for 1 more turn"},
      {"unitpanel_sea_transport_icon_hint_not_enough_sea_transport_points", 1,
       L"Not enough sea transport points: 1 needed"},
  };
  for (const auto& c : cases) {
    const std::string key = vsk::keyForCount(c.key, c.count);
    const std::wstring format = textBase().getText(key);
    const bool twoCounts = std::count(format.begin(), format.end(), L'%') == 2;
    const std::wstring shown = format.find(L"%s") != std::wstring::npos ? vsk::format(format, L"A", L"B", c.count)
                               : twoCounts                                ? vsk::format(format, c.count, c.count)
                                                                          : vsk::format(format, c.count);
    EXPECT_EQ(shown, c.shown) << c.key << " with " << c.count;
  }
  // A key asked for without a text stands as itself: no singular.
  textBase().getText("text_keys_test_no_such_text_one");
  EXPECT_EQ(vsk::keyForCount("text_keys_test_no_such_text", 1), "text_keys_test_no_such_text");
  textBase().forget("text_keys_test_no_such_text_one");
}

// The words a player reads: one English (the British spelling the texts
// use), one name for one thing wherever it is shown, no possessive "'s"
// after a name that may end in s ("Netherlands's"), and a title without
// blanks around it.
TEST(TextKeys, OneSpellingOneNameNoPossessiveAfterAName) {
  const auto texts = englishTextMap();
  const std::wregex american(
      LR"(\b([Mm]otoriz|[Mm]echaniz|[Cc]olor|[Cc]enter|[Aa]rmor\b|[Aa]rmored|[Dd]efense)|effectivity|d'etat|aquire|recieve)"
      LR"(|successfull)");
  for (const auto& [key, text] : texts) {
    std::wsmatch m;
    EXPECT_FALSE(std::regex_search(text, m, american)) << key << ": \"" << vsk::toUtf8(m.str()) << "\"";
    EXPECT_EQ(text.find(L"%s's"), std::wstring::npos) << key << ": a name may end in s";
    if (key.find("title") != std::string::npos && !text.empty()) {
      EXPECT_FALSE(std::iswspace(static_cast<wint_t>(text.front())) || std::iswspace(static_cast<wint_t>(text.back())))
          << key << ": \"" << vsk::toUtf8(text) << "\"";
    }
    // A text ending in a blank is a piece the code joins to what follows:
    // its key says so with a final '_' (or it is a composition line's head).
    if (!text.empty() && text.back() == L' ') {
      EXPECT_TRUE(key.ends_with("_") || key.starts_with("composition_")) << key << ": a trailing blank";
    }
  }

  // What names one thing in two places: after the line break, the colon
  // and the coordinates are set aside, the names agree.
  const auto name = [&](const char* key) {
    std::wstring t = texts.at(key);
    std::erase(t, L'\n');
    for (const wchar_t* tail : {L" (%i, %i)", L"%s"})
      if (const auto at = t.find(tail); at != std::wstring::npos) t.erase(at);
    while (!t.empty() && (t.back() == L' ' || t.back() == L':')) t.pop_back();
    return t;
  };
  const std::pair<const char*, const char*> same[] = {
      {"nuclear_bomb:_", "research_nuclear"},
      {"country_stats_technology_nuclear_bomb", "research_nuclear"},
      {"artillery:_", "research_artillery"},
      {"aircrafts:_", "research_aircraft"},
      {"warships:_", "research_warships"},
      {"country_stats_technology_aircrafts", "research_aircraft"},
      {"hex_panel_additional_info_hill", "terrain_hill"},
      {"hex_panel_additional_info_mountain", "terrain_mountain"},
      {"hex_panel_additional_info_forest", "terrain_forest"},
      {"country_stats_diplomacy_points", "infopanel_diplomacy_points_hint"},
      {"reports_units_upkeep", "report_upkeep_summary_main_content"},
      {"panel_diplo_coupdetat", "diplomacy_coup_detat_result_title"},
      {"country_stats_alliance_entry", "panel_diplo_alliance_entry"},
  };
  for (const auto& [a, b] : same) {
    EXPECT_EQ(vsk::toUtf8(name(a)), vsk::toUtf8(name(b))) << a << " against " << b;
  }

  // A land type's name for each size: no two alike.
  std::set<std::wstring> typeNames;
  for (const char* kind : {"infantry", "mechanized", "armoured", "airborne"})
    for (int size = 0; size <= 8; ++size) {
      const std::string key = std::string("unit_subtype_") + kind + "_size_" + std::to_string(size);
      ASSERT_TRUE(texts.count(key)) << key;
      EXPECT_TRUE(typeNames.insert(texts.at(key)).second) << key << " repeats " << vsk::toUtf8(texts.at(key));
    }
}


// A hint of one phrase or one sentence ends without a full stop ("Change the
// type of the unit", "War cannot be declared on an ally"); a hint of several
// sentences ends each of them with one ("Hasten the alliance entry of %s.
// Cost: %i DP."). The hints are the texts under a "hint" key and the reasons
// and offers the diplomacy panel's buttons show: the text of every reason of
// refusal (rules/refusal.h) is a greyed control's hint.
TEST(TextKeys, AHintEndsWithAFullStopOnlyWhenItHoldsSeveralSentences) {
  const auto texts = englishTextMap();
  std::set<std::string> refusals;
#define VSK_TEXT_KEYS_REFUSAL(name, key) refusals.insert(key);
  VSK_REFUSALS(VSK_TEXT_KEYS_REFUSAL)
#undef VSK_TEXT_KEYS_REFUSAL
  EXPECT_TRUE(refusals.count("diplomacy_not_enough_dp"));
  const std::wregex sentenceBreak(LR"([.!?]\s+[A-Z%])");
  int hints = 0;
  for (const auto& [key, text] : texts) {
    const bool hint = (key.find("hint") != std::string::npos && !key.starts_with("statusbar_")) ||
                      refusals.count(key) ||
                      key.starts_with("diplomacy_can_") || key.starts_with("diplomacy_attempt_to_") ||
                      key.starts_with("diplomacy_elections_not_") || key.starts_with("diplomacy_elections_only_") ||
                      key == "diplomacy_elections_firm_democracies_only_to_weaker" ||
                      key == "diplomacy_elections_choose_winning_orientation";
    if (!hint || text.empty()) continue;
    ++hints;
    const bool sentences = std::regex_search(text, sentenceBreak);
    EXPECT_EQ(text.back() == L'.', sentences) << key << ": \"" << vsk::toUtf8(text) << "\"";
  }
  EXPECT_GT(hints, 300);
}

// Money reads one way on every screen: every figure of production points,
// in a text of the text base or in a text the sources put together, is
// rounded as `vsk::shownPoints` rounds it (two decimals, "%.2f PP") or comes
// already formatted ("%s PP"); a whole "%i PP" or another rounding is a
// figure that reads otherwise than the info bar's.
TEST(TextKeys, EveryFigureOfProductionPointsHasTwoDecimals) {
  const std::wstring conversion = LR"((%[-+ #0-9.*]*(?:hh|h|ll|l|I64|z)?[a-zA-Z]))";
  // The figure before the unit ("%.2f PP", "%i production points") or after
  // the name ("Current PP: %.2f").
  const std::wregex before(conversion + LR"(\s*(?:PP|production points)\b)", std::regex::icase);
  const std::wregex after(LR"(\b(?:PP|production points):?\s*)" + conversion, std::regex::icase);
  const auto wrongFigures = [&](const std::wstring& text) {
    std::vector<std::wstring> wrong;
    for (const std::wregex* re : {&before, &after})
      for (std::wsregex_iterator it(text.begin(), text.end(), *re), last; it != last; ++it)
        if ((*it)[1] != L"%.2f" && (*it)[1] != L"%s") wrong.push_back((*it)[1]);
    return wrong;
  };
  const struct {
    const wchar_t* text;
    std::size_t wrong;
  } cases[] = {{L"%s (%s): %.2f PP left, %i PP lost", 1}, {L"Current PP: %i", 1},  {L"worth %.0f production points", 1},
               {L"%s holds %s PP", 0},                    {L"%.2f PP left", 0},    {L"%i%% of PP, %i units", 0}};
  for (const auto& c : cases) EXPECT_EQ(wrongFigures(c.text).size(), c.wrong) << vsk::toUtf8(c.text);

  int checked = 0;
  for (const auto& [key, text] : englishTextMap()) {
    if (!std::regex_search(text, std::wregex(LR"(\bPP\b|production points)", std::regex::icase))) continue;
    ++checked;
    for (const std::wstring& figure : wrongFigures(text))
      ADD_FAILURE() << key << ": \"" << vsk::toUtf8(text) << "\" shows money as " << vsk::toUtf8(figure);
  }
  EXPECT_GT(checked, 20);

  // The texts the sources format themselves (reports, log lines a player
  // reads): each string literal of src/.
  const std::regex literal(R"re(L?"((?:[^"\\\n]|\\.)*)")re");
  int literals = 0;
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(VSK_SOURCE_DIR) / "src")) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
    std::string source;
    if (!vsk::readWholeFile(entry.path(), source)) continue;
    for (std::size_t start = 0, end = 0; start < source.size(); start = end + 1) {
      end = std::min(source.find('\n', start), source.size());
      const std::string line = source.substr(start, end - start);
      if (line.find("PP") == std::string::npos) continue;
      for (std::sregex_iterator it(line.begin(), line.end(), literal), last; it != last; ++it) {
        const std::wstring text = vsk::fromUtf8((*it)[1].str());
        if (text.find(L"PP") == std::wstring::npos) continue;
        ++literals;
        for (const std::wstring& figure : wrongFigures(text))
          ADD_FAILURE() << entry.path().filename().string() << ": \"" << vsk::toUtf8(text)
                        << "\" shows money as " << vsk::toUtf8(figure);
      }
    }
  }
  EXPECT_GT(literals, 3) << "the scan finds the sources' texts of money";
  EXPECT_EQ(vsk::shownPoints(219.5), L"219.50");
  EXPECT_EQ(vsk::format(std::string("%.2f PP"), 2), L"2.00 PP") << "a whole amount reads with its decimals";
}

// One quantity, one name, on every screen. A unit's combat value (the value
// its strength gives it now), its effective combat value (the combat value
// times its effectiveness), its strength (a per cent of full strength) and a
// battle's attack and defence (a side's combat value times the modifiers)
// each have one name: the names they were once shown under are gone, and the
// texts that show each quantity call it by its name.
TEST(TextKeys, EachQuantityHasOneName) {
  const auto texts = englishTextMap();
  const std::wregex retired(
      LR"(effective strength|attack strength|defen[cs]e strength|strength value|units' strength|of the attack\b|defence value of)",
      std::regex::icase);
  for (const auto& [key, text] : texts) {
    std::wsmatch m;
    EXPECT_FALSE(std::regex_search(text, m, retired)) << key << ": \"" << vsk::toUtf8(m.str()) << "\"";
  }
  const struct {
    const char* key;
    std::vector<const wchar_t*> names;  // in the order the text shows them
  } shown[] = {
      {"unitpanel_strength", {L"Combat value"}},
      {"unitpanel_strength_hint", {L"Combat value", L"strength", L"effective combat value"}},
      {"units_mgr_list_land_onmap_columns_hint", {L"Effective combat value", L"full combat value"}},
      {"units_mgr_list_air_onmap_columns_hint", {L"Effective combat value", L"full combat value"}},
      {"units_mgr_legend_land", {L"effective combat value", L"full combat value"}},
      {"units_mgr_legend_air", {L"effective combat value", L"full combat value"}},
      {"attack_panel_att_strength", {L"Combat value"}},
      {"attack_panel_def_strength", {L"Combat value"}},
      {"attack_panel_att_effective_strength", {L"Attack"}},
      {"attack_panel_def_effective_strength", {L"Defence"}},
      {"combatresult_land_battle_attacker", {L"combat value"}},
      {"combatresult_land_battle_defender", {L"combat value"}},
      {"combatresult_land_battle_att_strength", {L"combat value", L"= attack"}},
      {"combatresult_land_battle_def_strength", {L"combat value", L"= defence"}},
      {"combatresult_land_battle_strength_lost", {L"Combat value lost"}},
      {"combatresult_land_battle_losses_strength", {L"combat value"}},
      {"report_unit_loses_combat_value", {L"combat value"}},
      {"combat_result_main", {L"Combat value lost"}},
  };
  for (const auto& s : shown) {
    const auto it = texts.find(s.key);
    ASSERT_NE(it, texts.end()) << s.key;
    std::size_t at = 0;
    for (const wchar_t* name : s.names) {
      at = it->second.find(name, at);
      EXPECT_NE(at, std::wstring::npos) << s.key << " names " << vsk::toUtf8(name) << ": \""
                                        << vsk::toUtf8(it->second) << "\"";
      if (at == std::wstring::npos) break;
    }
  }
}
