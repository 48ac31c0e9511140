# Compiles one line, "#include HEADER", for each header with the given
# include directories, and fails unless every header compiles (EXPECT
# compiles) or every header is refused as not found (EXPECT refused): a
# layer that is reached without being linked, or a header that is not
# there at all, both fail the check.
#   cmake -DCOMPILER=... -DINCLUDES=a;b -DHEADERS=x.h;y.h -DEXPECT=refused -DSCRATCH=dir -P check_includes.cmake
file(MAKE_DIRECTORY ${SCRATCH})
set(flags -std=c++20 -fsyntax-only)
foreach(dir IN LISTS INCLUDES)
  list(APPEND flags -I${dir})
endforeach()
foreach(header IN LISTS HEADERS)
  string(MAKE_C_IDENTIFIER ${header} name)
  set(source ${SCRATCH}/${name}.cc)
  file(WRITE ${source} "#include \"${header}\"\n")
  execute_process(COMMAND ${COMPILER} ${flags} ${source} RESULT_VARIABLE status ERROR_VARIABLE errors)
  if(EXPECT STREQUAL "compiles" AND NOT status EQUAL 0)
    message(FATAL_ERROR "${header} does not compile where it should:\n${errors}")
  endif()
  if(EXPECT STREQUAL "refused")
    if(status EQUAL 0)
      message(FATAL_ERROR "${header} compiles where its layer is not linked")
    endif()
    string(FIND "${errors}" "${header}: No such file or directory" found)
    if(found EQUAL -1)
      message(FATAL_ERROR "${header} fails for another reason than not being found:\n${errors}")
    endif()
  endif()
  message(STATUS "${header}: ${EXPECT}")
endforeach()
