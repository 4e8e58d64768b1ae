# Unpacks the Windows zip as a user would, into a clean folder, and copies
# its executable alone into a folder of its own: the program on a machine
# where its window module cannot load, the one case on Windows where the text
# reports of a table and the usage text print.
# cmake -DZIP=... -DDESTINATION=... -DTEXT_ONLY=... -P unpack.cmake
if(NOT EXISTS ${ZIP})
    message(FATAL_ERROR "${ZIP} is missing: make windows writes it (make test runs it first)")
endif()
file(REMOVE_RECURSE ${DESTINATION} ${TEXT_ONLY})
file(ARCHIVE_EXTRACT INPUT ${ZIP} DESTINATION ${DESTINATION})
file(GLOB_RECURSE executable ${DESTINATION}/*/tempolift.exe)
file(COPY ${executable} DESTINATION ${TEXT_ONLY})
