# One static library per folder of the core, so that each test links only what it exercises.
# Sources are taken per folder; a new file in a folder joins its library. The folders and the
# arrows allowed between them are in docs/design.md and scripts/check-include-graph.sh.

macro(qr_sources var)
  file(GLOB ${var} CONFIGURE_DEPENDS ${ARGN})
endmacro()

if(WIN32)
  add_library(qr_platform STATIC platform/platform_win32.cpp platform/huge_pages_win32.cpp
              platform/block_placement.cpp
              platform/line_end.cpp)
else()
  add_library(qr_platform STATIC platform/platform_posix.cpp platform/files_posix.cpp platform/huge_pages_posix.cpp
              platform/block_placement.cpp
              platform/line_end.cpp)
endif()
target_include_directories(qr_platform PUBLIC ${PROJECT_SOURCE_DIR})
if(NOT WIN32)
  find_package(Threads REQUIRED)
  target_link_libraries(qr_platform PUBLIC Threads::Threads)
endif()

# The records every layer reads and the operations the core calls on a front end.
qr_sources(core_src core/*.cpp)
add_library(qr_core STATIC ${core_src})
target_include_directories(qr_core PUBLIC ${PROJECT_SOURCE_DIR})

qr_sources(engine_src engine/*.cpp)
add_library(qr_engine STATIC ${engine_src})
target_link_libraries(qr_engine PUBLIC qr_platform qr_core)
# The kernels are measured, so they must stay scalar loops the optimiser cannot vectorise,
# turn into library calls, or merge across passes (a barrier in the code ends every pass).
# Identical pass functions are not folded into jumps to one another, and products are not
# fused into multiply-adds. scripts/check-kernel-code.sh inspects the result.
# Every loop starts on a 64-byte line: the same integer copy loop ran 15 % slower starting at
# a multiple of 8 only, so without it any change elsewhere in the file could move a column.
# The clang flags are kept apart, since the tests also compile the kernels with clang.
set(QR_CLANG_KERNEL_FLAGS -O2 -fno-vectorize -fno-slp-vectorize -fno-builtin -ffp-contract=off
    -falign-loops=64)
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  set(QR_KERNEL_FLAGS ${QR_CLANG_KERNEL_FLAGS})
else()
  set(QR_KERNEL_FLAGS -O2 -fno-tree-vectorize -fno-tree-slp-vectorize
      -fno-tree-loop-distribute-patterns -fno-builtin -fno-ipa-icf -ffp-contract=off
      -falign-loops=64)
endif()
set_source_files_properties(engine/kernels.cpp engine/chase.cpp engine/load_kernels.cpp PROPERTIES COMPILE_OPTIONS
                            "${QR_KERNEL_FLAGS}")
# The vector kernels: one file per instruction set, each alone compiled for its set, so that
# the scalar kernels and everything else keep the flags above and the CPU the program starts
# on decides (engine/vector_dispatch.cpp) which set runs. The vector code is the intrinsics'
# alone: no auto-vectorisation (the scalar tails stay scalar), no library-call idioms, no
# folding of identical functions, no fused multiply-adds, loops on 64-byte lines. The 32-bit
# Windows stack is only 4-byte aligned: the kernels are leaf loops that keep their vectors in
# registers, which scripts/check-kernel-code.sh proves, and -mstackrealign covers any spill.
set(QR_CLANG_VECTOR_FLAGS -O2 -fno-vectorize -fno-slp-vectorize -fno-builtin -ffp-contract=off
    -falign-loops=64)
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  set(QR_VECTOR_FLAGS ${QR_CLANG_VECTOR_FLAGS})
else()
  set(QR_VECTOR_FLAGS -O2 -fno-tree-vectorize -fno-tree-slp-vectorize
      -fno-tree-loop-distribute-patterns -fno-builtin -fno-ipa-icf -ffp-contract=off
      -falign-loops=64)
endif()
if(WIN32)
  list(APPEND QR_VECTOR_FLAGS -mstackrealign)
endif()
set_source_files_properties(engine/vector_sse2.cpp PROPERTIES COMPILE_OPTIONS
                            "${QR_VECTOR_FLAGS};-msse2")
set_source_files_properties(engine/vector_avx2.cpp PROPERTIES COMPILE_OPTIONS
                            "${QR_VECTOR_FLAGS};-mavx2")
set_source_files_properties(engine/vector_avx512.cpp PROPERTIES COMPILE_OPTIONS
                            "${QR_VECTOR_FLAGS};-mavx512f")

qr_sources(sysinfo_src sysinfo/*.cpp)
add_library(qr_sysinfo STATIC ${sysinfo_src})
target_link_libraries(qr_sysinfo PUBLIC qr_engine qr_platform)

# The results record, its summaries, the results file's writer and its reader. QuorvReport
# uses the reader alone, so only the reader's objects go into it.
qr_sources(report_src report/*.cpp)
add_library(qr_report STATIC ${report_src})
target_link_libraries(qr_report PUBLIC qr_sysinfo qr_core)

# The whole run; links against the operations of core/frontend.h, which the program's
# front end (or the tests' recording one) provides.
qr_sources(run_src run/*.cpp)
add_library(qr_run STATIC ${run_src})
target_link_libraries(qr_run PUBLIC qr_engine qr_report qr_sysinfo qr_core)

# The portable user interface: the panels' lines and the commands both front ends share.
qr_sources(shell_src shell/*.cpp)
add_library(qr_shell STATIC ${shell_src})
target_link_libraries(qr_shell PUBLIC qr_run qr_report qr_sysinfo qr_core)
