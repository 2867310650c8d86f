# Two commands for a newcomer: `make run` measures this machine, `make test` runs every test.
# `make run` and `make report` install only what the two Linux programs need; `make test`
# installs the rest (scripts/install-deps.sh holds both lists).
# `make install PREFIX=DIR` installs the Linux programs; `make package` builds the Debian
# package and the Windows zip into build/packages/.
JOBS ?= $(shell nproc)
ARGS ?=
# `make run` measures on this one core; by default the last one this shell may use.
RUN_CPU ?=
# ON for the targets that need the test and bench packages: the configure then stops when
# one is missing instead of leaving the tests out.
REQUIRE_TESTS ?= OFF
PREFIX ?= /usr/local
# `make bench` runs on this one core; pick an idle one (BENCH_CPU=3) on a busy machine.
BENCH_CPU ?= $(shell expr $(shell nproc) - 1)
BENCH_ARGS ?=

FUZZ_SECONDS ?= 600
# reader_rows_fuzz runs the reader and its check alone, many times faster; FUZZ_JOBS > 1
# runs that many processes (libFuzzer's -fork).
FUZZ_TARGET ?= reader_fuzz
FUZZ_JOBS ?= 1

.PHONY: run report test bench deps deps-run deps-bench native asan win32 fuzz fuzz-long wine-prefix programs \
  install package clean

# The four trees' own steps: the tree targets below add `-j JOBS` to their build, unless a
# make that runs several of them shares its jobs with them (make's jobserver).
TREE_JOBS ?= -j $(JOBS)
NATIVE_CONFIGURE = -DCMAKE_BUILD_TYPE=Release -DQR_REQUIRE_TESTS=$(REQUIRE_TESTS)

run: deps-run programs
	@RUN_CPU='$(RUN_CPU)' scripts/run-pinned.sh build/native/QuorvRun Auto --latency $(ARGS)

# The results of `make run` as one page with charts.
report: deps-run programs
	@test -f ZiraVEDO.txt || { echo "no ZiraVEDO.txt here: run 'make run' first" >&2; exit 1; }
	@./build/native/QuorvReport --html -o report.html ZiraVEDO.txt
	@echo "$(CURDIR)/report.html"

# Only the two programs of the native tree, for `make run` and `make report`.
programs:
	@scripts/build-tree.sh build/native "Building QuorvRun and QuorvReport in build/native" \
	  $(NATIVE_CONFIGURE) -- $(TREE_JOBS) --target QuorvRun QuorvReport

test bench package: REQUIRE_TESTS = ON
# The four trees share no step, so they build side by side, with the Wine prefix made
# meanwhile; then one CTest runs the tests of all four, JOBS at a time.
test: deps
	+@$(MAKE) --no-print-directory -j $(JOBS) REQUIRE_TESTS=ON TREE_JOBS= \
	  native asan win32 fuzz wine-prefix
	@scripts/run-tests.sh $(JOBS)

# Kernel speeds through the program's buffers beside independently placed ones, and their
# ratios; the vector kernels beside the scalar ones, the compiler's loops and likwid-bench;
# then reading a 100 MB results file, each QuorvReport output of one beside a Python line
# split, and the peak memory of each output on a file of a million sections.
# Measurements, not tests.
bench: deps-bench native
	taskset -c $(BENCH_CPU) ./build/native/kernel_bench $(BENCH_ARGS)
	taskset -c $(BENCH_CPU) ./build/native/vector_bench $(BENCH_ARGS)
	taskset -c $(BENCH_CPU) ./build/native/latency_bench $(BENCH_ARGS)
	taskset -c $(BENCH_CPU) ./build/native/report_read_bench
	CPU=$(BENCH_CPU) bash bench/report_outputs.sh tests/quorvreport/fixtures/default-run.txt \
	  build/native build/native/QuorvReport
	./build/native/thread_bench
	taskset -c $(BENCH_CPU) bash bench/peak_memory.sh build/native/QuorvReport build/native

deps:
	bash scripts/install-deps.sh all

deps-run:
	@bash scripts/install-deps.sh run

deps-bench:
	bash scripts/install-deps.sh bench

native:
	+@scripts/build-tree.sh build/native "Building build/native (gcc, release)" \
	  $(NATIVE_CONFIGURE) -- $(TREE_JOBS)

asan:
	+@scripts/build-tree.sh build/asan "Building build/asan (gcc, sanitizers)" \
	  -DCMAKE_BUILD_TYPE=Debug -DQR_SANITIZE=ON -DQR_REQUIRE_TESTS=ON -- $(TREE_JOBS)

win32:
	+@scripts/build-tree.sh build/win32 "Building build/win32 (mingw-w64 i686)" \
	  -DCMAKE_BUILD_TYPE=Release -DQR_REQUIRE_TESTS=ON \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -- $(TREE_JOBS)

# The private Wine prefix and its desktop, made once (scripts/with-wine.sh).
wine-prefix:
	@mkdir -p build
	@echo "Preparing the Wine prefix in build/wineprefix"
	@scripts/with-wine.sh true >build/wine-prefix.log 2>&1 || { cat build/wine-prefix.log >&2; exit 1; }

install: native
	cmake --install build/native --prefix $(PREFIX)

package: deps native win32
	cpack --config build/native/CPackConfig.cmake -B build/packages
	cpack --config build/win32/CPackConfig.cmake -B build/packages
	rm -rf build/packages/_CPack_Packages
	@ls -1 build/packages/*.deb build/packages/*.zip

# The results reader's fuzz target (clang, libFuzzer, ASan, UBSan); `make test` replays its corpus.
fuzz:
	+@scripts/build-tree.sh build/fuzz "Building build/fuzz (clang, libFuzzer)" \
	  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ -DQR_FUZZ=ON -- $(TREE_JOBS) \
	  --target reader_fuzz reader_rows_fuzz

# A longer fuzz run: new inputs go to build/fuzz/corpus, crashes to build/fuzz/artifacts/.
fuzz-long: fuzz
	mkdir -p build/fuzz/corpus build/fuzz/artifacts
	build/fuzz/$(FUZZ_TARGET) -max_total_time=$(FUZZ_SECONDS) -max_len=16384 -rss_limit_mb=2048 \
	  $(if $(filter-out 1,$(FUZZ_JOBS)),-fork=$(FUZZ_JOBS)) -artifact_prefix=build/fuzz/artifacts/ -print_final_stats=1 \
	  build/fuzz/corpus tests/fuzz/corpus

clean:
	rm -rf build
