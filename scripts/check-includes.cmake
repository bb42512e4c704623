# Fails when a file includes a header its layer may not use.
file(GLOB_RECURSE sources RELATIVE ${ROOT}
  ${ROOT}/app/*.cpp ${ROOT}/app/*.h ${ROOT}/frontend/*.cpp ${ROOT}/frontend/*.h
  ${ROOT}/play/*.cpp ${ROOT}/play/*.h ${ROOT}/presentation/*.cpp ${ROOT}/presentation/*.h
  ${ROOT}/model/*.cpp ${ROOT}/model/*.h ${ROOT}/platform/*.cpp ${ROOT}/platform/*.h
  ${ROOT}/tests/*.cpp ${ROOT}/tests/*.h ${ROOT}/bench/*.cpp)
set(failures "")
# The start-up benchmark's baseline is a bare SDL window and so includes SDL itself.
list(REMOVE_ITEM sources bench/BareWindow.cpp)
foreach(f IN LISTS sources)
  file(STRINGS ${ROOT}/${f} lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS lines)
    if(NOT f MATCHES "^platform/sdl/" AND line MATCHES "[<\"/](SDL|fontconfig/|jpeglib|gif_lib|png\\.h|jerror)")
      list(APPEND failures "${f}: ${line}")
    endif()
    if(line MATCHES "[<\"/](cairo|jpeglib|gif_lib)" AND NOT f MATCHES "^platform/sdl/")
      list(APPEND failures "${f}: ${line}")
    endif()
  endforeach()
  # Upward includes between the layers.
  foreach(pair "model:presentation/" "model:play/" "model:frontend/" "presentation:play/"
                "presentation:frontend/" "play:frontend/" "platform:model/" "platform:presentation/"
                "platform:play/" "platform:frontend/")
    string(REPLACE ":" ";" parts ${pair})
    list(GET parts 0 layer)
    list(GET parts 1 forbidden)
    if(f MATCHES "^${layer}/")
      foreach(line IN LISTS lines)
        if(line MATCHES "\"${forbidden}")
          list(APPEND failures "${f}: ${line}")
        endif()
      endforeach()
    endif()
  endforeach()
endforeach()
if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "Forbidden includes:\n  ${text}")
endif()
