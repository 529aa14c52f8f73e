# Targets pick up every source below their folders, so adding a class needs no build edit.
function(varnello_sources out)
  set(files)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
      ${PROJECT_SOURCE_DIR}/${dir}/*.cpp ${PROJECT_SOURCE_DIR}/${dir}/*.c)
    list(APPEND files ${found})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# One GoogleTest executable for each library; tests/support holds shared helpers.
function(varnello_test name dir lib)
  if(VARNELLO_FUZZ)
    return() # the fuzz build holds only the fuzz targets
  endif()
  varnello_sources(test_files ${dir})
  if(NOT test_files)
    return()
  endif()
  varnello_sources(support_files tests/support)
  add_executable(${name} ${test_files} ${support_files})
  # The shared helpers use every platform family. Tests also call the libraries below directly
  # (fixtures, raw handles, certificates); the platform keeps them private, so tests name them.
  target_link_libraries(${name} PRIVATE ${lib} platform GTest::gtest GTest::gmock GTest::gtest_main PkgConfig::HTTPLIB
    PkgConfig::SNDFILE CURL::libcurl PkgConfig::PLIST OpenSSL::SSL OpenSSL::Crypto ZLIB::ZLIB LibXml2::LibXml2)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE VARNELLO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  # Test code is glue around the libraries it calls: unoptimised it builds in half the time (far
  # less under the sanitizers), while the code under test keeps its build's optimisation.
  target_compile_options(${name} PRIVATE -O0)
  # Inline ASan checks at every access of unoptimised glue made GCC spend a fifth of a test
  # batch's compile on them; as calls they report the same, and the code under test keeps its own.
  if(VARNELLO_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${name} PRIVATE --param=asan-instrumentation-with-call-threshold=0)
  endif()
  # Test files share GoogleTest and most of the tree's headers: in batches of 48 instead of 16 a
  # build compiles them in about 70% of the time.
  set_target_properties(${name} PROPERTIES UNITY_BUILD_BATCH_SIZE 48)
  varnello_test_suites(${name})
endfunction()

# One ctest entry per GoogleTest suite (per VARNELLO_SUITES_PER_TEST suites), listed after each link
# (see tools/testing/list_test_suites.py).
function(varnello_test_suites name)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  set(listed "${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake")
  set(include "${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake")
  # An entry's time-out covers its slowest run: every test of its suites under ThreadSanitizer on
  # two cores.
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/tools/testing/list_test_suites.py
      $<TARGET_FILE:${name}> ${listed} 900 ${CMAKE_CURRENT_BINARY_DIR} ${VARNELLO_SUITES_PER_TEST}
    BYPRODUCTS ${listed} VERBATIM)
  file(WRITE "${include}" "if(EXISTS \"${listed}\")\n  include(\"${listed}\")\nelse()\n"
    "  add_test(${name}_NOT_BUILT ${name}_NOT_BUILT)\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include}")
endfunction()
