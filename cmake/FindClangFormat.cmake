# clang-format, for the test that checks the tree's formatting. Sets ClangFormat_FOUND and
# ClangFormat_EXECUTABLE. `-DCMAKE_DISABLE_FIND_PACKAGE_ClangFormat=ON` hides it.
find_program(ClangFormat_EXECUTABLE clang-format)
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(ClangFormat REQUIRED_VARS ClangFormat_EXECUTABLE)
