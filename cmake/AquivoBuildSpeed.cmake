# What makes a build from scratch cheaper: ccache when it is installed, and
# unity builds of every library, the program and the test programs, so that
# a batch of files parses the Qt and GoogleTest headers once. Helpers local
# to a file have names no other file of its target uses, so that files are
# safe to compile in a batch; the few that are not are marked
# SKIP_UNITY_BUILD_INCLUSION. Test code compiles at -O1 (aquivo_test_code).
# Without unity batches (AQUIVO_UNITY_BUILD=OFF), each target precompiles
# the Qt and GoogleTest headers instead; a batch parses them once anyway, so
# a precompiled header would cost it more than it saves.

option(AQUIVO_PRECOMPILED_HEADERS "Precompile the Qt and GoogleTest headers per target without unity batches" ON)
option(AQUIVO_UNITY_BUILD "Compile the libraries, the program and the test programs in unity batches" ON)
option(AQUIVO_CCACHE "Compile through ccache when it is installed" ON)

if(AQUIVO_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
    find_program(AQUIVO_CCACHE_PROGRAM ccache)
    if(AQUIVO_CCACHE_PROGRAM)
        set(CMAKE_CXX_COMPILER_LAUNCHER "${AQUIVO_CCACHE_PROGRAM}")
    endif()
endif()
# ccache only caches a compilation that uses a precompiled header when told
# to overlook the header's defines and time stamps; the header's contents
# still go into the key.
if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
    list(GET CMAKE_CXX_COMPILER_LAUNCHER -1 _aquivoCcache)
    set(CMAKE_CXX_COMPILER_LAUNCHER
        ${CMAKE_COMMAND} -E env
        "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime"
        # A miss then costs the compilation alone: the dependencies come
        # from the compiler's own -MD list, not from a second preprocessor run.
        "CCACHE_DEPEND=true"
        ${_aquivoCcache})
endif()

# aquivo_test_code(TARGET...)
# Test code compiles at -O1 in a Release build: the optimiser's later passes
# cost a third of a test file's compilation and buy nothing there. The code
# under test keeps the build's own level.
function(aquivo_test_code)
    if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
        foreach(target IN LISTS ARGN)
            target_compile_options(${target} PRIVATE $<$<CONFIG:Release>:-O1>)
        endforeach()
    endif()
endfunction()

# aquivo_speed_up(TARGET CORE|GUI|WIDGETS [TEST] [UNITY])
# CORE, GUI or WIDGETS: the highest Qt module the target's files include.
# TEST: they include GoogleTest (and, with WIDGETS, QTest) too; they are
# test code (aquivo_test_code).
# UNITY: the target's files compile in unity batches (and precompile no
# header); a file whose helpers share a name with another file's is marked
# SKIP_UNITY_BUILD_INCLUSION.
function(aquivo_speed_up target level)
    cmake_parse_arguments(PARSE_ARGV 2 arg "TEST;UNITY" "" "")
    set(unity OFF)
    if(AQUIVO_UNITY_BUILD AND arg_UNITY)
        set(unity ON)
    endif()
    if(AQUIVO_PRECOMPILED_HEADERS AND NOT unity)
        set(headers <algorithm> <array> <cmath> <functional> <memory> <optional> <vector>
            <QByteArray> <QDir> <QFile> <QFileInfo> <QList> <QString> <QStringList>)
        if(level STREQUAL "GUI" OR level STREQUAL "WIDGETS")
            list(APPEND headers <QColor> <QFont> <QImage> <QPainter>)
        endif()
        if(level STREQUAL "WIDGETS")
            list(APPEND headers <QApplication> <QComboBox> <QDialog> <QLabel> <QLineEdit> <QPushButton> <QWidget>)
            if(arg_TEST)
                list(APPEND headers <QTest>)
            endif()
        endif()
        if(arg_TEST)
            list(APPEND headers <gtest/gtest.h> <QTemporaryDir>)
        endif()
        target_precompile_headers(${target} PRIVATE ${headers})
    endif()
    if(arg_TEST)
        aquivo_test_code(${target})
    endif()
    if(unity)
        # Two batches, so that both cores of a small machine have one (one
        # for three files or fewer); a batch parses the Qt and GoogleTest
        # headers once for all its files.
        get_target_property(sources ${target} SOURCES)
        list(FILTER sources INCLUDE REGEX "\\.cpp$")
        list(LENGTH sources count)
        math(EXPR batch "(${count} + 1) / 2")
        if(count LESS 4)
            set(batch ${count})
        endif()
        set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${batch})
        # A test fixture in an anonymous namespace is the base of its tests'
        # classes; GCC warns of that in any file but the one compiled, and
        # in a batch every file is another.
        if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
            target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
        endif()
    endif()
endfunction()
