# Helpers shared by every area's CMakeLists.

# A plug-in or stand-in module loaded by name: lib/noru/modules/<name>.so, no "lib" prefix,
# hidden symbols except the module entry points.
# PRIVATE_OF names module libraries whose non-public folders a test module uses.
# A module made under tests/ is a test add-in: it goes to lib/noru/testmodules, so that the
# program's module folder holds only what ships.
function(noru_add_module name)
  cmake_parse_arguments(M "" "" "SOURCES;LIBS;PRIVATE_OF" ${ARGN})
  add_library(${name} MODULE ${M_SOURCES})
  set(folder ${NORU_MODULE_DIR})
  string(FIND "${CMAKE_CURRENT_SOURCE_DIR}/" "${CMAKE_SOURCE_DIR}/tests/" under)
  if(under EQUAL 0)
    set(folder ${NORU_TEST_ADDIN_DIR})
  endif()
  set_target_properties(${name} PROPERTIES
    PREFIX ""
    OUTPUT_NAME ${name}
    LIBRARY_OUTPUT_DIRECTORY ${folder}
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  target_link_libraries(${name} PRIVATE odsdk ${M_LIBS})
  target_link_options(${name} PRIVATE -Wl,--no-undefined)
  foreach(library ${M_PRIVATE_OF})
    target_include_directories(${name} PRIVATE $<TARGET_PROPERTY:${library},NORU_PRIVATE_INCLUDE_DIR>)
  endforeach()
endfunction()

# A plug-in module's library (CustomBlock/Custblocks): a shared library of the sources listed by
# name, folder by folder in the order of the areas.txt beside its CMakeLists (lowest first). A
# listed source that does not exist, lies in the library's root or in a folder the areas file
# does not list, or comes before a source of a lower folder, stops the configure. The parent
# folder is the include root, so include lines read "<Library>/<folder>/x.h"; which folders
# others may use is kept by scripts/check-layers (a module at the top of the checkout gets a
# root of its own: noru_module_include_root). MODEL lists the sources of the folders below
# the widgets folder (listed first): they build as the object library <name>model, which links
# no Qt Widgets (noru_check_model_links), and the library takes its objects and links it PUBLIC.
function(noru_add_module_library name)
  cmake_parse_arguments(L "" "" "MODEL;SOURCES" ${ARGN})
  set(areas ${CMAKE_CURRENT_SOURCE_DIR}/areas.txt)
  if(NOT EXISTS ${areas})
    message(FATAL_ERROR "${name}: no areas.txt beside ${CMAKE_CURRENT_LIST_FILE}")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${areas})
  file(STRINGS ${areas} rows REGEX "^[A-Za-z]")
  set(folders)
  foreach(row ${rows})
    string(REGEX MATCH "^[^ \t#]+" folder "${row}")
    list(APPEND folders ${folder})
  endforeach()
  set(last_rank 0)
  foreach(source ${L_MODEL} ${L_SOURCES})
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${source})
      message(FATAL_ERROR "${name}: listed source ${source} does not exist")
    endif()
    get_filename_component(dir ${source} DIRECTORY)
    # The longest listed folder the source lies in.
    set(rank -1)
    set(length 0)
    set(index 0)
    foreach(folder ${folders})
      string(LENGTH "${folder}" folder_length)
      if((dir STREQUAL folder OR dir MATCHES "^${folder}/") AND folder_length GREATER length)
        set(rank ${index})
        set(length ${folder_length})
      endif()
      math(EXPR index "${index} + 1")
    endforeach()
    if(rank EQUAL -1)
      message(FATAL_ERROR "${name}: ${source} lies in no folder of areas.txt")
    endif()
    if(rank LESS last_rank)
      message(FATAL_ERROR "${name}: ${source} is listed after the sources of a higher folder")
    endif()
    set(last_rank ${rank})
  endforeach()
  add_library(${name} SHARED ${L_SOURCES})
  noru_module_include_root(root)
  target_include_directories(${name} PUBLIC ${root})
  target_link_options(${name} PRIVATE -Wl,--no-undefined)
  set_target_properties(${name} PROPERTIES NORU_PRIVATE_INCLUDE_DIR ${root})
  if(L_MODEL)
    add_library(${name}model OBJECT ${L_MODEL})
    set_target_properties(${name}model PROPERTIES POSITION_INDEPENDENT_CODE ON)
    target_include_directories(${name}model PUBLIC ${root})
    target_link_libraries(${name} PUBLIC ${name}model)
    noru_model_target(${name}model)
  endif()
endfunction()

# The include root of the module in the current folder: its parent folder where that is a folder
# of modules (CustomBlock/); for a module at the top of the checkout, a folder of the build that
# holds only a link to the module, so that its include lines reach the module and nothing else.
function(noru_module_include_root out)
  get_filename_component(parent ${CMAKE_CURRENT_SOURCE_DIR} DIRECTORY)
  if(NOT parent STREQUAL PROJECT_SOURCE_DIR)
    set(${out} ${parent} PARENT_SCOPE)
    return()
  endif()
  get_filename_component(module ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  set(root ${PROJECT_BINARY_DIR}/moduleroots/${module})
  if(NOT IS_SYMLINK ${root}/${module})
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${module} SYMBOLIC)
  endif()
  set(${out} ${root} PARENT_SCOPE)
