# Read by cpack before it makes a package (CPACK_PROJECT_CONFIG_FILE): every
# file, folder and archive member of the package is stamped with the time of
# the source rather than the time of the build.
include("${CMAKE_CURRENT_LIST_DIR}/source_date_epoch.cmake")
square_source_date_epoch("${CPACK_SQUARE_SOURCE_DIR}" epoch)
set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
