# The GoogleTest sources of Debian's googletest package, which the tests build with the
# project's own compiler (also the Win32 cross-compiler). Sets GoogleTestSources_FOUND and
# GoogleTestSources_DIR. `-DCMAKE_DISABLE_FIND_PACKAGE_GoogleTestSources=ON` hides them.
find_path(GoogleTestSources_DIR NAMES googletest/CMakeLists.txt
          PATHS /usr/src/googletest NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(GoogleTestSources REQUIRED_VARS GoogleTestSources_DIR)
