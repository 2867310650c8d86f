# The header-only libraries QuorvReport uses (CLI11, nlohmann-json), copied from their
# Debian packages into an include folder of the build's own that holds just them, so that
# the Win32 cross-build can use them without seeing the host's /usr/include.
set(QR_THIRD_PARTY_INCLUDE ${CMAKE_BINARY_DIR}/third_party/include)
foreach(header_dir CLI nlohmann)
  set(source /usr/include/${header_dir})
  if(NOT EXISTS ${source})
    message(FATAL_ERROR "${source} is missing: run scripts/install-deps.sh")
  endif()
  file(COPY ${source} DESTINATION ${QR_THIRD_PARTY_INCLUDE})
endforeach()
add_library(qr_third_party INTERFACE)
# As system headers: the strict warnings are for our code, not theirs.
target_include_directories(qr_third_party SYSTEM INTERFACE ${QR_THIRD_PARTY_INCLUDE})
