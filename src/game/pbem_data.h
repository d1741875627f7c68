#pragma once
// The PBEM game data the chat box reads and extends.
//
// Stand-in with the least body: the PBEM game data and its files belong to
// the work on the PBEM game data, which replaces this header; only what the
// chat box uses is declared here. Texts and names are UTF-8 in their 8-bit
// fields.
#include <cstdint>
#include <string>
#include <vector>

struct sPBEMMessage {
  std::int32_t senderId = 0;
  std::uint8_t notified = 0;
  std::string text;  // at most kMaxTextBytes bytes
  static constexpr std::size_t kMaxTextBytes = 255;
};

struct sPBEMDataPlayer {
  std::int32_t id = 0;
  std::string name;
};

struct sPBEMGameData {
  std::vector<sPBEMDataPlayer> players;
  std::vector<sPBEMMessage> messages;
  std::int32_t myPlayerId = 0;

  // The name of the player with that ID, empty when there is none.
  std::string playerNameById(int id) const {
    for (const sPBEMDataPlayer& p : players)
      if (p.id == id) return p.name;
    return {};
  }
  // Whether the other player left messages not yet shown.
  bool needChatboxShow() const {
    for (const sPBEMMessage& m : messages)
      if (m.senderId != myPlayerId && m.notified == 0) return true;
    return false;
  }
};
