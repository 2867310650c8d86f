# `make package`: CPack turns the install rules into a Debian package of the Linux programs
# and a zip of the Win32 ones.
set(CPACK_PACKAGE_NAME quorvrun)
set(CPACK_PACKAGE_VENDOR "QuorvRun developers")
set(CPACK_PACKAGE_CONTACT "${QR_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "single-core memory bandwidth benchmark and its report")
set(CPACK_STRIP_FILES ON)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME QuorvRun-${PROJECT_VERSION}-win32)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QR_PACKAGE_MAINTAINER}")
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  # The run-time libraries (libc, libstdc++, ncurses) are found by dpkg-shlibdeps.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "QuorvRun times nine scalar memory transfer tests (dot product, add and copy on
double, single and 32-bit integer arrays) on one processor core, over sizes
from 4 KB doubling up to 1 GB, and appends every run with its summaries and a
description of the machine to a results file. It runs unattended from its
command line or interactively in a terminal.
QuorvReport reads those results files, from any number of machines, and
lists the runs, exports them as CSV or JSON, or charts them as SVG or as one
self-contained HTML page with the cache levels marked.")
endif()

include(CPack)
