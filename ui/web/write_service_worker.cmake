# Writes the service worker from its template: the site's files to keep, and
# a fingerprint of their contents that names the cache.
#   cmake -DSITE=<dir> -DTEMPLATE=<file> -DOUTPUT=<file> "-DFILES=a;b;..." -P write_service_worker.cmake
set(fingerprints "")
set(quoted "'./'")
foreach(file IN LISTS FILES)
    file(SHA256 "${SITE}/${file}" hash)
    string(APPEND fingerprints "${file} ${hash}\n")
    string(APPEND quoted ", '${file}'")
endforeach()
string(SHA256 fingerprint "${fingerprints}")
string(SUBSTRING "${fingerprint}" 0 16 ZARVEL_SITE_FINGERPRINT)
set(ZARVEL_SITE_FILES "${quoted}")
configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
