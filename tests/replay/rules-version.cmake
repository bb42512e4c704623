# The rules version pins the golden run twice: its states (golden.jsonl) and the questions the
# game asks in it, kinds and arguments in order (what glumpo-replay --asked writes). When either
# changes, the game plays otherwise or asks otherwise, so recordings made before no longer fit:
# kRulesVersion must be raised with the new pins, and those recordings are refused at their
# header instead of stopping part way.
#   cmake -DSOURCE=<source tree> -DREPLAY=<glumpo-replay> -DWORK=<folder> -P tests/replay/rules-version.cmake
file(READ ${SOURCE}/platform/common/Recording.h header)
string(REGEX MATCH "kRulesVersion = ([0-9]+)" found "${header}")
set(rules ${CMAKE_MATCH_1})
file(SHA256 ${SOURCE}/tests/replay/golden.jsonl states)
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${REPLAY} ${SOURCE}/tests/replay/game.txt --until 60000 --out ${WORK}
                        --asked ${WORK}/asked.txt
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "glumpo-replay --asked failed: ${rc}")
endif()
file(SHA256 ${WORK}/asked.txt questions)
file(STRINGS ${SOURCE}/tests/replay/rules-version.txt pin REGEX "^[0-9]+ [0-9a-f]+ [0-9a-f]+$")
if(NOT pin STREQUAL "${rules} ${states} ${questions}")
  message(FATAL_ERROR "rules-version.txt pins '${pin}'; the tree has rules version ${rules}, "
    "golden.jsonl ${states} and the golden run's questions ${questions} (${WORK}/asked.txt; "
    "diff it with what the build before wrote: glumpo-replay tests/replay/game.txt --until 60000 "
    "--asked FILE). After a change of the rules or of what the game asks, raise kRulesVersion in "
    "platform/common/Recording.h, write '<version> <sha256 of golden.jsonl> <sha256 of the "
    "questions>' into tests/replay/rules-version.txt, and add a recording of the new version to "
    "tests/replay/released/.")
endif()
message(STATUS "rules version ${rules} pins golden.jsonl ${states} and its questions ${questions}")
