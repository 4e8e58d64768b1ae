# Makes the two Windows packages from a cross build: the zip (unpack anywhere
# and run) and the installer, with its uninstaller. The same sources give the
# same bytes: every file time is EPOCH (the time of the last commit, or
# SOURCE_DATE_EPOCH: packaging/version.cmake), the entries go in a fixed
# order, and the executables carry no link time.
#
# cmake -DBUILD_DIR=... -DVERSION=... -DEPOCH=... -DMAKENSIS=... -DRUNNING_MUTEX=... -DSUMMARY=...
#       -DPUBLISHER=... -DCOPYRIGHT=... -P make_packages.cmake
#   writes BUILD_DIR/tempolift-VERSION-win64.zip and
#          BUILD_DIR/tempolift-VERSION-win64-setup.exe
set(name tempolift-${VERSION}-win64)
set(stage ${BUILD_DIR}/package)
set(program_dir ${stage}/${name})
get_filename_component(here ${CMAKE_CURRENT_LIST_FILE} DIRECTORY)

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${ARGN}\n${output}")
    endif()
endfunction()

# Zip entries hold local times; these are the same wherever they are made.
set(ENV{TZ} UTC)
function(fix_times)
    run(touch -h -d @${EPOCH} ${ARGN})
endfunction()

file(REMOVE_RECURSE ${stage})
# strip writes the time it runs into a PE header unless told a time: none,
# as the linker leaves it.
set(ENV{SOURCE_DATE_EPOCH} 0)
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${program_dir} --strip)
# A build that did not find Qt for Windows has no window to package.
file(GLOB module ${program_dir}/*tempolift_gui.dll)
if(NOT module)
    message(FATAL_ERROR "no window module in ${program_dir}: the build found no Qt for Windows (make windows builds one)")
endif()

# The installer copies, and its uninstaller deletes, exactly the files of
# the program's folder, which the install rules keep flat: program_files.nsh
# gives each by its name to the step of the script that includes it.
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${program_dir} ${program_dir}/*)
list(SORT files)
set(file_lines "")
set(zip_entries "")
foreach(file IN LISTS files)
    if(file MATCHES "/")
        message(FATAL_ERROR "the installer takes no subfolder: ${file}")
    endif()
    string(APPEND file_lines "!insertmacro \${PROGRAM_FILE_STEP} \"${file}\"\n")
    list(APPEND zip_entries ${name}/${file})
endforeach()
file(WRITE ${stage}/program_files.nsh "${file_lines}")
fix_times(${program_dir} ${stage}/program_files.nsh)
list(TRANSFORM zip_entries PREPEND ${stage}/ OUTPUT_VARIABLE staged_files)
fix_times(${staged_files})

# Only this build's packages: those of an earlier version would be taken
# for it.
file(GLOB packages ${BUILD_DIR}/tempolift-*-win64.zip ${BUILD_DIR}/tempolift-*-win64-setup.exe)
if(packages)
    file(REMOVE ${packages})
endif()
# The archiver dates each entry (its DOS time and its three Unix times, the
# change time too) from SOURCE_DATE_EPOCH when it is set, and from the files
# otherwise.
set(ENV{SOURCE_DATE_EPOCH} ${EPOCH})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${BUILD_DIR}/${name}.zip --format=zip ${zip_entries}
                WORKING_DIRECTORY ${stage} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "could not write ${name}.zip")
endif()

set(nsis_defines -DVERSION=${VERSION} -DRUNNING_MUTEX=${RUNNING_MUTEX} -DPUBLISHER=${PUBLISHER}
    -DCOPYRIGHT=${COPYRIGHT} -DICON=${here}/tempolift.ico -DFILES=${stage})
run(${MAKENSIS} -V2 ${nsis_defines} -DOUTFILE=${stage}/uninstall.exe ${here}/uninstall.nsi)
fix_times(${stage}/uninstall.exe)
run(${MAKENSIS} -V2 ${nsis_defines} -DSTAGE=${program_dir} -DSUMMARY=${SUMMARY}
    -DOUTFILE=${BUILD_DIR}/${name}-setup.exe ${here}/tempolift.nsi)
