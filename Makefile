# The two commands of the README: `make run` and `make test`.
# Both install what they need first, then configure, build and run.
PRESET ?= release
BUILD := build/$(PRESET)
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: run test deps configure build bench docs clean web serve fuzz monkey

deps:
	bash scripts/install-deps.sh

configure: deps
	cmake --preset $(PRESET)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Opens the game in a window; where there is no display it says so and names
# the headless runner, which renders frames to PNG files with --shot.
run: build
	$(BUILD)/plenara

test: build
	ctest --preset $(PRESET)

bench: build
	$(BUILD)/plenara_bench

# The architecture picture, drawn from the real includes.
docs: deps
	bash scripts/architecture-graph.sh

# The browser build into build-web/, and a server for it on this machine only.
web: deps
	JOBS=$(JOBS) bash scripts/build-web.sh

HOST ?= 127.0.0.1
PORT ?= 8080
serve: web
	node scripts/serve-web.mjs --dir build-web --host $(HOST) --port $(PORT)

# Every fuzzer of tests/fuzz for FUZZ_SECONDS, side by side; fails on any
# crash, leak, sanitizer report, time-out or running out of memory. Then the
# fast solver's graph against the game's on SOLVER_LEVELS made-up levels
# (the date seeds them unless SOLVER_SEED says otherwise) and on the whole
# graph of every shipped level.
FUZZ_SECONDS ?= 30
SOLVER_LEVELS ?= 2000
SOLVER_SEED ?= $(shell date -u +%Y%m%d)
fuzz: deps
	cmake --preset fuzz
	cmake --build build/fuzz -j $(JOBS)
	bash tests/fuzz/run.sh build/fuzz $(FUZZ_SECONDS)
	cmake --preset release
	cmake --build build/release -j $(JOBS) --target plenara_tests
	PLENARA_SOLVER_LEVELS=$(SOLVER_LEVELS) PLENARA_SOLVER_SEED=$(SOLVER_SEED) PLENARA_SOLVER_SHIPPED_STATES=100000 \
	  build/release/plenara_tests --gtest_filter='Shards/FastSolverMadeUp.*:Build/FastSolverShipped.*'

# Random input over every scene with the invariants checked after each frame;
# the seed is the date unless MONKEY_SEED says otherwise.
MONKEY_FRAMES ?= 200000
MONKEY_SEED ?= $(shell date -u +%Y%m%d)
monkey: build
	$(BUILD)/plenara-monkey --frames $(MONKEY_FRAMES) --seed $(MONKEY_SEED) --out $(BUILD)/monkey

clean:
	rm -rf build build-web
