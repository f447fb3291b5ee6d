# What `cmake --install` puts on a system, and the icon the program's windows show. Included by the
# top-level CMakeLists.txt after the ruledchart target is defined.
#
# One application id names the desktop entry, the icon and the AppStream metadata, and is what the
# program tells the window system it is (Wayland compositors match windows to desktop entries by it).

include(GNUInstallDirs)

set(RULEDCHART_APP_ID io.github.ruledchart.RuledChart)
set(RULEDCHART_MAINTAINER "The ruledchart developers <ruledchart@example.org>"
    CACHE STRING "Maintainer of the Debian package: name <address>")

set(_data ${CMAKE_CURRENT_SOURCE_DIR}/data)
set(_icon_svg ${_data}/${RULEDCHART_APP_ID}.svg)

# The 48 px icon is drawn from the scalable one at build time, so the two cannot drift apart.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(RULEDCHART_ICON_PNG ${CMAKE_CURRENT_BINARY_DIR}/icons/48x48/${RULEDCHART_APP_ID}.png)
add_custom_command(
  OUTPUT ${RULEDCHART_ICON_PNG}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/icons/48x48
  COMMAND ${RSVG_CONVERT} --width=48 --height=48 --format=png --output=${RULEDCHART_ICON_PNG} ${_icon_svg}
  DEPENDS ${_icon_svg}
  COMMENT "Drawing the 48 px icon")

# The program carries the same icon in its resources and shows it on its windows, installed or not.
set_source_files_properties(${RULEDCHART_ICON_PNG} PROPERTIES QT_RESOURCE_ALIAS icon.png)
qt_add_resources(ruledchart program_icon PREFIX /program FILES ${RULEDCHART_ICON_PNG})
target_compile_definitions(platform_qt_startup PRIVATE PROGRAM_APPLICATION_ID="${RULEDCHART_APP_ID}")

# Debian wants compressed manual pages and changelogs, packed with no time stamp (gzip -n) so that
# the same sources give the same package.
find_program(GZIP gzip REQUIRED)
set(_changelog ${CMAKE_CURRENT_BINARY_DIR}/debian/changelog)
configure_file(${_data}/debian/changelog.in ${_changelog} @ONLY)
set(_packed)
foreach(_pair "${_data}/ruledchart.1|ruledchart.1.gz" "${_changelog}|changelog.gz")
  string(REPLACE "|" ";" _pair "${_pair}")
  list(GET _pair 0 _from)
  list(GET _pair 1 _to)
  set(_to ${CMAKE_CURRENT_BINARY_DIR}/debian/${_to})
  add_custom_command(
    OUTPUT ${_to}
    COMMAND ${GZIP} -9nc ${_from} > ${_to}
    DEPENDS ${_from}
    VERBATIM)
  list(APPEND _packed ${_to})
endforeach()
# Built with the program, so that whatever builds it can also install it.
add_custom_target(ruledchart_packed_docs DEPENDS ${_packed})
add_dependencies(ruledchart ruledchart_packed_docs)

# Directories the installation creates are world-readable whatever the umask of whoever installs.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(TARGETS ruledchart RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${_data}/${RULEDCHART_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${_data}/${RULEDCHART_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${_icon_svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${RULEDCHART_ICON_PNG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/48x48/apps)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/debian/ruledchart.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${_data}/debian/copyright ${CMAKE_CURRENT_BINARY_DIR}/debian/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
