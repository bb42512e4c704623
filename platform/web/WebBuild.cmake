# Settings of the browser build (emcmake cmake -DGLUMPO_HOST_BUILD=<native build>). The game ends
# by an exception, so exceptions are on. Only main catches one (the program ends there; with
# arguments, Emscripten names it __main_argc_argv), and a watch's runs (common::Watch::RunGame,
# which a jump back ends, by its mangled name): every
# other function then calls straight on, instead of through a JavaScript trampoline that would
# make each call that might throw many times dearer, and ASYNCIFY instruments far fewer functions.
# The artwork and the clips come from the native generators of the host build, never from wasm.
set(GLUMPO_CATCHING "-sEXCEPTION_CATCHING_ALLOWED=[main,__main_argc_argv,_ZN6glumpo6common5Watch7RunGameEv]")
add_compile_options(-fexceptions ${GLUMPO_CATCHING})
add_link_options(-fexceptions ${GLUMPO_CATCHING})
set(GLUMPO_ASSET_DIR ${CMAKE_BINARY_DIR}/site)

set(GLUMPO_HOST_BUILD "" CACHE PATH "A native build folder with glumpo-artgen, glumpo-soundgen and glumpo-replay")
foreach(tool glumpo-artgen glumpo-soundgen glumpo-replay)
  if(NOT EXISTS ${GLUMPO_HOST_BUILD}/${tool})
    message(FATAL_ERROR "The browser build needs the native ${tool}: build it and pass its folder "
                        "as -DGLUMPO_HOST_BUILD (make web does both)")
  endif()
endforeach()
add_executable(glumpo-artgen IMPORTED GLOBAL)
set_target_properties(glumpo-artgen PROPERTIES IMPORTED_LOCATION ${GLUMPO_HOST_BUILD}/glumpo-artgen)
add_executable(glumpo-soundgen IMPORTED GLOBAL)
set_target_properties(glumpo-soundgen PROPERTIES IMPORTED_LOCATION ${GLUMPO_HOST_BUILD}/glumpo-soundgen)
add_executable(glumpo-replay-native IMPORTED GLOBAL)
set_target_properties(glumpo-replay-native PROPERTIES IMPORTED_LOCATION ${GLUMPO_HOST_BUILD}/glumpo-replay)

# Debian's python, which has fontTools for cutting the fonts down.
find_program(GLUMPO_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
find_program(GLUMPO_PYTHON python3 REQUIRED)
find_program(GLUMPO_NODE node REQUIRED)

# The native build's optimisation (RelWithDebInfo is -O2), without the debug information that
# would only make the page's download larger.
set(CMAKE_C_FLAGS_RELWITHDEBINFO "-O2 -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O2 -DNDEBUG")

# A file of a Debian package that the browser build reads, found where Debian puts it (the hint);
# a missing one stops the configure with one line naming the package. `what` is FILE for the
# file's path, PATH for the folder that holds `name`.
function(glumpo_debian_file var what name hint package)
  if(what STREQUAL "FILE")
    find_file(${var} ${name} HINTS ${hint} NO_CMAKE_FIND_ROOT_PATH)
  else()
    find_path(${var} ${name} HINTS ${hint} NO_CMAKE_FIND_ROOT_PATH)
  endif()
  if(NOT ${var})
    message(FATAL_ERROR "The browser build needs ${name}, from the Debian package ${package} "
                        "(scripts/install-deps installs it)")
  endif()
endfunction()

# emcc's JavaScript tools need Debian's node modules (acorn) on their path.
glumpo_debian_file(GLUMPO_NODE_MODULES PATH acorn/package.json /usr/share/nodejs node-acorn)
set(CMAKE_C_COMPILER_LAUNCHER env NODE_PATH=${GLUMPO_NODE_MODULES})
set(CMAKE_CXX_COMPILER_LAUNCHER env NODE_PATH=${GLUMPO_NODE_MODULES})
set(CMAKE_C_LINKER_LAUNCHER env NODE_PATH=${GLUMPO_NODE_MODULES})
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=${GLUMPO_NODE_MODULES})
