// vsk-langdb <source.txt> <lang_XXX.db>: builds a string base from its text
// source (see langdb.h). Exits with 1 and lists every error when the source
// is refused; the output is then left as it was.
#include <cstdio>
#include <filesystem>
#include <string>

#include "core/paths.h"
#include "core/services.h"
#include "core/textbase.h"
#include "langdb.h"

int main(int argc, char** argv) {
  vsk::startToolServices();
  if (argc != 3) {
    std::fprintf(stderr, "usage: vsk-langdb <source.txt> <lang_XXX.db>\n");
    return 2;
  }
  std::string source;
  if (!vsk::readWholeFile(argv[1], source)) {
    std::fprintf(stderr, "vsk-langdb: cannot read %s\n", argv[1]);
    return 1;
  }
  const auto result = vsk::langdb::parseSource(source, std::filesystem::path(argv[1]).filename().string());
  for (const auto& e : result.errors) std::fprintf(stderr, "%s\n", e.c_str());
  if (!result.errors.empty()) return 1;
  std::string bytes;
  if (!vsk::encodeStringBase(result.records, bytes) || !vsk::writeWholeFile(argv[2], bytes)) {
    std::fprintf(stderr, "vsk-langdb: cannot write %s\n", argv[2]);
    return 1;
  }
  std::printf("vsk-langdb: %zu texts -> %s\n", result.records.size(), argv[2]);
  return 0;
}