endfunction()

# A target that is a module's model: checked by noru_check_model_links.
function(noru_model_target target)
  set_property(GLOBAL APPEND PROPERTY NORU_MODEL_TARGETS ${target})
endfunction()

# The first Qt Widgets target on a target's link line, as "a -> b -> Qt5::Widgets"; empty when
# none. The target's own links count, of what it links only what that hands on (its interface).
function(noru_widgets_path target out)
  get_target_property(direct ${target} LINK_LIBRARIES)
  get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
  noru_widgets_through(${target} path ${direct} ${interface})
  set(${out} "${path}" PARENT_SCOPE)
endfunction()

# The first of the links that reaches Qt Widgets through what it hands on, as the path from target.
function(noru_widgets_through target out)
  foreach(link ${ARGN})
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
    if(link MATCHES "^\\$<" OR link MATCHES "^-" OR link MATCHES "-NOTFOUND$")
      continue()
    endif()
    noru_handed_widgets(${link} below)
    if(below)
      set(${out} "${target} -> ${below}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

# What a linked target hands on, remembered per target: the path to Qt Widgets or empty.
function(noru_handed_widgets target out)
  get_property(known GLOBAL PROPERTY NORU_WIDGETS_PATH_${target} SET)
  if(known)
    get_property(path GLOBAL PROPERTY NORU_WIDGETS_PATH_${target})
    set(${out} "${path}" PARENT_SCOPE)
    return()
  endif()
  set_property(GLOBAL PROPERTY NORU_WIDGETS_PATH_${target} "")
  set(path "")
  if(target MATCHES "^Qt[56]?::Widgets$")
    set(path ${target})
  elseif(TARGET ${target})
    get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
    noru_widgets_through(${target} path ${interface})
  endif()
  set_property(GLOBAL PROPERTY NORU_WIDGETS_PATH_${target} "${path}")
  set(${out} "${path}" PARENT_SCOPE)
endfunction()

# Stops the configure when a module's model reaches Qt Widgets through its links.
function(noru_check_model_links)
  get_property(models GLOBAL PROPERTY NORU_MODEL_TARGETS)
  foreach(model ${models})
    noru_widgets_path(${model} path)
    if(path)
      message(FATAL_ERROR "${model}: a module's model links no Qt Widgets, but ${path}")
    endif()
  endforeach()
endfunction()

# The names of the modules the services hub loads by name, read from its start table
# (app/services/cvysystemservicesimpl.def), the one list of them; ORIGIN keeps only the rows of
# one origin (Maker, Sdk or Program). A change to the table configures again.
function(noru_hub_module_names out)
  cmake_parse_arguments(H "" "ORIGIN" "" ${ARGN})
  set(table ${PROJECT_SOURCE_DIR}/app/services/cvysystemservicesimpl.def)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${table})
  file(STRINGS ${table} rows REGEX "^VY_(START|UNDERLAY)_LOAD\\(")
  set(names)
  foreach(row ${rows})
    if(row MATCHES "^VY_START_LOAD\\([0-9]+, \"([A-Za-z0-9_]+)\", ([A-Za-z]+),")
      set(name ${CMAKE_MATCH_1})
      set(origin ${CMAKE_MATCH_2})
    elseif(row MATCHES "^VY_UNDERLAY_LOAD\\([A-Za-z]+, \"([A-Za-z0-9_]+)\", ([A-Za-z]+)\\)")
      set(name ${CMAKE_MATCH_1})
      set(origin ${CMAKE_MATCH_2})
    else()
      message(FATAL_ERROR "${table}: cannot read the module row: ${row}")
    endif()
    if(NOT origin MATCHES "^(Maker|Sdk|Program)$")
      message(FATAL_ERROR "${table}: unknown origin ${origin} of ${name}")
    endif()
    if(NOT H_ORIGIN OR origin STREQUAL H_ORIGIN)
      list(APPEND names ${name})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES names)
  if(NOT names)
    message(FATAL_ERROR "${table}: no module rows of origin '${H_ORIGIN}'")
  endif()
  set(${out} ${names} PARENT_SCOPE)
endfunction()

# A module that loads, initialises and unloads and registers nothing, for a name the build does
# not carry a module of (the object files of platform/sdk/modules, built once).
function(noru_add_stub_module name)
  noru_add_module(${name} SOURCES $<TARGET_OBJECTS:noru_stub_module>)
endfunction()

