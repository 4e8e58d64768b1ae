# Every build's version: the release it belongs to (project()'s VERSION, the
# next release until it is made) and a build number, the count of commits in
# the history of the commit built, as in 0.2.0.248. The count grows with every
# commit, a merge's above both of its parents, and is the same in every clone
# of the commit, whenever and wherever it is built; as the fourth part of a
# version, Windows and dpkg order builds by it. (The commit's time would give
# no number that fits the 16 bits Windows keeps for that part, and two clocks
# can disagree.)
#
# A tree without its history (an exported archive, a shallow clone, whose
# count would be its depth) has build number 0 unless TEMPOLIFT_BUILD_NUMBER
# gives one.
#
# Sets TEMPOLIFT_BUILD_NUMBER, TEMPOLIFT_VERSION and TEMPOLIFT_COMMIT_TIME
# (the commit's time in seconds since 1970, which dates what the build makes:
# SOURCE_DATE_EPOCH when it is set, 315532800 (1980-01-01) without history).
set(TEMPOLIFT_BUILD_NUMBER "" CACHE STRING "Build number of a source tree without its git history")

set(build_number "${TEMPOLIFT_BUILD_NUMBER}")
set(commit_time "$ENV{SOURCE_DATE_EPOCH}")
find_package(Git QUIET)
if(GIT_FOUND)
    # Only the history of this tree: a tree unpacked inside someone else's
    # repository counts nothing of it.
    execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --show-toplevel --is-shallow-repository
                    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                    OUTPUT_VARIABLE repository OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE status ERROR_QUIET)
    string(REPLACE "\n" ";" repository "${repository}")
    if(status EQUAL 0 AND repository MATCHES "^(.*);(true|false)$")
        set(top_level "${CMAKE_MATCH_1}")
        set(shallow "${CMAKE_MATCH_2}")
        file(REAL_PATH "${top_level}" top_level)
        file(REAL_PATH "${PROJECT_SOURCE_DIR}" source_dir)
    endif()
    if(DEFINED top_level AND top_level STREQUAL source_dir)
        execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
                        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                        OUTPUT_VARIABLE git_commit_time OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        if(commit_time STREQUAL "")
            set(commit_time "${git_commit_time}")
        endif()
        if(build_number STREQUAL "" AND shallow STREQUAL "false")
            execute_process(COMMAND ${GIT_EXECUTABLE} rev-list --count HEAD
                            WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                            OUTPUT_VARIABLE build_number OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        endif()
        # A commit or a checkout configures the build again, so that its
        # version is never the one of an earlier commit.
        execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --git-path HEAD --git-path logs/HEAD
                        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                        OUTPUT_VARIABLE head_files OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        string(REPLACE "\n" ";" head_files "${head_files}")
        foreach(file IN LISTS head_files)
            get_filename_component(file "${file}" ABSOLUTE BASE_DIR ${PROJECT_SOURCE_DIR})
            if(EXISTS "${file}")
                set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${file}")
            endif()
        endforeach()
    endif()
endif()

if(build_number STREQUAL "")
    message(STATUS "No git history to count: build number 0 (-DTEMPOLIFT_BUILD_NUMBER=N gives one)")
    set(build_number 0)
endif()
# Windows keeps each part of a version in 16 bits.
if(NOT build_number MATCHES "^[0-9]+$" OR build_number GREATER 65535)
    message(FATAL_ERROR "build number '${build_number}': a whole number from 0 to 65535 is needed")
endif()
if(NOT commit_time MATCHES "^[0-9]+$")
    set(commit_time 315532800)
endif()

set(TEMPOLIFT_BUILD_NUMBER ${build_number})
set(TEMPOLIFT_VERSION "${PROJECT_VERSION}.${build_number}")
set(TEMPOLIFT_COMMIT_TIME ${commit_time})

# Who holds the copyright (LICENSE's holders) and the line that says so, in
# French as the program speaks: --version, the Windows files and installer.
set(TEMPOLIFT_AUTHORS_FR "les développeurs de tempolift")
set(TEMPOLIFT_COPYRIGHT_FR "Copyright © 2026 ${TEMPOLIFT_AUTHORS_FR}")
