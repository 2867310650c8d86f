# Two commands for a newcomer: `make run` measures this machine, `make test` runs every test.
JOBS ?= $(shell nproc)
ARGS ?=
# `make bench` runs on this one core; pick an idle one (BENCH_CPU=3) on a busy machine.
BENCH_CPU ?= $(shell expr $(shell nproc) - 1)
BENCH_ARGS ?=

.PHONY: run test bench deps native asan win32 clean

run: native
	./build/native/QuorvRun Auto $(ARGS)

test: deps native asan win32
	ctest --test-dir build/native --output-on-failure --timeout 300
	ctest --test-dir build/asan --output-on-failure --timeout 300
	scripts/with-wine.sh ctest --test-dir build/win32 --output-on-failure --timeout 300

# Kernel speeds through the program's buffers beside independently placed ones, and their
# ratios; a measurement, not a test.
bench: deps native
	taskset -c $(BENCH_CPU) ./build/native/kernel_bench $(BENCH_ARGS)

deps:
	bash scripts/install-deps.sh

native:
	cmake -S . -B build/native -DCMAKE_BUILD_TYPE=Release >/dev/null
	cmake --build build/native -j $(JOBS)

asan:
	cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DQR_SANITIZE=ON >/dev/null
	cmake --build build/asan -j $(JOBS)

win32:
	cmake -S . -B build/win32 -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake >/dev/null
	cmake --build build/win32 -j $(JOBS)

clean:
	rm -rf build
