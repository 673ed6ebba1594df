# mv_embed_resources(TARGET name ENTRIES NAME=relative/path ...)
# Compiles the named files into a static library as byte arrays. The program finds them by
# resource name through mv::FindResource (resources/embedded_resources.h).
function(mv_embed_resources)
  cmake_parse_arguments(ARG "" "TARGET" "ENTRIES" ${ARGN})
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${ARG_TARGET}_table.cpp)
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${ARG_TARGET}.list)
  set(deps)
  set(lines)
  foreach(entry IN LISTS ARG_ENTRIES)
    string(FIND "${entry}" "=" eq)
    string(SUBSTRING "${entry}" 0 ${eq} name)
    math(EXPR start "${eq} + 1")
    string(SUBSTRING "${entry}" ${start} -1 path)
    set(abs ${CMAKE_CURRENT_SOURCE_DIR}/${path})
    list(APPEND deps ${abs})
    string(APPEND lines "${name}\t${abs}\n")
  endforeach()
  file(WRITE ${list_file}.tmp "${lines}")
  file(COPY_FILE ${list_file}.tmp ${list_file} ONLY_IF_DIFFERENT)
  add_custom_command(
    OUTPUT ${out}
    COMMAND mv_embed ${list_file} ${out}
    DEPENDS mv_embed ${list_file} ${deps}
    COMMENT "Embedding resources into ${ARG_TARGET}")
  add_library(${ARG_TARGET} STATIC ${out})
  # Each resource is one long string literal; that is what keeps the file quick to compile.
  target_compile_options(${ARG_TARGET} PRIVATE -Wno-overlength-strings)
endfunction()

# mv_add_subdirs(): adds every direct sub-folder of the current folder that has a CMakeLists.txt.
# Layers made of several libraries (styles/, text/, formats/) use it so that each library
# lives in its own sub-folder.
function(mv_add_subdirs)
  file(GLOB _subs LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT _subs)
  foreach(d IN LISTS _subs)
    if(IS_DIRECTORY ${d} AND EXISTS ${d}/CMakeLists.txt)
      add_subdirectory(${d})
    endif()
  endforeach()
endfunction()
