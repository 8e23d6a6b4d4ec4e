# kdsp_version: the version text every program reports, the project version
# plus `git describe` when built from a checkout. The header is rewritten on
# each build only when the text changes, so a new commit recompiles the few
# files that print it and nothing else.

set(KDSP_VERSION_HEADER ${PROJECT_BINARY_DIR}/generated/kdsp/version.h)
add_custom_target(kdsp_version_header
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DOUTPUT=${KDSP_VERSION_HEADER}
          -DVERSION=${PROJECT_VERSION} -P ${CMAKE_CURRENT_LIST_DIR}/WriteVersionHeader.cmake
  BYPRODUCTS ${KDSP_VERSION_HEADER}
  VERBATIM)

add_library(kdsp_version INTERFACE)
target_include_directories(kdsp_version INTERFACE ${PROJECT_BINARY_DIR}/generated)
add_dependencies(kdsp_version kdsp_version_header)
