# Thin wrapper over CMake: `make run` builds and starts the game, `make test` builds and tests,
# `make web` builds the browser build and serves it on http://127.0.0.1:8080/.
BUILD ?= build
WEB_BUILD ?= build-web
JOBS ?= $(shell nproc)
# CI builds with warnings as errors.
WERROR ?= $(if $(CI),ON,OFF)

.PHONY: all deps configure build run test package clean web web-deps web-build web-test web-bench

all: build

deps:
	@scripts/install-deps game test package

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGLUMPO_WERROR=$(WERROR) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@$(BUILD)/glumpo

test: build web-build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	@$(MAKE) --no-print-directory web-test

# The browser build: the native generators first (a host build), then the game in wasm.
web-deps:
	@scripts/install-deps game web

web-build: configure web-deps
	@cmake --build $(BUILD) -j $(JOBS) --target glumpo-artgen glumpo-soundgen glumpo-replay
	@emcmake cmake -S . -B $(WEB_BUILD) -DGLUMPO_HOST_BUILD=$(abspath $(BUILD)) -DGLUMPO_WERROR=$(WERROR) >/dev/null
	@cmake --build $(WEB_BUILD) -j $(JOBS)

web: web-build
	@python3 tools/web/serve.py $(WEB_BUILD)/site --port 8080

# The browser build's tests: the wasm replay against the native one, the page in Chromium.
web-test: web-build
	@npm ci --no-audit --no-fund --silent
	@cd $(WEB_BUILD) && ctest --output-on-failure -j $(JOBS)

# The browser build's figures (docs/PERFORMANCE.md), in headless Chromium.
web-bench: web-build
	@npm ci --no-audit --no-fund --silent
	@node bench/web-figures.mjs $(WEB_BUILD)/site --replays $(BUILD)/glumpo-replay $(WEB_BUILD)/glumpo-replay.js

package: build
	@cmake --build $(BUILD) --target package

clean:
	@rm -rf $(BUILD) $(WEB_BUILD)
