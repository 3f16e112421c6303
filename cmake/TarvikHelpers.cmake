# tarvik_embed_resources(<target> NAMESPACE <ns> FILES <id>=<file> ...)
# Compiles files into <target> as a table of (id, bytes). The generated source
# defines <ns>::FindResource(int id) returning a std::string_view; an unknown
# id gives an empty view. This stands in for resources carried in a module.
function(tarvik_embed_resources target)
  cmake_parse_arguments(ER "" "NAMESPACE" "FILES" ${ARGN})
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_${ER_NAMESPACE}_resources.cpp)
  set(deps)
  set(args)
  foreach(entry IN LISTS ER_FILES)
    string(REPLACE "=" ";" pair "${entry}")
    list(GET pair 0 rid)
    list(GET pair 1 rfile)
    get_filename_component(rfile "${rfile}" ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    list(APPEND deps ${rfile})
    list(APPEND args "${rid}=${rfile}")
  endforeach()
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DOUT=${out} -DNS=${ER_NAMESPACE} "-DENTRIES=${args}"
            -P ${PROJECT_SOURCE_DIR}/cmake/EmbedResources.cmake
    DEPENDS ${deps} ${PROJECT_SOURCE_DIR}/cmake/EmbedResources.cmake
    COMMENT "Embedding resources of ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
endfunction()

# tarvik_add_test(<name> SOURCES ... LIBS ... [GUI])
function(tarvik_add_test name)
  if(NOT TARVIK_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "GUI" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock)
  if(T_GUI)
    target_link_libraries(${name} PRIVATE Qt6::Test)
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  target_compile_definitions(${name} PRIVATE
    TARVIK_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data"
    TARVIK_BIN_DIR="${TARVIK_BIN_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
