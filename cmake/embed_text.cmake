# cmake -DINPUT=file -DOUTPUT=file.cpp -DNAME=symbol -DHEADER=include -P embed_text.cmake
# Writes a C++ source that holds the bytes of INPUT as `const char NAME[]`
# (zero-terminated) and `const size_t NAME##Length`, in namespace ruutix.
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR length "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" escaped "${hex}")
# Lines of 32 bytes.
string(REGEX REPLACE "((\\\\x[0-9a-f][0-9a-f]){32})" "\\1\"\n    \"" escaped "${escaped}")
file(WRITE ${OUTPUT} "// Generated from ${INPUT} at build time; do not edit.\n"
  "#include \"${HEADER}\"\n\nnamespace ruutix {\n\n"
  "const char ${NAME}[] =\n    \"${escaped}\";\n"
  "const size_t ${NAME}Length = ${length};\n\n}  // namespace ruutix\n")
