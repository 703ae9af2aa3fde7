# Helpers shared by every folder's CMakeLists: one static library per subsystem, one test program per
# test folder, each test labelled with its subsystem.

# qv_library(<target> [DIRS <subfolder>...] [EXCLUDE <file>...] DEPS <targets...>): every .cpp of the
# current folder (and of the named subfolders) but the excluded ones becomes the static library
# <target>. Include paths are rooted at the repository, so a header is always named by its folder:
# #include "script/lexer.h".
function(qv_library target)
  cmake_parse_arguments(ARG "" "" "DIRS;EXCLUDE;DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB more CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${more})
  endforeach()
  foreach(file IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${file})
  endforeach()
  if(NOT sources)
    # A subsystem with nothing built yet still links, so its users need not know.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
endfunction()

# qv_tests(<subsystem> DEPS <targets...>): every .cpp of the current folder is one test program,
# tests_<subsystem>, whose tests CTest lists one by one under the label <subsystem>. (One label only:
# CMake 3.25 splits a list of labels given to discovered tests into separate properties.)
function(qv_tests subsystem)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  set(target tests_${subsystem})
  add_executable(${target} ${sources})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main Threads::Threads)
  target_compile_definitions(${target} PRIVATE
    QV_SOURCE_DIR="${PROJECT_SOURCE_DIR}" QV_BINARY_DIR="${PROJECT_BINARY_DIR}")
  # The time limit only stops a test that hangs: the slowest takes 40 s alone under the sanitizers and
  # more than five minutes beside three processes per core that copy memory.
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS ${subsystem} TIMEOUT 1800)
endfunction()
