#include "world/country/country_services.h"

#include "core/text.h"
#include "platform/gfx.h"

namespace {
std::shared_ptr<vsk::gfx::Texture> gPlaceholderFlag;
}

std::wstring countryText(std::string_view key) { return vsk::widenAscii(key); }

bool lookupCountryName(std::string_view, std::wstring&) { return false; }

void setPlaceholderFlag(std::shared_ptr<vsk::gfx::Texture> texture) { gPlaceholderFlag = std::move(texture); }
vsk::gfx::Texture* placeholderFlag() { return gPlaceholderFlag.get(); }
