# The rules version pins the golden trace: when golden.jsonl changes, the game plays otherwise,
# so recordings made before no longer fit and kRulesVersion must be raised with the new pin.
#   cmake -DSOURCE=<source tree> -P tests/replay/rules-version.cmake
file(READ ${SOURCE}/platform/common/Recording.h header)
string(REGEX MATCH "kRulesVersion = ([0-9]+)" found "${header}")
set(rules ${CMAKE_MATCH_1})
file(SHA256 ${SOURCE}/tests/replay/golden.jsonl digest)
file(STRINGS ${SOURCE}/tests/replay/rules-version.txt pin REGEX "^[0-9]+ [0-9a-f]+$")
if(NOT pin STREQUAL "${rules} ${digest}")
  message(FATAL_ERROR "rules-version.txt pins '${pin}', the tree has rules version ${rules} and "
    "golden.jsonl ${digest}. After a change of the rules, raise kRulesVersion in "
    "platform/common/Recording.h and write '<version> <sha256 of golden.jsonl>' into "
    "tests/replay/rules-version.txt.")
endif()
message(STATUS "rules version ${rules} pins golden.jsonl ${digest}")
