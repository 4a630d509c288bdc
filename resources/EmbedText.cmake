# Turns a text file into a C++ source holding it as one NUL-terminated char
# array (cmake -DIN=<text> -DOUT=<source> -DNAME=<namespace::name> -P EmbedText.cmake).
file(READ "${IN}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n    " bytes "${bytes}")
string(REPLACE "::" ";" parts "${NAME}")
list(GET parts 0 space)
list(GET parts 1 name)
file(WRITE "${OUT}.tmp"
    "// Generated from ${IN} at build time.\n"
    "namespace ${space}\n{\nextern const char ${name}[];\nconst char ${name}[] = {\n    ${bytes}0x00\n};\n}\n")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")
