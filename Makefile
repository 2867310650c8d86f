# Two commands for a newcomer: `make run` measures this machine, `make test` runs every test.
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: run test deps native asan win32 clean

run: native
	./build/native/QuorvRun Auto $(ARGS)

test: deps native asan win32
	ctest --test-dir build/native --output-on-failure --timeout 300
	ctest --test-dir build/asan --output-on-failure --timeout 300
	scripts/with-wine.sh ctest --test-dir build/win32 --output-on-failure --timeout 300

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
