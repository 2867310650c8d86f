# What `cmake --install` and the packages ship: the programs listed in QR_PROGRAMS (each a
# target of that name and, on Linux, a manual page man/<name>.1) and the documents.

if(WIN32)
  # The Windows download: the programs, a README for Windows users (README.md is the source
  # tree's) with what it links to (docs/), and the copyright file side by side in one folder.
  install(TARGETS ${QR_PROGRAMS} RUNTIME DESTINATION .)
  install(FILES packaging/README-Windows.txt DESTINATION . RENAME README.txt)
  install(FILES packaging/copyright DESTINATION .)
  install(DIRECTORY docs/ DESTINATION docs)
  return()
endif()

include(GNUInstallDirs)
# Debian keeps a package's documents under its package name, which is lower case.
set(QR_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/quorvrun)

install(TARGETS ${QR_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Lower-case names beside the programs and their manual pages (quorvrun, quorvreport), as
# links, so that the way Linux commands are usually typed works too.
set(QR_LINK_DIR ${CMAKE_BINARY_DIR}/lower-case)
file(MAKE_DIRECTORY ${QR_LINK_DIR}/bin ${QR_LINK_DIR}/man)
set(qr_program_links)
set(qr_page_links)
foreach(program ${QR_PROGRAMS})
  string(TOLOWER ${program} lower)
  file(CREATE_LINK ${program} ${QR_LINK_DIR}/bin/${lower} SYMBOLIC)
  file(CREATE_LINK ${program}.1.gz ${QR_LINK_DIR}/man/${lower}.1.gz SYMBOLIC)
  list(APPEND qr_program_links ${QR_LINK_DIR}/bin/${lower})
  list(APPEND qr_page_links ${QR_LINK_DIR}/man/${lower}.1.gz)
endforeach()
install(FILES ${qr_program_links} DESTINATION ${CMAKE_INSTALL_BINDIR})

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

install(FILES ${qr_man_pages} ${qr_page_links} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES README.md packaging/copyright ${qr_changelog} DESTINATION ${QR_DOC_DIR})
# The design notes beside the README, as its links name them (docs/...).
install(DIRECTORY docs/ DESTINATION ${QR_DOC_DIR}/docs)
