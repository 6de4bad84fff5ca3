# Turns a file into a C++ source holding its bytes, so that a library carries
# its resource inside itself.
#   cmake -DINPUT=file -DOUTPUT=source.cpp -DSYMBOL=name -P EmbedFile.cmake
# defines `const unsigned char name[]` (zero-terminated) and
# `const std::size_t nameSize` (without the terminator).
file(READ "${INPUT}" content HEX)
string(LENGTH "${content}" hexLength)
math(EXPR size "${hexLength} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${content}")
file(WRITE "${OUTPUT}.new"
    "// Generated from ${INPUT}; edit that file instead.\n"
    "#include <cstddef>\n"
    "extern const unsigned char ${SYMBOL}[] = {${bytes}0x00};\n"
    "extern const std::size_t ${SYMBOL}Size = ${size};\n")
configure_file("${OUTPUT}.new" "${OUTPUT}" COPYONLY)
file(REMOVE "${OUTPUT}.new")
