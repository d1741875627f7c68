#pragma once
// What the country side of the world takes from the core and the framework:
// texts by key and the shared placeholder flag.
#include <memory>
#include <string>
#include <string_view>

namespace vsk::gfx {
class Texture;
}

// The text of a key in the text base (the key itself when it is missing).
std::wstring countryText(std::string_view key);
// The text of a country's name key; false when the text base lacks the key.
bool lookupCountryName(std::string_view key, std::wstring& out);

// The placeholder flag "data\gfx\Flags\unknown.png", loaded once by the
// framework; null until then.
void setPlaceholderFlag(std::shared_ptr<vsk::gfx::Texture> texture);
vsk::gfx::Texture* placeholderFlag();
