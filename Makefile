# Sparkhollow: the two set-up commands are `make run` and `make test`.
PRESET ?= debug
JOBS ?= $(shell nproc)
CMAKE_BUILD = cmake --build --preset
FORMAT_SOURCES = git ls-files --cached --others --exclude-standard -- '*.h' '*.cpp'

.PHONY: all deps configure build run test format-check format bench bench-peers sanitize install package fuzz clean

all: build

deps:
	@./scripts/install-deps

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@$(CMAKE_BUILD) $(PRESET) -j $(JOBS)

# Starts the game in a window (ARGS are passed on, for example ARGS="--lang Russian").
run: build
	@./build/$(PRESET)/src/app/sparkhollow $(ARGS)

test: build format-check
	@ctest --preset $(PRESET) -j $(JOBS)

format-check: deps
	@$(FORMAT_SOURCES) | xargs -r clang-format --dry-run --Werror

format: deps
	@$(FORMAT_SOURCES) | xargs -r clang-format -i

sanitize:
	@$(MAKE) --no-print-directory test PRESET=asan

# Builds the fuzz preset (clang) and runs every fuzz target for FUZZ_SECONDS (30) on its corpus.
fuzz: deps
	@./scripts/run-fuzzers

bench: deps
	@cmake --preset release >/dev/null
	@$(CMAKE_BUILD) release -j $(JOBS)
	@for b in build/release/bench/*_bench; do echo "== $$b"; \
	  if [ -n "$$DISPLAY" ]; then $$b --benchmark_counters_tabular=true; \
	  else xvfb-run -a -s "-screen 0 1280x1024x24" $$b --benchmark_counters_tabular=true; fi; done
	@echo "== generation per set (the level tool, every level of every set)"; out=$$(mktemp -d); \
	  build/release/tools/sparkhollow-levels/sparkhollow-levels generate --set all --out "$$out"; \
	  status=$$?; rm -rf "$$out"; exit $$status

# Our level generation beside the Net puzzle of sgt-puzzles (installed on first use), board size
# by board size, in ms per puzzle and the ratio (see scripts/bench-peers for the method).
bench-peers: deps
	@cmake --preset release >/dev/null
	@$(CMAKE_BUILD) release -j $(JOBS) --target sparkhollow-levels
	@./scripts/bench-peers

# The installed game: `make install PREFIX=DIR` (default /usr/local; DESTDIR=DIR stages it), and
# `make package` for the Debian package in build/package/. Both build the release without tests.
PREFIX ?= /usr/local
install: deps
	@cmake --preset package -DCMAKE_INSTALL_PREFIX=$(PREFIX) >/dev/null
	@$(CMAKE_BUILD) package -j $(JOBS)
	@DESTDIR="$(DESTDIR)" cmake --install build/package

package: deps
	@cmake --preset package -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
	@$(CMAKE_BUILD) package -j $(JOBS)
	@cpack --preset package

clean:
	@rm -rf build
