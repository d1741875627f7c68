// The readers of the files of a PBEM save folder and of "repo.dat" on
// damaged input: pbem_players.csv, pbem_chat.cbf, repo.dat.
#include <gtest/gtest.h>

#include "core/text.h"
#include "fuzz/harness.h"
#include "game/pbem_data.h"

namespace {

// Lowest byte first, so 2 becomes 02 00 00 00; the unsigned cast gives a negative value its two's
// complement bytes.
std::string pbemFuzzLe32(std::int32_t v) {
  std::string s;
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF));
  return s;
}

}  // namespace

TEST(FuzzPbem, PlayersFile) {
  fuzz::ScratchFolder dir;
  fuzz::Options o;
  o.seed = 801;
  fuzz::run("pbem_players", "# players\r\nAnna;1\r\nŻółw;2;x\r\n", o, [&](const std::string& b) {
    dir.write("pbem_players.csv", b);
    sPBEMGameData d;
    const bool ok = d.loadPlayers(dir.path());
    // The decoded names are thrown away: this only puts damaged bytes through the decoder. The
    // checks run after a refused load too.
    for (const sPBEMDataPlayer& p : d.players) (void)vsk::fromUtf8(p.name);
    EXPECT_LE(d.players.size(), 2u);
    return ok;
  });
}

TEST(FuzzPbem, ChatFile) {
  std::string valid = pbemFuzzLe32(0) + pbemFuzzLe32(2) + pbemFuzzLe32(0);
  for (const char* text : {"Your move.", "Żółw"}) {
    std::string r = pbemFuzzLe32(1) + '\0' + text;
    r.resize(sPBEMMessage::kRecordBytes, '\0');
    valid += r;
  }
  fuzz::ScratchFolder dir;
  fuzz::Options o;
  o.seed = 802;
  o.kind = fuzz::Kind::Binary;
  // The second header number, then the leading number of the first record and the single byte
  // after it, then the leading number of the second record.
  o.fields = {{4, 4}, {12, 4}, {16, 1}, {12 + sPBEMMessage::kRecordBytes, 4}};
  fuzz::run("pbem_chat", valid, o, [&](const std::string& b) {
    dir.write("pbem_chat.cbf", b);
    sPBEMGameData d;
    const bool ok = d.loadChat(dir.path());
    for (const sPBEMMessage& m : d.messages) EXPECT_LE(m.text.size(), sPBEMMessage::kMaxTextBytes);
    (void)d.needChatboxShow();
    return ok;
  });
}

TEST(FuzzPbem, RepoDat) {
  std::string valid;
  // Each record is the name in UTF-16, padded to 500 bytes, and a 4-byte number, hence the field
  // at 500.
  for (const wchar_t* name : {L"Game", L"Długa gra"}) {
    std::string r = vsk::toUtf16le(name);
    r.resize(500, '\0');
    valid += r + pbemFuzzLe32(2);
  }
  fuzz::ScratchFolder dir;
  fuzz::Options o;
  o.seed = 803;
  o.kind = fuzz::Kind::Binary;
  o.refusalLogs = false;
  o.fields = {{500, 4}, {kRepoRecordBytes, 2}};
  fuzz::run("repo_dat", valid, o, [&](const std::string& b) {
    dir.write("repo.dat", b);
    const int id = pbemPlayerIdForGame(L"Game", 1, dir.path());
    // The write runs only after a lookup that gave an id. Whatever it does to repo.dat, the next
    // case writes the file afresh.
    return id != -1 && writeRepoRecord(3, L"Długa gra", dir.path());
  });
}
