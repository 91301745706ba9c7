# The memory allocator of the executables that users run and that the
# benchmarks measure.  Building a diagram, a model tree or a navigator makes
# millions of small objects; glibc's allocator slows down as its heap grows
# (consolidating its free lists, walking them on the slow path), so the
# larger cases cost more per item than the smaller ones.  mimalloc keeps
# per-size pages and does not.
#
# CORVANTA_ALLOCATOR: mimalloc (the default; used when installed, otherwise
# the system's with a note), jemalloc, or system.  The sanitizer and fuzz
# builds always keep the system's allocator, which their runtimes replace.
#
# corvanta_use_allocator(target) links the chosen allocator into an
# executable target; every benchmark does, and so must the application.
# It replaces malloc and free for the whole process (Qt and the standard
# library included) by being linked ahead of the C library.  The tests keep
# the system's allocator (valgrind and the allocation counter rely on it).
set(CORVANTA_ALLOCATOR "mimalloc" CACHE STRING
    "Allocator linked into the application and the benchmarks: mimalloc, jemalloc or system")
set_property(CACHE CORVANTA_ALLOCATOR PROPERTY STRINGS mimalloc jemalloc system)

# corvanta_allocator_linked names what the application really links (the
# system's when the chosen one is missing), for the legal notices.
set(corvanta_allocator_target "")
set(corvanta_allocator_linked "system")
if(CORVANTA_SANITIZE OR CORVANTA_TSAN OR CORVANTA_FUZZ)
  message(STATUS "Allocator: the system's (sanitizer or fuzz build)")
elseif(CORVANTA_ALLOCATOR STREQUAL "mimalloc")
  find_package(mimalloc CONFIG QUIET)
  if(TARGET mimalloc)
    set(corvanta_allocator_target mimalloc)
    set(corvanta_allocator_linked mimalloc)
    message(STATUS "Allocator: mimalloc ${mimalloc_VERSION}")
  else()
    message(STATUS "Allocator: the system's (mimalloc not found; scripts/setup.sh installs it)")
  endif()
elseif(CORVANTA_ALLOCATOR STREQUAL "jemalloc")
  find_package(PkgConfig QUIET)
  if(PkgConfig_FOUND)
    pkg_check_modules(CORVANTA_JEMALLOC QUIET IMPORTED_TARGET jemalloc)
  endif()
  if(TARGET PkgConfig::CORVANTA_JEMALLOC)
    set(corvanta_allocator_target PkgConfig::CORVANTA_JEMALLOC)
    set(corvanta_allocator_linked jemalloc)
    message(STATUS "Allocator: jemalloc ${CORVANTA_JEMALLOC_VERSION}")
  else()
    message(STATUS "Allocator: the system's (jemalloc not found)")
  endif()
elseif(NOT CORVANTA_ALLOCATOR STREQUAL "system")
  message(FATAL_ERROR "CORVANTA_ALLOCATOR must be mimalloc, jemalloc or system, not ${CORVANTA_ALLOCATOR}")
endif()

function(corvanta_use_allocator target)
  if(NOT corvanta_allocator_target)
    return()
  endif()
  get_target_property(type ${target} TYPE)
  if(NOT type STREQUAL "EXECUTABLE")
    message(FATAL_ERROR "corvanta_use_allocator(${target}): only an executable chooses the allocator")
  endif()
  # The executable calls nothing of the allocator by name: without
  # --no-as-needed a linker that drops unreferenced libraries would leave it out.
  target_link_libraries(${target} PRIVATE
                        "$<LINK_LIBRARY:corvanta_no_as_needed,${corvanta_allocator_target}>")
  if(CORVANTA_ALLOCATOR STREQUAL "mimalloc")
    # Transparent huge pages for its segments (cmake/MimallocOptions.cpp).
    target_sources(${target} PRIVATE "${CMAKE_SOURCE_DIR}/cmake/MimallocOptions.cpp")
  endif()
  set_target_properties(${target} PROPERTIES CORVANTA_ALLOCATOR "${CORVANTA_ALLOCATOR}")
endfunction()

set(CMAKE_LINK_LIBRARY_USING_corvanta_no_as_needed
    "LINKER:--push-state,--no-as-needed" "<LINK_ITEM>" "LINKER:--pop-state")
set(CMAKE_LINK_LIBRARY_USING_corvanta_no_as_needed_SUPPORTED TRUE)
