# cmake --install: the program, its entry in the application menu, its icon
# in the hicolor theme, its AppStream metainfo, its manual pages and the
# README, under
# CMAKE_INSTALL_PREFIX (/usr/local unless set, at configure or install time).
# The installed program needs nothing from the build tree.
include(GNUInstallDirs)

install(TARGETS deroziri RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The menu entry names the installed program by its full path, known only
# when installing: `cmake --install --prefix` may choose another prefix.
install(CODE "set(DEROZIRI_BINDIR [[${CMAKE_INSTALL_BINDIR}]])
set(DEROZIRI_DATADIR [[${CMAKE_INSTALL_DATADIR}]])
set(DEROZIRI_DESKTOP_IN [[${PROJECT_SOURCE_DIR}/resources/deroziri.desktop.in]])")
install(SCRIPT cmake/DesktopEntry.cmake)

set(icon_dir ${PROJECT_BINARY_DIR}/icons)
set(icon_files ${icon_dir}/36x36/apps/deroziri.png ${icon_dir}/72x72/apps/deroziri.png
               ${icon_dir}/scalable/apps/deroziri.svg)
add_custom_command(
  OUTPUT ${icon_files}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${icon_dir}/36x36/apps ${icon_dir}/72x72/apps
          ${icon_dir}/scalable/apps
  COMMAND icon_files ${icon_dir} deroziri
  DEPENDS icon_files
  COMMENT "Class icon for the icon theme")
add_custom_target(icon_theme ALL DEPENDS ${icon_files})
install(DIRECTORY ${icon_dir}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)

# AppStream: the software centres' entry, named by its component id (reverse
# DNS of the home), pointing at the menu entry.
set(DEROZIRI_APPSTREAM_ID org.example.deroziri)
configure_file(${PROJECT_SOURCE_DIR}/resources/deroziri.metainfo.xml.in
               ${PROJECT_BINARY_DIR}/${DEROZIRI_APPSTREAM_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/${DEROZIRI_APPSTREAM_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The README, which the manual pages name for the details.
set(DEROZIRI_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/deroziri)
set(DEROZIRI_README ${CMAKE_INSTALL_PREFIX}/${DEROZIRI_DOCDIR}/README.md)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${DEROZIRI_DOCDIR})
# With the pictures it shows, at the same relative place, so that its links
# hold where it is installed.
file(READ ${PROJECT_SOURCE_DIR}/README.md deroziri_readme)
string(REGEX MATCHALL "docs/[A-Za-z0-9_.-]+\\.png" deroziri_pictures "${deroziri_readme}")
list(REMOVE_DUPLICATES deroziri_pictures)
list(TRANSFORM deroziri_pictures PREPEND ${PROJECT_SOURCE_DIR}/)
install(FILES ${deroziri_pictures} DESTINATION ${DEROZIRI_DOCDIR}/docs)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/README.md)

# The manual page in English as the default and in German for German locales,
# where man-db looks for translations (share/man/de/man1).
configure_file(${PROJECT_SOURCE_DIR}/resources/man/deroziri.1.in
               ${PROJECT_BINARY_DIR}/man/man1/deroziri.1 @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/resources/man/deroziri.de.1.in
               ${PROJECT_BINARY_DIR}/man/de/man1/deroziri.1 @ONLY)
install(DIRECTORY ${PROJECT_BINARY_DIR}/man/ DESTINATION ${CMAKE_INSTALL_MANDIR})
