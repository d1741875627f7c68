// vsk-map: the map file "map.ksx" as readable text and back.
//
//   vsk-map print <map.ksx>                 the map as text on standard output
//   vsk-map write <source.txt> <map.ksx>    a map file from its text
//
// The text layout is described in world/map_text.h. Exit code 0 on success,
// 1 on bad input or a file that cannot be read or written, 2 on bad usage.
#include <cstdio>
#include <iostream>
#include <string>

#include "core/paths.h"
#include "core/services.h"
#include "core/text.h"
#include "world/map.h"
#include "world/map_text.h"

namespace {

int usage() {
  std::cerr << "usage: vsk-map print <map.ksx>\n"
               "       vsk-map write <source.txt> <map.ksx>\n";
  return 2;
}

int print(const char* file) {
  std::string bytes;
  if (!vsk::readWholeFile(file, bytes)) {
    std::cerr << "vsk-map: cannot read " << file << "\n";
    return 1;
  }
  cMap map;
  std::wstring error;
  if (!map.parseMapFile(bytes, error, false)) {
    std::cerr << "vsk-map: " << file << ": " << vsk::toUtf8(error) << "\n";
    return 1;
  }
  std::cout << vsk::mapToText(map);
  return std::cout.good() ? 0 : 1;
}

int write(const char* source, const char* file) {
  std::string text;
  if (!vsk::readWholeFile(source, text)) {
    std::cerr << "vsk-map: cannot read " << source << "\n";
    return 1;
  }
  cMap map;
  std::string error;
  if (!vsk::mapFromText(text, map, error)) {
    std::cerr << "vsk-map: " << source << ": " << error << "\n";
    return 1;
  }
  if (!vsk::writeWholeFile(file, map.serializeMapFile())) {
    std::cerr << "vsk-map: cannot write " << file << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  vsk::startToolServices();
  if (argc == 3 && std::string(argv[1]) == "print") return print(argv[2]);
  if (argc == 4 && std::string(argv[1]) == "write") return write(argv[2], argv[3]);
  return usage();
}
