# Writes the bytes of the file IN into OUT, a C++ source defining
#   const unsigned char <NAME>[] and const std::size_t <NAME>Size
# in namespace vsk::sdl (declared in window_icon.h for the window's icon).
# Run as a script: cmake -DIN=... -DOUT=... -DNAME=... -P EmbedFile.cmake
file(READ "${IN}" hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){16})" "\\1\n  " bytes "${bytes}")
file(WRITE "${OUT}.tmp" "// Made by EmbedFile.cmake from ${IN}; do not edit.\n"
  "#include <cstddef>\n\nnamespace vsk::sdl {\n"
  "extern const unsigned char ${NAME}[];\nextern const std::size_t ${NAME}Size;\n"
  "const unsigned char ${NAME}[] = {\n  ${bytes}\n};\nconst std::size_t ${NAME}Size = ${size};\n}  // namespace vsk::sdl\n")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")
