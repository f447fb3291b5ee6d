# Turns a text file into a C++ source that registers it as a form description under a class name.
# Usage: cmake -DINPUT=file -DOUTPUT=file.cpp -DCLASS_NAME=TForm1 -P EmbedText.cmake
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR byte_count "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE "${OUTPUT}"
"// Generated from ${INPUT}; do not edit.
#include <string_view>
#include \"FormResources.h\"

namespace {
const unsigned char kText[] = {${bytes} 0};
const bool kRegistered = (RegisterFormResource(\"${CLASS_NAME}\", std::string_view(reinterpret_cast<const char*>(kText), ${byte_count})), true);
}  // namespace
")
