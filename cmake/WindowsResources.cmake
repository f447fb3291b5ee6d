# The Windows program's resources: its manifest, its icon and its version. Included by the top-level
# CMakeLists.txt in a Windows build, after platform/win32 has defined the ruledchart target.
#
#   ruledchart_resources   an object library of the manifest and the icon (data/windows/ruledchart.rc.in),
#                          linked into ruledchart.exe and into the back-end tests
#   RULEDCHART_ICO         the icon file, which the installer shows too (cmake/WindowsPackage.cmake)
#
# The product's name is the desktop entry's, its copyright and publisher are LICENSE's, and its version
# is the project's: the Windows build says what the Linux one says.

enable_language(RC)

set(_data ${PROJECT_SOURCE_DIR}/data)
set(_out ${CMAKE_CURRENT_BINARY_DIR}/windows)
file(MAKE_DIRECTORY ${_out})

set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${_data}/io.github.ruledchart.RuledChart.desktop ${PROJECT_SOURCE_DIR}/LICENSE)
file(STRINGS ${_data}/io.github.ruledchart.RuledChart.desktop _name REGEX "^Name=" LIMIT_COUNT 1)
string(REGEX REPLACE "^Name=" "" RULEDCHART_PRODUCT_NAME "${_name}")
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE RULEDCHART_COPYRIGHT REGEX "^Copyright " LIMIT_COUNT 1)
string(REGEX REPLACE "^Copyright \\(c\\) [0-9, -]+ " "" RULEDCHART_PUBLISHER "${RULEDCHART_COPYRIGHT}")
if(NOT RULEDCHART_PRODUCT_NAME OR RULEDCHART_PUBLISHER STREQUAL RULEDCHART_COPYRIGHT)
  message(FATAL_ERROR "No product name in the desktop entry or no copyright holder in LICENSE")
endif()

# The icon is drawn from the scalable one at build time in every size Windows asks for: 16 to 48 for the
# small and large icons from 100 % to 300 % scaling, 64 to 256 for Explorer's larger views; the 256 px
# image is stored as PNG, as Windows expects at that size.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_program(ICOTOOL icotool REQUIRED)
set(_svg ${_data}/io.github.ruledchart.RuledChart.svg)
set(RULEDCHART_ICO ${_out}/ruledchart.ico)
set(_draw)
set(_pngs)
foreach(_size 16 24 32 48 64 128 256)
  set(_png ${_out}/icon-${_size}.png)
  list(APPEND _draw COMMAND ${RSVG_CONVERT} --width=${_size} --height=${_size} --format=png --output=${_png} ${_svg})
  if(_size EQUAL 256)
    list(APPEND _pngs --raw=${_png})
  else()
    list(APPEND _pngs ${_png})
  endif()
endforeach()
add_custom_command(
  OUTPUT ${RULEDCHART_ICO}
  ${_draw}
  COMMAND ${ICOTOOL} --create --output=${RULEDCHART_ICO} ${_pngs}
  DEPENDS ${_svg}
  COMMENT "Drawing the Windows icon"
  VERBATIM)

set(RULEDCHART_MANIFEST ${_data}/windows/ruledchart.manifest)
configure_file(${_data}/windows/ruledchart.rc.in ${_out}/ruledchart.rc @ONLY)
configure_file(${_data}/windows/version.rc.in ${_out}/version.rc @ONLY)
# windres reads the files a script names without telling the build about them.
set_source_files_properties(${_out}/ruledchart.rc PROPERTIES OBJECT_DEPENDS "${RULEDCHART_ICO};${RULEDCHART_MANIFEST}")

add_library(ruledchart_resources OBJECT ${_out}/ruledchart.rc ${RULEDCHART_ICO})
target_include_directories(ruledchart_resources PRIVATE ${PROJECT_SOURCE_DIR}/platform/win32)
target_link_libraries(ruledchart PRIVATE ruledchart_resources)
target_sources(ruledchart PRIVATE ${_out}/version.rc)
