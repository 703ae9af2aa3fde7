# Run by CTest: makes the language files and the key list from texts.txt into a fresh folder with the
# same builder as tools/content/data/build.sh and compares them byte for byte with the committed ones,
# so that a text changed in the source without running the builder fails the tests.
#   cmake -DPYTHON=<python3> -DSOURCE=<repository> -DFOLDER=<scratch folder> -P check_texts.cmake
if(NOT PYTHON)
  message(FATAL_ERROR "python3 is needed to build the language files (tools/install-deps.sh installs it)")
endif()
file(REMOVE_RECURSE "${FOLDER}")
execute_process(COMMAND "${PYTHON}" "${SOURCE}/tools/content/data/build_texts.py" --into "${FOLDER}"
                RESULT_VARIABLE built)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "tools/content/data/build_texts.py refused texts.txt")
endif()
set(differ "")
foreach(pair "English.xml;Resources/Languages/English.xml" "German.xml;Resources/Languages/German.xml"
             "keys.tsv;tools/content/data/keys.tsv")
  list(GET pair 0 made)
  list(GET pair 1 committed)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${FOLDER}/${made}" "${SOURCE}/${committed}"
                  RESULT_VARIABLE different)
  if(NOT different EQUAL 0)
    list(APPEND differ "${committed}")
  endif()
endforeach()
if(differ)
  list(JOIN differ ", " differ)
  message(FATAL_ERROR "not what tools/content/data/build_texts.py makes of texts.txt: ${differ} "
                      "(run tools/content/data/build.sh and commit what it writes)")
endif()
file(REMOVE_RECURSE "${FOLDER}")
