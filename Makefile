# Thin wrapper over CMake: `make run` builds and starts the game, `make test` builds and tests.
BUILD ?= build
JOBS ?= $(shell nproc)
# CI builds with warnings as errors.
WERROR ?= $(if $(CI),ON,OFF)

.PHONY: all deps configure build run test package clean

all: build

deps:
	@scripts/install-deps game test package

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGLUMPO_WERROR=$(WERROR) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@$(BUILD)/glumpo

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

package: build
	@cmake --build $(BUILD) --target package

clean:
	@rm -rf $(BUILD)
