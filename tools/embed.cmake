# Writes OUT, a C++ source that holds the bytes of each file in FILES as the
# tree `fenk::folder`, under the path "hooks/NAME". FILES is comma-separated.
string(REPLACE "," ";" FILES "${FILES}")
set(body "")
set(table "")
set(i 0)
foreach(f IN LISTS FILES)
  get_filename_component(name ${f} NAME)
  file(READ ${f} hex HEX)
  string(LENGTH "${hex}" hexlen)
  math(EXPR size "${hexlen} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
  string(APPEND body "constexpr char kFile${i}[] = {${bytes}'\\0'};\n")
  string(APPEND table "    {\"hooks/${name}\", std::string_view(kFile${i}, ${size})},\n")
  math(EXPR i "${i} + 1")
endforeach()
file(WRITE ${OUT} "// Generated from src/hooks by tools/embed.cmake. Do not edit.
#include \"hook.h\"

namespace fenk {
namespace {
${body}
constexpr FolderFile kFiles[] = {
${table}};
}  // namespace

const std::span<const FolderFile> folder(kFiles);
}  // namespace fenk
")
