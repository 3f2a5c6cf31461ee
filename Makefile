# The two commands of the README: `make run` and `make test`.
# Both install what they need first, then configure, build and run.
PRESET ?= release
BUILD := build/$(PRESET)
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: run test deps configure build bench docs clean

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

clean:
	rm -rf build
