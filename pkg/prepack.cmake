# Run by CPack after it has staged the installed files and before it packs
# them (CPACK_PRE_BUILD_SCRIPTS), on the staged tree:
set(root ${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})

# - the lintian overrides, which belong to the Debian package only, where
#   lintian reads them (file(INSTALL) would put them under DESTDIR, which
#   CPack has pointed at the staged tree already);
file(MAKE_DIRECTORY ${root}/share/lintian/overrides)
file(COPY_FILE ${CPACK_FENK_LINTIAN_OVERRIDES} ${root}/share/lintian/overrides/fenk)

# - zsh's completion in Debian's folder for the completions of packages,
#   /usr/share/zsh/vendor-completions (on Debian's fpath; site-functions is
#   left to the local administrator);
file(MAKE_DIRECTORY ${root}/share/zsh/vendor-completions)
file(RENAME ${root}/share/zsh/site-functions/_fenk ${root}/share/zsh/vendor-completions/_fenk)
file(REMOVE_RECURSE ${root}/share/zsh/site-functions)

# - modes that neither the umask nor the checkout decide: every folder 0755,
#   every file 0644 and the binary 0755, so that the package is the same
#   wherever it is built;
file(CHMOD_RECURSE ${CPACK_TEMPORARY_INSTALL_DIRECTORY}
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
     DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                           WORLD_READ WORLD_EXECUTE)
file(CHMOD ${root}/bin/fenk PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                                        GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# - the sections that Debian's own packaging strips and CPack's strip leaves:
#   the compiler's version string and the old note section.
execute_process(
  COMMAND ${CPACK_FENK_STRIP} --remove-section=.comment --remove-section=.note ${root}/bin/fenk
  COMMAND_ERROR_IS_FATAL ANY)

# - every member's time: the release date (a build's own time would give
#   each build other bytes), for make deb as for make dist.
set(ENV{SOURCE_DATE_EPOCH} ${CPACK_FENK_SOURCE_DATE_EPOCH})
