# Included by CMakeLists.txt: what a release carries besides the binary and
# the man page, and the facts about it that the man page and the Debian
# package take.

# Who makes the packages; also the signature of their changelog entries.
set(FENK_MAINTAINER "fenk maintainers <maintainers@fenk.example>")

# FENK_RELEASE_DATE, shown by the man page: the date of this version's entry
# in CHANGELOG.md, which must be its newest entry.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/CHANGELOG.md)
file(STRINGS ${CMAKE_SOURCE_DIR}/CHANGELOG.md fenk_headings REGEX "^## ")
list(APPEND fenk_headings "(none)")
list(GET fenk_headings 0 fenk_newest)
if(NOT fenk_newest MATCHES "^## ([^ ]+) - ([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])$"
   OR NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "CHANGELOG.md: the newest entry's heading is \"${fenk_newest}\"; "
                      "for this version it must read \"## ${PROJECT_VERSION} - YYYY-MM-DD\"")
endif()
set(FENK_RELEASE_DATE ${CMAKE_MATCH_2})

# FENK_RELEASE_EPOCH: midnight UTC of that date, in seconds since 1970: the
# time of every file in the packages (SOURCE_DATE_EPOCH), so that the same
# sources give the same bytes. Days counted in years that begin in March,
# where the leap day falls last.
string(REGEX MATCH "^([0-9]+)-([0-9]+)-([0-9]+)$" _ ${FENK_RELEASE_DATE})
set(y ${CMAKE_MATCH_1})
math(EXPR m "${CMAKE_MATCH_2}")
math(EXPR d "${CMAKE_MATCH_3}")
if(m LESS_EQUAL 2)
  math(EXPR y "${y} - 1")
  math(EXPR m "${m} + 9")
else()
  math(EXPR m "${m} - 3")
endif()
math(EXPR FENK_RELEASE_EPOCH
     "(${y} * 365 + ${y} / 4 - ${y} / 100 + ${y} / 400 + (153 * ${m} + 2) / 5 + ${d} - 719469) * 86400")

# /usr/share/doc/fenk as Debian lays it out: the license as a machine-readable
# copyright file, and CHANGELOG.md as a Debian changelog. make install places
# them too, so that the license goes with every copy.
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/changelog.gz
  COMMAND sh ${CMAKE_SOURCE_DIR}/pkg/changelog.sh ${CMAKE_SOURCE_DIR}/CHANGELOG.md
          "${FENK_MAINTAINER}" ${CMAKE_BINARY_DIR}/changelog.gz
  DEPENDS ${CMAKE_SOURCE_DIR}/CHANGELOG.md ${CMAKE_SOURCE_DIR}/pkg/changelog.sh
  VERBATIM)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/copyright
  COMMAND sh ${CMAKE_SOURCE_DIR}/pkg/copyright.sh ${CMAKE_SOURCE_DIR}/LICENSE
          ${CMAKE_BINARY_DIR}/copyright
  DEPENDS ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/pkg/copyright.sh
  VERBATIM)
add_custom_target(release_docs ALL
  DEPENDS ${CMAKE_BINARY_DIR}/changelog.gz ${CMAKE_BINARY_DIR}/copyright)
install(FILES ${CMAKE_BINARY_DIR}/copyright ${CMAKE_BINARY_DIR}/changelog.gz
        DESTINATION share/doc/fenk)

# The completions of fenk, where bash-completion, zsh and fish look for them
# under a prefix: zsh's own site-functions, on its default fpath for
# /usr/local in every distribution. The Debian package moves zsh's to
# Debian's folder for packages (pkg/prepack.cmake). dir's completion is in
# the hooks.
install(FILES ${CMAKE_SOURCE_DIR}/completions/fenk.bash
        DESTINATION share/bash-completion/completions RENAME fenk)
install(FILES ${CMAKE_SOURCE_DIR}/completions/_fenk DESTINATION share/zsh/site-functions)
install(FILES ${CMAKE_SOURCE_DIR}/completions/fenk.fish DESTINATION share/fish/vendor_completions.d)

# The architecture built for, as Debian names it, and what pkg/dist.sh reads
# from this build to pack a release of it (`make dist`): the version, its
# date and its time stamp, the architecture as the kernel names it (uname -m,
# as in the names of the archive and the RPM package), and the strip program
# for its binary.
if(CMAKE_SYSTEM_PROCESSOR STREQUAL x86_64)
  set(FENK_DEB_ARCH amd64)
elseif(CMAKE_SYSTEM_PROCESSOR STREQUAL aarch64)
  set(FENK_DEB_ARCH arm64)
endif()
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/dist.facts @ONLY CONTENT
     "version=@PROJECT_VERSION@ date=@FENK_RELEASE_DATE@ epoch=@FENK_RELEASE_EPOCH@ arch=@CMAKE_SYSTEM_PROCESSOR@
deb_arch=@FENK_DEB_ARCH@ maintainer='@FENK_MAINTAINER@' strip='@CMAKE_STRIP@'
")

# The package alone also holds pkg/lintian-overrides; pkg/prepack.cmake adds
# them to the tree that CPack stages, moves the zsh completion to Debian's
# folder, strips the binary as Debian does, and dates every member.
set(CPACK_FENK_LINTIAN_OVERRIDES ${CMAKE_SOURCE_DIR}/pkg/lintian-overrides)
set(CPACK_FENK_STRIP ${CMAKE_STRIP})
set(CPACK_FENK_SOURCE_DATE_EPOCH ${FENK_RELEASE_EPOCH})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/pkg/prepack.cmake)
