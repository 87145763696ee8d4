# cmake --install: the program, its entry in the application menu and its
# icon in the hicolor theme, under CMAKE_INSTALL_PREFIX (/usr/local unless
# set). The installed program needs nothing from the build tree.
include(GNUInstallDirs)

install(TARGETS deroziri RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The menu entry names the installed program by its full path.
set(DEROZIRI_INSTALLED_PROGRAM ${CMAKE_INSTALL_FULL_BINDIR}/deroziri)
configure_file(${PROJECT_SOURCE_DIR}/resources/deroziri.desktop.in
               ${PROJECT_BINARY_DIR}/deroziri.desktop @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/deroziri.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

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
