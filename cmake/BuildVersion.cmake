# Writes OUT, a source file with the build version: the project version and the commit it was
# built from ("+dirty." and a hash of the changes when the tree had uncommitted ones). Run at every build; the file is rewritten only
# when the version changed, so an unchanged build relinks nothing.
#   cmake -DSOURCE=dir -DVERSION=x.y.z -DOUT=file -P BuildVersion.cmake
set(commit "")
find_package(Git QUIET)
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE} rev-parse --short=12 HEAD
                  OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE rc)
  if(rc EQUAL 0)
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE} status --porcelain --untracked-files=no
                    OUTPUT_VARIABLE changes OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(changes)
      # Two builds with different uncommitted changes are different builds: name the changes.
      execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE} diff HEAD
                      OUTPUT_VARIABLE diff ERROR_QUIET)
      string(SHA1 diff_hash "${diff}")
      string(SUBSTRING "${diff_hash}" 0 8 diff_hash)
      set(commit "${commit}+dirty.${diff_hash}")
    endif()
  else()
    set(commit "")
  endif()
endif()
if(commit)
  set(version "${VERSION}+${commit}")
else()
  set(version "${VERSION}")
endif()
set(text "// Written by cmake/BuildVersion.cmake at build time.\n#include \"app/BuildVersion.h\"\n\nnamespace rr {\nconst char* buildVersion() { return \"${version}\"; }\n} // namespace rr\n")
if(EXISTS ${OUT})
  file(READ ${OUT} old)
endif()
if(NOT old STREQUAL text)
  file(WRITE ${OUT} "${text}")
endif()