# A GoogleTest executable registered with CTest. PRIVATE_OF names areas whose private headers it
# uses. LABELS gl marks tests that need OpenGL or an X server: each runs on an Xvfb of its own
# (cmake/run-on-own-x), so that they run side by side. SHARDS n splits a long test into n CTest
# tests named <name>.1 ... <name>.n, each running every n-th of its cases (GoogleTest's sharding),
# so that its cases too share the cores.
set(NORU_RUN_ON_OWN_X ${CMAKE_CURRENT_LIST_DIR}/run-on-own-x)
# A program that tests start (a fake of an outside program, a probe, a second process): built into
# the tests' helper folder, apart from the program. PRIVATE_OF as for tests.
function(noru_add_test_helper name)
  cmake_parse_arguments(H "" "" "SOURCES;LIBS;PRIVATE_OF" ${ARGN})
  add_executable(${name} ${H_SOURCES})
  target_link_libraries(${name} PRIVATE ${H_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${NORU_TEST_HELPER_DIR})
  foreach(area ${H_PRIVATE_OF})
    target_include_directories(${name} PRIVATE $<TARGET_PROPERTY:${area},NORU_PRIVATE_INCLUDE_DIR>)
  endforeach()
endfunction()

function(noru_add_gtest name)
  cmake_parse_arguments(T "" "SHARDS" "SOURCES;LIBS;LABELS;DEPENDS;PRIVATE_OF" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE noru_testsupport ${T_LIBS} GTest::gtest GTest::gmock)
  # Each test links its areas statically: without their debug sections (about 120 MB a test) a
  # build needs some 7 GB less disk. The sanitizer build keeps them for its reports.
  if(NOT NORU_SANITIZE AND NOT NORU_FUZZ)
    target_link_options(${name} PRIVATE -Wl,--strip-debug)
  endif()
  # A test may see the private headers of the areas it checks.
  foreach(area ${T_PRIVATE_OF})
    target_include_directories(${name} PRIVATE $<TARGET_PROPERTY:${area},NORU_PRIVATE_INCLUDE_DIR>)
  endforeach()
  if(T_DEPENDS)
    add_dependencies(${name} ${T_DEPENDS})
  endif()
  set(labels unit)
  if(T_LABELS)
    set(labels ${T_LABELS})
  endif()
  set(environment "QT_QPA_PLATFORM=offscreen")
  set(command ${name})
  if("gl" IN_LIST labels)
    set(environment "QT_QPA_PLATFORM=xcb" "LIBGL_ALWAYS_SOFTWARE=1")
    set(command ${NORU_RUN_ON_OWN_X} $<TARGET_FILE:${name}>)
  endif()
  if(NORU_SANITIZE)
    # Full stacks, so that the suppressions of Qt's platform plug-in match its allocations.
    list(APPEND environment
      "ASAN_OPTIONS=halt_on_error=1:detect_leaks=1"
      "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1"
      "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/support/lsan.supp:fast_unwind_on_malloc=0")
  endif()
  # The sanitizer build runs the readers' seeded mutations several times slower.
  set(timeout 600)
  if(NORU_SANITIZE)
    set(timeout 2400)
  endif()
  if(NOT T_SHARDS OR T_SHARDS LESS 2)
    add_test(NAME ${name} COMMAND ${command})
    set_tests_properties(${name} PROPERTIES LABELS "${labels}" TIMEOUT ${timeout} ENVIRONMENT "${environment}")
    return()
  endif()
  math(EXPR last "${T_SHARDS} - 1")
  foreach(index RANGE ${last})
    math(EXPR number "${index} + 1")
    add_test(NAME ${name}.${number} COMMAND ${command})
    set_tests_properties(${name}.${number} PROPERTIES LABELS "${labels}" TIMEOUT ${timeout}
      ENVIRONMENT "${environment};GTEST_TOTAL_SHARDS=${T_SHARDS};GTEST_SHARD_INDEX=${index}")
  endforeach()
endfunction()

# One area of the program: a static library with its sources listed by name. Public headers live
# in include/<area>/ and are included as "<area>/name.h"; everything else in the area's folder is
# private to it (tests reach it with PRIVATE_OF). Dependencies are named; the layer check
# (scripts/check-layers) keeps them pointing down the order of the areas.
function(noru_add_area name)
  cmake_parse_arguments(A "" "" "SOURCES;PUBLIC_DEPENDS;PRIVATE_DEPENDS" ${ARGN})
  foreach(source ${A_SOURCES})
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${source})
      message(FATAL_ERROR "${name}: listed source ${source} does not exist")
    endif()
  endforeach()
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/include)
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include)
  endif()
  target_link_libraries(${name} PUBLIC ${A_PUBLIC_DEPENDS} PRIVATE ${A_PRIVATE_DEPENDS})
  set_target_properties(${name} PROPERTIES NORU_PRIVATE_INCLUDE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
endfunction()

# Every target defined in a folder and the folders below it.
function(noru_targets_below directory out)
  get_property(found DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory ${subdirectories})
    noru_targets_below(${subdirectory} below)
    list(APPEND found ${below})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()
