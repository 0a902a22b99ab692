# The interface pass, its font atlas, and the sound output with its synthesised sounds.
find_package(OpenGL REQUIRED COMPONENTS OpenGL)
find_package(Freetype REQUIRED)
find_package(SDL2 REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)

add_library(tdk_render_ui STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ui_pass.cpp
  ${CMAKE_CURRENT_LIST_DIR}/font_atlas.cpp
  ${CMAKE_CURRENT_LIST_DIR}/audio_output.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sound_synth.cpp)
target_include_directories(tdk_render_ui PUBLIC ${CMAKE_SOURCE_DIR})
# SDL and GL are public: whoever draws or plays with these makes the context and device.
target_link_libraries(tdk_render_ui PUBLIC tdk_kit tdk_engine SDL2::SDL2 OpenGL::GL
  PkgConfig::SDL2_MIXER PRIVATE Freetype::Freetype)
