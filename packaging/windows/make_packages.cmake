# Makes the two Windows packages from a cross build: the zip (unpack anywhere
# and run) and the installer.
#
# cmake -DBUILD_DIR=... -DVERSION=... -DMAKENSIS=... -P make_packages.cmake
#   writes BUILD_DIR/tempolift-VERSION-win64.zip and
#          BUILD_DIR/tempolift-VERSION-win64-setup.exe
set(name tempolift-${VERSION}-win64)
set(stage ${BUILD_DIR}/package)
set(program_dir ${stage}/${name})

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${ARGN}\n${output}")
    endif()
endfunction()

file(REMOVE_RECURSE ${stage})
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${program_dir} --strip)
# A build that did not find Qt for Windows has no window to package.
file(GLOB module ${program_dir}/*tempolift_gui.dll)
if(NOT module)
    message(FATAL_ERROR "no window module in ${program_dir}: the build found no Qt for Windows (make windows builds one)")
endif()

file(REMOVE ${BUILD_DIR}/${name}.zip)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${BUILD_DIR}/${name}.zip --format=zip ${name}
                WORKING_DIRECTORY ${stage} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "could not write ${name}.zip")
endif()

# The installer copies, and its uninstaller deletes, exactly the files of
# the program's folder, which the install rules keep flat.
file(GLOB_RECURSE files RELATIVE ${program_dir} ${program_dir}/*)
set(install_lines "")
set(uninstall_lines "")
foreach(file IN LISTS files)
    if(file MATCHES "/")
        message(FATAL_ERROR "the installer takes no subfolder: ${file}")
    endif()
    string(APPEND install_lines "File \"${program_dir}/${file}\"\n")
    string(APPEND uninstall_lines "Delete \"$INSTDIR\\${file}\"\n")
endforeach()
file(WRITE ${stage}/install_files.nsh "${install_lines}")
file(WRITE ${stage}/uninstall_files.nsh "${uninstall_lines}")

get_filename_component(here ${CMAKE_CURRENT_LIST_FILE} DIRECTORY)
run(${MAKENSIS} -V2 -DVERSION=${VERSION} -DSTAGE=${program_dir} -DFILES=${stage} -DICON=${here}/tempolift.ico
    -DOUTFILE=${BUILD_DIR}/${name}-setup.exe ${here}/tempolift.nsi)
