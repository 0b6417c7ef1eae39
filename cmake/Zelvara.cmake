# Helpers shared by every target: warnings, sanitizers, precompiled Qt headers,
# folder globs.

# -DZELVARA_SANITIZE=ON builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer, stopping at the first report (scripts/test uses
# it in build-asan/). -O1 keeps the instrumented build and the suite quick
# while leaving stack traces readable; -g1 keeps the line tables a report
# needs (file:line in every frame) and drops the rest of the debug
# information, which took about a third of each compile.
option(ZELVARA_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(ZELVARA_SANITIZE)
  set(zelvara_sanitize_flags -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_options(${zelvara_sanitize_flags} -O1 -g1)
  add_link_options(${zelvara_sanitize_flags})
endif()

# -DZELVARA_TSAN=ON builds everything with ThreadSanitizer (scripts/build
# --tsan uses it in build-tsan/): the pages' and pictures' worker threads
# share documents and fonts with the screen's thread, and a race there
# corrupts the heap long before anything crashes. Qt itself is not
# instrumented, so what it does inside its own code is invisible;
# tests/tsan.supp keeps the few reports that come from that alone.
option(ZELVARA_TSAN "Build with ThreadSanitizer" OFF)
if(ZELVARA_TSAN)
  if(ZELVARA_SANITIZE)
    message(FATAL_ERROR "ZELVARA_TSAN and ZELVARA_SANITIZE cannot be combined")
  endif()
  set(zelvara_tsan_flags -fsanitize=thread -fno-omit-frame-pointer)
  add_compile_options(${zelvara_tsan_flags} -O1 -g1)
  add_link_options(${zelvara_tsan_flags})
endif()

function(zelvara_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

function(zelvara_pch target)
  target_precompile_headers(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src/pch.h)
endfunction()

# The layers are static libraries, so the shipped app's library holds them
# whole and shows none of their symbols. Under a sanitizer they are shared
# instead: each of the thirty-odd test, bench and tool executables would
# otherwise carry its own instrumented copy of the whole app (180 MB each,
# 7 GB a build, more than a CI machine's disk always has).
if(ZELVARA_SANITIZE OR ZELVARA_TSAN)
  set(zelvara_layer_kind SHARED)
else()
  set(zelvara_layer_kind STATIC)
endif()

# zelvara_library(name DIRS dir... [EXCLUDE file...] LIBS lib...): a library
# (static or shared, above) of every source under the folders but the files
# excluded (paths from the project's root), so adding a file needs no edit
# here. Its code is position-independent: the app's library is made of these.
function(zelvara_library name)
  cmake_parse_arguments(Z "" "" "DIRS;EXCLUDE;LIBS" ${ARGN})
  set(files)
  foreach(dir IN LISTS Z_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
      ${PROJECT_SOURCE_DIR}/${dir}/*.cpp ${PROJECT_SOURCE_DIR}/${dir}/*.h)
    list(APPEND files ${found})
  endforeach()
  foreach(file IN LISTS Z_EXCLUDE)
    list(REMOVE_ITEM files ${PROJECT_SOURCE_DIR}/${file})
  endforeach()
  if(NOT files)
    set(files ${PROJECT_SOURCE_DIR}/src/pch.h)
  endif()
  add_library(${name} ${zelvara_layer_kind} ${files})
  set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  # Nothing outside replaces their functions (the app's library shows none
  # of them), so calls within them may be inlined as in an executable.
  target_compile_options(${name} PRIVATE -fno-semantic-interposition)
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${Z_LIBS})
  zelvara_warnings(${name})
  zelvara_pch(${name})
endfunction()

# zelvara_resources(target name [ONLY regex] [EXCLUDE regex]): the files
# under resources/ (images, data) whose paths below it match ONLY and not
# EXCLUDE go into the target's resources, addressed as ":/<path below
# resources>".
function(zelvara_resources target name)
  cmake_parse_arguments(Z "" "ONLY;EXCLUDE" "" ${ARGN})
  file(GLOB_RECURSE res CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/resources
    ${PROJECT_SOURCE_DIR}/resources/*)
  list(FILTER res EXCLUDE REGEX "(^|/)README")
  if(Z_ONLY)
    list(FILTER res INCLUDE REGEX "${Z_ONLY}")
  endif()
  if(Z_EXCLUDE)
    list(FILTER res EXCLUDE REGEX "${Z_EXCLUDE}")
  endif()
  list(TRANSFORM res PREPEND ${PROJECT_SOURCE_DIR}/resources/)
  if(res)
    qt_add_resources(${target} ${name}
      PREFIX "/" BASE ${PROJECT_SOURCE_DIR}/resources
      FILES ${res})
  endif()
endfunction()

# The heap of a process that stands for the app (the launcher, the page fuzz,
# the web benches): mimalloc, linked ahead of the C library so it serves
# every allocation of the process, the engine's included
# (src/launch/HeapAllocator.h says why). A sanitizer's build keeps the
# sanitizer's allocator.
function(zelvara_heap target)
  target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src/launch/HeapAllocator.cpp
    ${PROJECT_SOURCE_DIR}/src/launch/HeapAllocator.h)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  if(NOT ZELVARA_SANITIZE AND NOT ZELVARA_TSAN)
    find_package(mimalloc 2 REQUIRED)
    target_compile_definitions(${target} PRIVATE ZELVARA_HEAP_MIMALLOC)
    # First among the libraries the executable needs, kept even though no
    # symbol of it is named directly by the code that links first.
    target_link_options(${target} BEFORE PRIVATE -Wl,--no-as-needed $<TARGET_FILE:mimalloc> -Wl,--as-needed)
    target_link_libraries(${target} PRIVATE mimalloc)
  endif()
endfunction()
