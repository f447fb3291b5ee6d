# The Debian package (`make package`, or cpack in the build tree): what cmake/Install.cmake installs,
# under /usr, with its dependencies computed from the executable by dpkg-shlibdeps.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ruledchart)
set(CPACK_PACKAGE_VENDOR "The ruledchart developers")
set(CPACK_PACKAGE_CONTACT "${RULEDCHART_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "scroll through a tall ruled chart")
set(CPACK_PACKAGE_DESCRIPTION
    "Ruled Chart opens one window with a tab page. On that page are a data grid\n"
    "strip and a scroll box showing a tall chart: dotted rows every 10 pixels with\n"
    "their height written every 50 pixels, and dotted vertical guide lines. The\n"
    "mouse wheel scrolls the chart one 8-pixel line per notch.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The build carries debugging information; the package does not.
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${RULEDCHART_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt finds these at run time, so dpkg-shlibdeps cannot see them: the Wayland platform plugin for
# Wayland sessions (without it Qt falls back to X11 through Xwayland), and the font the chart's
# labels are drawn in.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, fonts-dejavu-core")

include(CPack)
