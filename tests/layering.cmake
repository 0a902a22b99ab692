# Reads every #include of the game's sources and fails on one that goes against the layers:
# engine <- kit, sdk <- state <- game folders <- content <- app; the renderer is reached only
# from app/window. Run as: cmake -DROOT=<source dir> -P layering.cmake
cmake_minimum_required(VERSION 3.25)
set(game_folders race menu economy garage modes services)
# What each layer may include besides itself.
set(allowed_platform/engine "")
set(allowed_platform/kit platform/engine)
set(allowed_platform/sdk platform/engine)
set(allowed_state platform/engine platform/kit platform/sdk)
set(allowed_game platform/engine platform/kit platform/sdk state)
set(allowed_content ${allowed_game} game)
set(allowed_app ${allowed_content} content)
set(allowed_platform/render platform/engine platform/kit platform/sdk)
set(allowed_app/window ${allowed_app} app platform/render)

# The layer of a path relative to ROOT (app/window before app), or "" when it is none of them;
# the game folders share one layer.
function(layer_of path out)
  foreach(folder app/window platform/engine platform/kit platform/sdk platform/render state content app
                 ${game_folders})
    if(path MATCHES "^${folder}/")
      if(folder IN_LIST game_folders)
        set(${out} game PARENT_SCOPE)
      else()
        set(${out} ${folder} PARENT_SCOPE)
      endif()
      return()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE ${ROOT}
  ${ROOT}/platform/*.h ${ROOT}/platform/*.cpp ${ROOT}/state/*.h ${ROOT}/state/*.cpp
  ${ROOT}/content/*.h ${ROOT}/content/*.cpp ${ROOT}/app/*.h ${ROOT}/app/*.cpp)
foreach(folder ${game_folders})
  file(GLOB_RECURSE more RELATIVE ${ROOT} ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp)
  list(APPEND sources ${more})
endforeach()

set(faults 0)
foreach(source ${sources})
  layer_of(${source} from)
  file(STRINGS ${ROOT}/${source} includes REGEX "^#include \"[^\"]+\"")
  foreach(line ${includes})
    string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" header "${line}")
    layer_of(${header} to)
    if(to STREQUAL "" OR to STREQUAL from)
      continue()
    endif()
    if(NOT to IN_LIST allowed_${from})
      message(SEND_ERROR "${source}: #include \"${header}\" reaches ${to} from ${from}")
      math(EXPR faults "${faults} + 1")
    endif()
  endforeach()
endforeach()
list(LENGTH sources checked)
if(faults EQUAL 0)
  message(STATUS "Layering: ${checked} files, every include goes down the layers")
endif()
