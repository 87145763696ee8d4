# deroziri_library(<name> SOURCES <files...>)
# One folder's static library with an explicit source list. Its public
# headers (every .h not ending in _p.h) are what a target linking <name> may
# include, by their path from the source root; its private headers (_p.h)
# reach only its own sources and the targets that link <name>_private: the
# libraries of the same layer and the library's own tests. Neither the source
# root nor any other folder is on the include path, so a file that includes a
# header its library does not link does not compile.
function(deroziri_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(public ${PROJECT_BINARY_DIR}/include/${name})
  set(private ${PROJECT_BINARY_DIR}/include_private/${name})
  file(REMOVE_RECURSE ${public} ${private})
  file(MAKE_DIRECTORY ${public} ${private})
  foreach(source ${ARG_SOURCES})
    if(source MATCHES "_p\\.h$")
      set(stage ${private})
    elseif(source MATCHES "\\.h$")
      set(stage ${public})
    else()
      continue()
    endif()
    get_filename_component(sub ${folder}/${source} DIRECTORY)
    file(MAKE_DIRECTORY ${stage}/${sub})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${source} ${stage}/${folder}/${source} SYMBOLIC)
  endforeach()
  target_include_directories(${name} PUBLIC ${public} PRIVATE ${private})
  add_library(${name}_private INTERFACE)
  target_include_directories(${name}_private INTERFACE ${private})
  target_link_libraries(${name}_private INTERFACE ${name})
endfunction()
