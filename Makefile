# The two everyday commands: `make demo` and `make test`.  Each installs what
# the machine lacks (as root on Debian 12), builds, and runs.

NATIVE_BUILD ?= build/native
WIN_BUILD    ?= build/win
FUZZ_BUILD   ?= build/fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS ?=
JOBS         ?= $(shell nproc)
XVFB         := xvfb-run -a -s "-screen 0 1280x1024x24"

.PHONY: all deps build native win test demo bench fuzz clean

all: build

deps:
	sh scripts/install-deps.sh

native: deps
	cmake -S . -B $(NATIVE_BUILD) -DCMAKE_BUILD_TYPE=Debug
	cmake --build $(NATIVE_BUILD) -j $(JOBS)

win: deps
	cmake -S . -B $(WIN_BUILD) -DCMAKE_BUILD_TYPE=Release \
	      -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64-x86_64.cmake
	cmake --build $(WIN_BUILD) -j $(JOBS)

build: native win

test: build
	ctest --test-dir $(NATIVE_BUILD) --output-on-failure -j $(JOBS)
	$(XVFB) ctest --test-dir $(WIN_BUILD) --output-on-failure

demo: win
	sh demo/run-demo.sh $(WIN_BUILD)

bench: deps
	sh bench/run-bench.sh

# Each fuzz target for FUZZ_SECONDS (all of tests/fuzz/corpus/, or FUZZ_TARGETS).
fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVARIN_FUZZ=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	sh tests/fuzz/run-fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_TARGETS)

clean:
	rm -rf build
