# What `cmake --install` and the packages ship: the programs listed in QR_PROGRAMS (each a
# target of that name and, on Linux, a manual page man/<name>.1) and the documents.

if(WIN32)
  # The Windows download: the programs and the README side by side in one folder.
  install(TARGETS ${QR_PROGRAMS} RUNTIME DESTINATION .)
  install(FILES README.md DESTINATION .)
  return()
endif()

include(GNUInstallDirs)
# Debian keeps a package's documents under its package name, which is lower case.
set(QR_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/quorvrun)

install(TARGETS ${QR_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Manual pages and the changelog are installed compressed with gzip -9n, as Debian asks
# (no name or time stamp inside, so that every build gives the same bytes).
function(qr_gzip source output)
  string(REGEX REPLACE "\\.gz$" "" plain ${output})
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${plain}
    COMMAND gzip -9nf ${plain}
    DEPENDS ${source} VERBATIM)
endfunction()

set(qr_man_pages)
foreach(program ${QR_PROGRAMS})
  set(page ${CMAKE_BINARY_DIR}/man/${program}.1.gz)
  qr_gzip(${PROJECT_SOURCE_DIR}/man/${program}.1 ${page})
  list(APPEND qr_man_pages ${page})
endforeach()
set(qr_changelog ${CMAKE_BINARY_DIR}/doc/changelog.gz)
qr_gzip(${PROJECT_SOURCE_DIR}/packaging/changelog ${qr_changelog})
add_custom_target(qr_compressed_docs ALL DEPENDS ${qr_man_pages} ${qr_changelog})

install(FILES ${qr_man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES README.md packaging/copyright ${qr_changelog} DESTINATION ${QR_DOC_DIR})
# The design notes beside the README, as its links name them (docs/...).
install(DIRECTORY docs/ DESTINATION ${QR_DOC_DIR}/docs)
