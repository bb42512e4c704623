# Thin wrapper over CMake. Each command installs and builds only what its own job needs:
#   make run       the game, its artwork and help page (the `game` group of packages), then starts it
#   make test      everything, tests, benchmarks and fuzzers included, then runs CTest
#   make package   the Debian package, with Debian's hardening flags, in build-package/
#   make web       the browser build in build-web/ (the `game` and `web` groups, no tests), then
#                  serves it on http://127.0.0.1:$(PORT)/ (PORT=8080 by default) until Ctrl+C
BUILD ?= build
PACKAGE_BUILD ?= build-package
WEB_BUILD ?= build-web
JOBS ?= $(shell nproc)
PORT ?= 8080
# Progress and results only: no "Entering directory" lines from the makes CMake runs, no
# "Built target" line for each target. Errors still come whole, on stderr.
MAKEFLAGS += --no-print-directory
QUIET_CMAKE = -DCMAKE_TARGET_MESSAGES=OFF
# CI builds with warnings as errors.
WERROR ?= $(if $(CI),ON,OFF)
# The package's file times: the same commit gives the same package, byte for byte.
SOURCE_DATE_EPOCH ?= $(shell git log -1 --format=%ct 2>/dev/null || echo 0)
export SOURCE_DATE_EPOCH

.PHONY: all deps configure build run test package clean web web-deps web-build web-test web-bench

all: build

deps:
	@scripts/install-deps game test package web

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON -DGLUMPO_WERROR=$(WERROR) $(QUIET_CMAKE) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run:
	@scripts/install-deps game
	@# A folder configured before (by make test, say) is used as it is.
	@[ -f $(BUILD)/CMakeCache.txt ] || \
	  cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF $(QUIET_CMAKE) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target glumpo
	@$(BUILD)/glumpo

test: build web-build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	@$(MAKE) --no-print-directory web-test

# The browser build: the native generators first (a host build), then the game in wasm.
web-deps:
	@scripts/install-deps game web

# Emscripten's toolchain given to cmake itself: emcmake would print its command line on stderr.
WEB_CMAKE = cmake -DCMAKE_TOOLCHAIN_FILE=$(shell em-config EMSCRIPTEN_ROOT)/cmake/Modules/Platform/Emscripten.cmake
web-build: configure web-deps
	@cmake --build $(BUILD) -j $(JOBS) --target glumpo-web-tools
	@$(WEB_CMAKE) -S . -B $(WEB_BUILD) -DGLUMPO_HOST_BUILD=$(abspath $(BUILD)) -DBUILD_TESTING=ON \
	  -DGLUMPO_WERROR=$(WERROR) $(QUIET_CMAKE) >/dev/null
	@cmake --build $(WEB_BUILD) -j $(JOBS)

# Only what playing in the browser needs: both builds without tests, unless a folder was
# configured before (by make test, say), which is used as it is.
web: web-deps
	@[ -f $(BUILD)/CMakeCache.txt ] || \
	  cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF $(QUIET_CMAKE) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target glumpo-web-tools
	@[ -f $(WEB_BUILD)/CMakeCache.txt ] || \
	  $(WEB_CMAKE) -S . -B $(WEB_BUILD) -DGLUMPO_HOST_BUILD=$(abspath $(BUILD)) -DBUILD_TESTING=OFF \
	    -DGLUMPO_WERROR=$(WERROR) $(QUIET_CMAKE) >/dev/null
	@cmake --build $(WEB_BUILD) -j $(JOBS)
	@python3 tools/web/serve.py $(WEB_BUILD)/site --port $(PORT)

# The browser build's tests: the wasm replay against the native one, the page in Chromium.
web-test: web-build
	@npm ci --no-audit --no-fund --silent
	@cd $(WEB_BUILD) && ctest --output-on-failure -j $(JOBS)

# The browser build's figures (docs/PERFORMANCE.md), in headless Chromium.
web-bench: web-build
	@npm ci --no-audit --no-fund --silent
	@node bench/web-figures.mjs $(WEB_BUILD)/site --replays $(BUILD)/glumpo-replay $(WEB_BUILD)/glumpo-replay.js

package:
	@scripts/install-deps game package
	@eval "$$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)" && \
	  cmake -S . -B $(PACKAGE_BUILD) -DCMAKE_BUILD_TYPE=None -DBUILD_TESTING=OFF \
	    -DCMAKE_C_FLAGS="$$CPPFLAGS $$CFLAGS" -DCMAKE_CXX_FLAGS="$$CPPFLAGS $$CXXFLAGS" \
	    -DCMAKE_EXE_LINKER_FLAGS="$$LDFLAGS" >/dev/null
	@cmake --build $(PACKAGE_BUILD) -j $(JOBS) --target glumpo glumpo_manpage glumpo_changelog
	@# CPack writes the .deb's members with the umask's modes into its ar headers; folders inside
	@# are set by packaging/FolderModes.cmake.
	@cd $(PACKAGE_BUILD) && umask 022 && cpack -G DEB >/dev/null && ls "$$PWD"/glumpo_*.deb

clean:
	@rm -rf $(BUILD) $(PACKAGE_BUILD) $(WEB_BUILD)
