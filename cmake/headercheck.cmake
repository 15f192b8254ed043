# Every header compiles on its own, first in a file of its own, without the
# precompiled headers: a header that leans on what the precompiled set or an
# earlier include happened to bring in fails here, whichever the compiler.
# The files are only compiled (unoptimised, without debug information), never
# linked.
function(corvanth_check_headers name)
  cmake_parse_arguments(arg "" "" "HEADERS;LINK;INCLUDE" ${ARGN})
  set(sources)
  foreach(header ${arg_HEADERS})
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${header})
    string(MAKE_C_IDENTIFIER ${rel} id)
    set(source ${CMAKE_BINARY_DIR}/headercheck/${id}.cpp)
    # Written only when its text changes, so a new configure rebuilds nothing.
    file(CONFIGURE OUTPUT ${source} CONTENT "#include \"${rel}\"\n")
    list(APPEND sources ${source})
  endforeach()
  add_library(${name} OBJECT ${sources})
  target_link_libraries(${name} PRIVATE ${arg_LINK})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${arg_INCLUDE})
  set_target_properties(${name} PROPERTIES DISABLE_PRECOMPILE_HEADERS ON AUTOMOC OFF)
  target_compile_options(${name} PRIVATE -O0 -g0)
endfunction()

