# One static library per source folder; every .cpp below the folder belongs to it.
function(velmora_library name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.h)
  if(NOT srcs)
    set(srcs ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} STATIC ${srcs})
  # A library sees its own folder and, through the libraries it links, the folders of
  # the layers below it, each through a folder of links of its own: an include that
  # points upwards or sideways does not compile.
  get_filename_component(folder ${dir} NAME)
  set(view ${CMAKE_BINARY_DIR}/include/${name})
  file(MAKE_DIRECTORY ${view})
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${dir} ${view}/${folder} SYMBOLIC)
  target_include_directories(${name} PUBLIC ${view})
  target_link_libraries(${name} PUBLIC ${ARGN})
  velmora_autogen_follows_sources(${name} "${srcs}")
endfunction()

# A module of one source file, opened at run time by the library named, whose folder
# holds the header of its functions; built into VELMORA_MODULOS_DIR, and before that
# library, so whatever links the library finds it.
function(velmora_module name source library)
  add_library(${name} MODULE ${CMAKE_SOURCE_DIR}/${source})
  target_link_libraries(${name} PRIVATE ${ARGN})
  target_include_directories(${name} PRIVATE ${CMAKE_BINARY_DIR}/include/${library})
  set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${VELMORA_MODULOS_DIR})
  add_dependencies(${library} ${name})
endfunction()

# One test program per test folder, every .cpp in it, with the shared test kit.
function(velmora_test name dir)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT srcs)
    message(FATAL_ERROR "no test sources in ${dir}")
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE velmora_testkit ${ARGN})
  velmora_autogen_follows_sources(${name} "${srcs}")
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 120)
endfunction()

# The moc step reruns when a file it already knows changes, but not when the glob
# brings a new one: when the list of sources changes, drop its timestamp so that it
# runs again.
function(velmora_autogen_follows_sources name srcs)
  set(list_file ${CMAKE_BINARY_DIR}/sources/${name}.txt)
  if(EXISTS ${list_file})
    file(READ ${list_file} old)
  endif()
  if(NOT "${old}" STREQUAL "${srcs}")
    file(WRITE ${list_file} "${srcs}")
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/timestamp)
  endif()
endfunction()
