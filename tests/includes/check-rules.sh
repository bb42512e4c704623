#!/usr/bin/env bash
# The include check against a small tree: each deliberate bad include must be reported with its
# rule, and the allowed includes of the same tree must pass.
set -uo pipefail
check="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The headers the cases name, in the folders the rules are about.
skeleton=(platform/Platform.h platform/sdl/SdlPlatform.h platform/headless/HeadlessPlatform.h
  platform/web/WebPlatform.h platform/common/Scaling.h platform/codecs/PictureSize.h
  tools/driver/Bot.h tools/soundgen/Synth.h model/Records.h presentation/Window.h play/Muncher.h
  frontend/Game.h tests/support/Fixture.h)

tree() {  # tree DIR FILE LINE: the skeleton plus FILE holding the one include LINE
  local dir=$1
  for h in "${skeleton[@]}"; do mkdir -p "$dir/$(dirname "$h")"; : >"$dir/$h"; done
  mkdir -p "$dir/$(dirname "$2")"
  printf '%s\n' "$3" >"$dir/$2"
}

failures=0
n=0
# file | include line | the rule's words in the report ("" when the include is allowed)
while IFS='|' read -r file line rule; do
  [ -z "$file" ] && continue
  dir="$work/case$((++n))"
  tree "$dir" "$file" "$line"
  output=$(cmake -DROOT="$dir" -P "$check" 2>&1)
  status=$?
  if [ -z "$rule" ]; then
    if [ $status -ne 0 ]; then
      echo "FAIL: $file: $line was refused:"; echo "$output"; failures=$((failures + 1))
    fi
  elif [ $status -eq 0 ] || ! grep -qF "$file: $line  ($rule)" <<<"$output"; then
    echo "FAIL: $file: $line was not reported as '$rule':"; echo "$output"; failures=$((failures + 1))
  fi
done <<'CASES'
presentation/Files.cpp|#include "tools/driver/Bot.h"|the game never includes tools, tests, benchmarks or app
presentation/Sound.cpp|#include "Synth.h"|the game never includes tools, tests, benchmarks or app
play/Ghosts.cpp|#include "platform/headless/HeadlessPlatform.h"|the game sees the platform only through platform/Platform.h
frontend/Window.cpp|#include "platform/common/Scaling.h"|the game sees the platform only through platform/Platform.h
platform/headless/HeadlessPlatform.cpp|#include "platform/sdl/SdlPlatform.h"|no backend or shared part includes a backend's files
platform/headless/HeadlessPlatform.cpp|#include "../web/WebPlatform.h"|no backend or shared part includes a backend's files
platform/common/Scaling.cpp|#include "platform/sdl/SdlPlatform.h"|no backend or shared part includes a backend's files
assets/Clips.cpp|#include "platform/headless/HeadlessPlatform.h"|only app, bench, tools and tests choose a backend
platform/common/Scaling.cpp|#include "presentation/Window.h"|the platform includes nothing above it
platform/sdl/SdlWindow.cpp|#include <png.h>|codec libraries only in platform/codecs and tools
tests/unit/Pixels.cpp|#include <jpeglib.h>|codec libraries only in platform/codecs and tools
tests/unit/Input.cpp|#include <SDL.h>|SDL and fontconfig only in platform/sdl
presentation/Text.cpp|#include <fontconfig/fontconfig.h>|SDL and fontconfig only in platform/sdl
tests/artwork/Cells.cpp|#include <cairo.h>|cairo only in tools
platform/sdl/SdlPlatform.cpp|#include <emscripten.h>|Emscripten only in platform/web
model/Layout.cpp|#include "play/Muncher.h"|upward include
presentation/Sprites.cpp|#include "frontend/Game.h"|upward include
presentation/Level.cpp|#include "Nowhere.h"|names no file of the tree
app/main.cpp|#include "platform/sdl/SdlPlatform.h"|
tests/unit/Scenario.cpp|#include "platform/headless/HeadlessPlatform.h"|
tests/unit/Scenario.cpp|#include "../support/Fixture.h"|
bench/BareWindow.cpp|#include <SDL.h>|
tools/artgen/Cells.cpp|#include <cairo.h>|
platform/codecs/PictureDecoder.cpp|#include <png.h>|
platform/web/WebPlatform.cpp|#include <emscripten.h>|
platform/sdl/SdlWindow.cpp|#include "platform/common/Scaling.h"|
presentation/Sound.cpp|#include "assets/EmbeddedClips.h"|
play/Ghosts.cpp|#include "presentation/Window.h"|
CASES

[ $failures -eq 0 ] && echo "include check: every rule caught its bad include" || exit 1
