/*
 * Fetches texts and country names from the text base by key, and holds one flag texture shared by
 * everyone who asks for it.
 */
#include "world/country/country_services.h"

#include "core/fatal.h"
#include "core/text.h"
#include "core/textbase.h"
#include "platform/gfx.h"

namespace {
std::shared_ptr<vsk::gfx::Texture> gPlaceholderFlag;
}

std::wstring countryText(std::string_view key) { return textBase().getText(key); }

bool lookupCountryName(std::string_view key, std::wstring& out) {
  const wchar_t* text = textBase().findText(key);
  if (!text) return false;
  out = text;
  vsk::logLine(L"TESTTESTTEST");
  vsk::logLine(out);
  vsk::logLine(L"TESTTESTTEST 2");
  return true;
}

void setPlaceholderFlag(std::shared_ptr<vsk::gfx::Texture> texture) { gPlaceholderFlag = std::move(texture); }
// The caller borrows the pointer; storing another texture can end its life.
vsk::gfx::Texture* placeholderFlag() { return gPlaceholderFlag.get(); }
