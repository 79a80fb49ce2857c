# Run by CPack once the package is written (CPACK_POST_BUILD_SCRIPTS). CPack's DEB generator
# gives every package that holds a shared library a postinst and a postrm that call ldconfig,
# and offers no switch against it. Debian wants the ldconfig trigger instead (packaging/
# triggers), and the scripts have nothing else to do: the package is written again without
# them, everything else as it was.
find_program(DPKG_DEB dpkg-deb REQUIRED)
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  if(NOT deb MATCHES "\\.deb$")
    continue()
  endif()
  set(tree ${deb}.tree)
  file(REMOVE_RECURSE ${tree})
  execute_process(COMMAND ${DPKG_DEB} --raw-extract ${deb} ${tree} COMMAND_ERROR_IS_FATAL ANY)
  foreach(script postinst postrm)
    set(path ${tree}/DEBIAN/${script})
    if(NOT EXISTS ${path})
      continue()
    endif()
    # Only CPack's own script goes: nothing in it but the shell's lines and ldconfig.
    file(READ ${path} text)
    string(REGEX REPLACE "#!/bin/sh|set -e|if \\[ \"[$]1\" = \"[a-z]+\" \\]; then|ldconfig|fi|[ \t\n]"
      "" rest "${text}")
    if(NOT rest STREQUAL "")
      message(FATAL_ERROR "${script} of ${deb} does more than call ldconfig:\n${text}")
    endif()
    file(REMOVE ${path})
  endforeach()
  execute_process(COMMAND ${DPKG_DEB} --root-owner-group --build ${tree} ${deb}
    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE ${tree})
endforeach()
