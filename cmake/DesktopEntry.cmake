# Run by `cmake --install`: writes the menu entry with the program's path as
# installed now. The prefix may be chosen at install time (--prefix), after
# the configure; DESTDIR only stages the files and is no part of the path.
# Set before: DEROZIRI_BINDIR and DEROZIRI_DATADIR (as configured, relative
# to the prefix or absolute), DEROZIRI_DESKTOP_IN (the entry's template).
cmake_path(ABSOLUTE_PATH DEROZIRI_BINDIR BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" NORMALIZE
           OUTPUT_VARIABLE bindir)
cmake_path(ABSOLUTE_PATH DEROZIRI_DATADIR BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" NORMALIZE
           OUTPUT_VARIABLE datadir)
set(program "${bindir}/deroziri")

# One argument of Exec: quoted where it holds a reserved character, '"', '`',
# '$' and '\' escaped inside the quotes, '%' doubled; then the string
# escaping of every value ('\' doubled).
set(exec "${program}")
string(REPLACE "%" "%%" exec "${exec}")
if(exec MATCHES "[ \t\n\"'\\><~|&;$*?#()`]" OR exec STREQUAL "")
  string(REGEX REPLACE "([\"`$\\])" "\\\\\\1" exec "${exec}")
  set(exec "\"${exec}\"")
endif()
string(REPLACE "\\" "\\\\" exec "${exec}")
set(DEROZIRI_INSTALLED_EXEC "${exec}")

set(entry "$ENV{DESTDIR}${datadir}/applications/deroziri.desktop")
message(STATUS "Installing: ${entry}")
configure_file("${DEROZIRI_DESKTOP_IN}" "${entry}" @ONLY)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${entry}")
