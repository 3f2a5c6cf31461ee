# The two commands of the README: `make run` and `make test`.
# Both install what they need first, then configure, build and run.
PRESET ?= release
BUILD := build/$(PRESET)
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: run test deps configure build bench clean

deps:
	bash scripts/install-deps.sh

configure: deps
	cmake --preset $(PRESET)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/plenara-sim --scene content/scenes/sample.json --frames 120 --trace-every 30

test: build
	ctest --preset $(PRESET)

bench: build
	$(BUILD)/plenara_bench

clean:
	rm -rf build
