cmake_minimum_required(VERSION 3.20)
# Plays the headless game from a clean data folder and checks what it leaves there:
# the stored progress and the events file. Run with cmake -P and
#   -DRUNNER=<tessary_headless> -DDATA=<folder> -DLEVELS=<n> -DSKIP_EVERY=<n>
file(REMOVE_RECURSE "${DATA}")
execute_process(
  COMMAND "${RUNNER}" --data "${DATA}" --levels ${LEVELS} --skip-every ${SKIP_EVERY} --seed 5 --quiet
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the runner failed (${rc}):\n${out}\n${err}")
endif()
message(STATUS "${out}")
math(EXPR skips "${LEVELS} / ${SKIP_EVERY}")
if(NOT out MATCHES "played ${LEVELS} levels \\(${skips} skipped\\)")
  message(FATAL_ERROR "unexpected summary: ${out}")
endif()

# Progress: the level after the last one played, and every finished level counted.
file(READ "${DATA}/prefs.json" prefs)
string(JSON level GET "${prefs}" ints key_current_level)
string(JSON finished GET "${prefs}" ints total_show_game_over_count)
string(JSON joined GET "${prefs}" strings join_date)
math(EXPR next "${LEVELS} + 1")
if(NOT level EQUAL next OR NOT finished EQUAL LEVELS)
  message(FATAL_ERROR "stored level ${level} and ${finished} finished levels after ${LEVELS} levels")
endif()
if(NOT joined MATCHES "^[0-9][0-9][0-9][0-9][01][0-9][0-3][0-9]$")
  message(FATAL_ERROR "join_date '${joined}' is not yyyyMMdd")
endif()

# Events: every line one JSON object with an event name; the levels' progression and
# the rewarded video's events are there.
file(STRINGS "${DATA}/events.jsonl" lines)
list(LENGTH lines count)
if(count EQUAL 0)
  message(FATAL_ERROR "the events file is empty")
endif()
set(names "")
foreach(line IN LISTS lines)
  string(JSON name ERROR_VARIABLE bad GET "${line}" event)
  if(bad)
    message(FATAL_ERROR "not a JSON event line: ${line} (${bad})")
  endif()
  list(APPEND names "${name}")
endforeach()
foreach(expected progression ShowRewardedAd ShowAds CompleteRewardedAd CloseRewardedAd)
  if(NOT expected IN_LIST names)
    message(FATAL_ERROR "no ${expected} event among: ${names}")
  endif()
endforeach()
file(REMOVE_RECURSE "${DATA}")
