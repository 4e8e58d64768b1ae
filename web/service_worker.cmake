# Writes the site's service worker from its template: the list of the files
# it keeps, and a version made of their contents.
#   cmake -DSITE=dir -DTEMPLATE=file -DFILES=a;b;... -P service_worker.cmake
set(contents "")
set(quoted "\"./\"")
foreach(file IN LISTS FILES)
    file(SHA256 "${SITE}/${file}" hash)
    string(APPEND contents "${file} ${hash}\n")
    string(APPEND quoted ", \"${file}\"")
endforeach()
string(SHA256 version "${contents}")
string(SUBSTRING "${version}" 0 16 SITE_VERSION)
set(SITE_FILES "${quoted}")
configure_file("${TEMPLATE}" "${SITE}/service-worker.js" @ONLY)
