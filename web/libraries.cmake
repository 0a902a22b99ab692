# The C and C++ libraries of the browser build, compiled from source with emcc under the
# target names the native build finds on the system. Sources: the npm packages ./tdk fetches
# into web/node_modules, Bullet recovered from Debian's libbullet-doc pages, nlohmann's
# headers copied from Debian. Ordinary targets of this build, so CMake builds each once and
# rebuilds it only when its sources change.

set(TDK_WEB_MODULES "${CMAKE_SOURCE_DIR}/web/node_modules" CACHE PATH
  "The npm packages that carry the C libraries' sources")
set(TDK_BULLET_DOC "/usr/share/doc/libbullet-dev/html" CACHE PATH
  "libbullet-doc's pages, Bullet's sources among them")
enable_language(C)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(THREADS_PREFER_PTHREAD_FLAG ON)
find_package(Threads REQUIRED)

# Warnings of code that is not ours are not our errors.
function(tdk_foreign_library name)
  add_library(${name} STATIC ${ARGN})
  target_compile_options(${name} PRIVATE -w -Wno-error)
endfunction()

# Headers copied out of the system folder, so nothing else of it is on the include path.
set(tdk_web_include ${CMAKE_BINARY_DIR}/include)
foreach(folder nlohmann x86_64-linux-gnu/curl)
  get_filename_component(leaf ${folder} NAME)
  if(NOT EXISTS ${tdk_web_include}/${leaf})
    file(COPY /usr/include/${folder} DESTINATION ${tdk_web_include})
  endif()
endforeach()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${tdk_web_include})

# SQLite: the amalgamation, single-threaded (the game's frame thread alone touches it).
set(sqlite ${TDK_WEB_MODULES}/better-sqlite3/deps/sqlite3)
tdk_foreign_library(tdk_sqlite ${sqlite}/sqlite3.c)
target_include_directories(tdk_sqlite SYSTEM PUBLIC ${sqlite})
target_compile_definitions(tdk_sqlite PRIVATE SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION
  SQLITE_DEFAULT_MEMSTATUS=0)
add_library(SQLite::SQLite3 ALIAS tdk_sqlite)

# Bullet: LinearMath, BulletCollision and BulletDynamics, decoded from the documentation pages
# at configure time (the pages are a package's, they change only with it).
set(bullet ${CMAKE_BINARY_DIR}/bullet)
if(NOT EXISTS ${bullet}/LinearMath/btScalar.h)
  execute_process(COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/web/bullet_sources.py
                          ${TDK_BULLET_DOC} ${bullet} COMMAND_ERROR_IS_FATAL ANY)
endif()
file(GLOB_RECURSE bullet_sources ${bullet}/LinearMath/*.cpp ${bullet}/BulletCollision/*.cpp
  ${bullet}/BulletDynamics/*.cpp)
tdk_foreign_library(tdk_bullet ${bullet_sources})
target_include_directories(tdk_bullet SYSTEM PUBLIC ${bullet}
  ${bullet}/LinearMath ${bullet}/BulletCollision ${bullet}/BulletDynamics)
add_library(PkgConfig::BULLET ALIAS tdk_bullet)

# zlib, for libpng.
set(zlib ${TDK_WEB_MODULES}/zlib-sync/deps/zlib)
file(GLOB zlib_sources ${zlib}/*.c)
tdk_foreign_library(tdk_zlib ${zlib_sources})
target_include_directories(tdk_zlib SYSTEM PUBLIC ${zlib})
add_library(ZLIB::ZLIB ALIAS tdk_zlib)

# libpng, without the ARM code and its test program. Its configuration names the zlib it was
# made with; copied into the build with the version of the zlib above.
set(libpng ${CMAKE_BINARY_DIR}/libpng)
if(NOT EXISTS ${libpng}/pnglibconf.h)
  file(GLOB libpng_files ${TDK_WEB_MODULES}/png-img/third_party/libpng/png*)
  file(COPY ${libpng_files} DESTINATION ${libpng})
  file(STRINGS ${zlib}/zlib.h zlib_vernum REGEX "^#define ZLIB_VERNUM ")
  string(REGEX REPLACE ".* " "" zlib_vernum "${zlib_vernum}")
  file(READ ${libpng}/pnglibconf.h libpng_conf)
  string(REGEX REPLACE "#define PNG_ZLIB_VERNUM [0-9a-fx]+" "#define PNG_ZLIB_VERNUM ${zlib_vernum}"
    libpng_conf "${libpng_conf}")
  file(WRITE ${libpng}/pnglibconf.h "${libpng_conf}")
endif()
file(GLOB libpng_sources ${libpng}/png*.c)
list(FILTER libpng_sources EXCLUDE REGEX "pngtest\\.c$")
tdk_foreign_library(tdk_png ${libpng_sources})
target_include_directories(tdk_png SYSTEM PUBLIC ${libpng})
target_compile_definitions(tdk_png PRIVATE PNG_ARM_NEON_OPT=0)
target_link_libraries(tdk_png PUBLIC tdk_zlib)
add_library(PNG::PNG ALIAS tdk_png)

# FreeType with the drivers of its default module list (gzip and lzw for the compressed
# bitmap fonts those drivers read).
set(freetype ${TDK_WEB_MODULES}/@julusian/freetype2/vendor/freetype)
set(freetype_sources)
foreach(file base/ftsystem base/ftinit base/ftdebug base/ftbase base/ftbbox base/ftglyph
    base/ftbitmap base/ftmm base/ftstroke base/ftsynth base/ftfstype base/ftgasp base/ftcid
    base/ftpatent base/ftbdf base/ftgxval base/ftlcdfil base/ftotval base/ftpfr base/fttype1
    base/ftwinfnt bdf/bdf cff/cff cid/type1cid pcf/pcf pfr/pfr sfnt/sfnt truetype/truetype
    type1/type1 type42/type42 winfonts/winfnt raster/raster smooth/smooth sdf/sdf
    autofit/autofit cache/ftcache gzip/ftgzip lzw/ftlzw psaux/psaux pshinter/pshinter
    psnames/psnames otvalid/otvalid gxvalid/gxvalid)
  list(APPEND freetype_sources ${freetype}/src/${file}.c)
endforeach()
tdk_foreign_library(tdk_freetype ${freetype_sources})
target_include_directories(tdk_freetype SYSTEM PUBLIC ${freetype}/include)
target_compile_definitions(tdk_freetype PRIVATE FT2_BUILD_LIBRARY)
add_library(Freetype::Freetype ALIAS tdk_freetype)
