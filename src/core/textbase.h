#pragma once
// The texts the player sees, looked up by a narrow key ("end_of_turn"). A key
// without a text shows as itself: the lookup never fails.
//
// The string base "lang_<LANGID>.db" (in the working folder) is binary,
// little-endian: 1 byte (ignored), u64 N, then N records of
//   u8 K, K key bytes, u16 T, T UTF-16LE code units.
// A key is taken up to its first NUL byte, a text up to its first NUL unit.
// A file shorter than its count and lengths claim is refused whole.
//
// Both threads look texts up. Hits share a lock; a miss adds its key under
// the exclusive lock. A returned pointer stays valid for the life of the text
// base, also when a later load replaces that key's text.
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

class cTextBase {
 public:
  cTextBase() = default;

  // Merges the string base named by `pattern` ("LANGID" replaced by the
  // language code) into the texts; with overwrite on, its texts replace those
  // already known. False when the file is missing, unreadable or malformed;
  // the texts are then unchanged. The error line naming the file and why
  // ("ERROR: cannot open the string base lang_ENG.db (is it missing?)") is
  // logged, or given in `failure` for the caller to report instead.
  bool load(std::string_view pattern, bool overwrite, std::wstring* failure = nullptr);
  // The same from bytes in memory (`name` only for the messages).
  bool loadBytes(std::string_view bytes, bool overwrite, std::wstring_view name, std::wstring* failure = nullptr);

  // The key's text; a missing key is added showing as itself. Never null.
  const wchar_t* getText(std::string_view key);
  // The key's stored text (also one equal to its key, as getText adds it),
  // or null when there is none; adds nothing.
  const wchar_t* findText(std::string_view key) const;
  // Removes the key and its text, as if it had never been loaded or asked
  // for; pointers handed out stay valid. Tests give back what they loaded.
  void forget(std::string_view key);

  std::string getLanguage() const;
  // Non-ASCII characters become '?'.
  void setLanguage(std::wstring_view code);

  size_t size() const;

 private:
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
  };
  using Map = std::unordered_map<std::string, std::unique_ptr<std::wstring>, Hash, std::equal_to<>>;

  mutable std::shared_mutex mutex_;
  Map texts_;
  std::vector<std::unique_ptr<std::wstring>> replaced_;  // keeps earlier pointers valid
  std::string language_ = "ENG";
};

// The process-wide text base made by vsk::startCoreServices (core/services.h);
// the first use starts the core services when the program has not done so.
cTextBase& textBase();

namespace vsk {

// One record of a string base.
struct StringBaseRecord {
  std::string key;
  std::wstring text;
};

// Encodes records as a string base file. False when a key is longer than 255
// bytes or a text longer than 65535 UTF-16 units.
bool encodeStringBase(const std::vector<StringBaseRecord>& records, std::string& out);
// Decodes a whole string base; false with a reason when the bytes are shorter
// than the count and lengths claim.
bool decodeStringBase(std::string_view bytes, std::vector<StringBaseRecord>& out, std::string& error);

// The process's text of `key` where its text base holds one (not the key
// standing as itself after a miss); null otherwise. For a text that only
// some keys have: a size's name, a count's singular.
const wchar_t* knownText(std::string_view key);

// The key of a text that counts something: for a count of 1 the key with
// "_one" ("In %i turn"), where the process's text base holds that text, and
// `key` itself otherwise ("In %i turns"). Without a string base (the tools)
// every count reads the key's own text.
std::string keyForCount(std::string_view key, long long count);

}  // namespace vsk
