# The Windows installer, made with wixl (Debian's msitools): build-windows/ruledchart-<version>-x64.msi,
# part of every Windows build (`make windows-package` builds it alone). Included by the top-level
# CMakeLists.txt after cmake/WindowsResources.cmake.
#
# The installer's description is data/windows/ruledchart.wxs.in, configured here with the product's
# name and publisher and the paths of the program and its icon; the version is given to wixl when it
# runs, so that the same description makes an installer of any version:
#
#   wixl --arch x64 --define Version=VERSION --output FILE.msi build-windows/windows/ruledchart.wxs

find_program(WIXL wixl REQUIRED)

set(_out ${CMAKE_CURRENT_BINARY_DIR}/windows)
set(RULEDCHART_WXS ${_out}/ruledchart.wxs)
set(RULEDCHART_MSI ${CMAKE_CURRENT_BINARY_DIR}/ruledchart-${PROJECT_VERSION}-x64.msi)

# wixl takes the files a description names relative to the description's folder, never absolute.
file(RELATIVE_PATH RULEDCHART_EXE ${_out} ${CMAKE_CURRENT_BINARY_DIR}/ruledchart.exe)
file(RELATIVE_PATH RULEDCHART_ICO_IN_WXS ${_out} ${RULEDCHART_ICO})
file(STRINGS ${PROJECT_SOURCE_DIR}/data/io.github.ruledchart.RuledChart.desktop _comment REGEX "^Comment="
     LIMIT_COUNT 1)
string(REGEX REPLACE "^Comment=" "" RULEDCHART_COMMENT "${_comment}")
configure_file(${PROJECT_SOURCE_DIR}/data/windows/ruledchart.wxs.in ${RULEDCHART_WXS} @ONLY)

add_custom_command(
  OUTPUT ${RULEDCHART_MSI}
  COMMAND ${WIXL} --arch x64 --define Version=${PROJECT_VERSION} --output ${RULEDCHART_MSI} ${RULEDCHART_WXS}
  DEPENDS ruledchart ${RULEDCHART_ICO} ${RULEDCHART_WXS}
  COMMENT "Making the Windows installer ruledchart-${PROJECT_VERSION}-x64.msi"
  VERBATIM)
add_custom_target(windows_package ALL DEPENDS ${RULEDCHART_MSI})
