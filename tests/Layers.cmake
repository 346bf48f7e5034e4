# Fails when a source file under SRC includes a project header from a folder
# that is not its own or below it, in any spelling: quotes or angle brackets,
# spaces around "#" and "include", paths relative to the file ("../app/x.h"),
# files in sub-folders (their top folder's layer), and top folders that have
# no layer. The layers are those the build uses.
#   cmake -DROOT=<repository> -DSRC=<folder> [-DEXPECT=<files>] -P Layers.cmake
# With EXPECT (paths relative to SRC), exactly those files must fail.
cmake_minimum_required(VERSION 3.25)
include(${ROOT}/cmake/FolvaneLayers.cmake)

set(top_folders ${FOLVANE_LAYERS} ${FOLVANE_LEAF_FOLDERS})
file(GLOB_RECURSE sources RELATIVE ${SRC}
     "${SRC}/*.h" "${SRC}/*.hpp" "${SRC}/*.inl" "${SRC}/*.c" "${SRC}/*.cc" "${SRC}/*.cpp")
file(GLOB children RELATIVE ${SRC} "${SRC}/*")

set(failures "")
set(failed_files "")
foreach(source ${sources})
  string(REGEX MATCH "^[^/]+" layer "${source}")
  if(layer STREQUAL source)
    continue() # a file beside the folders
  endif()
  if(NOT layer IN_LIST top_folders)
    string(APPEND failures "\n  ${source}: the folder ${layer} has no layer")
    list(APPEND failed_files ${source})
    continue()
  endif()
  set(allowed ${layer} ${FOLVANE_LAYERS_BELOW_${layer}})
  get_filename_component(dir "${SRC}/${source}" DIRECTORY)
  file(STRINGS "${SRC}/${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*" "\\1" name "${line}")
    set(target "")
    if(name MATCHES "^\\.\\.?/" OR EXISTS "${dir}/${name}")
      cmake_path(SET resolved NORMALIZE "${dir}/${name}")
      cmake_path(IS_PREFIX SRC "${resolved}" NORMALIZE inside)
      if(inside)
        file(RELATIVE_PATH relative "${SRC}" "${resolved}")
        string(REGEX MATCH "^[^/]+" target "${relative}")
      endif()
    else()
      string(REGEX MATCH "^[^/]+" first "${name}")
      if(NOT first STREQUAL name AND (first IN_LIST top_folders OR first IN_LIST children))
        set(target ${first})
      endif()
    endif()
    if(target AND NOT target IN_LIST allowed)
      string(APPEND failures "\n  ${source}: ${line}")
      list(APPEND failed_files ${source})
    endif()
  endforeach()
endforeach()

if(DEFINED EXPECT)
  list(REMOVE_DUPLICATES failed_files)
  list(SORT failed_files)
  set(expected ${EXPECT})
  list(SORT expected)
  if(NOT failed_files STREQUAL expected)
    message(FATAL_ERROR "Expected to fail: ${expected}\nFailed: ${failed_files}${failures}")
  endif()
elseif(failures)
  message(FATAL_ERROR "Includes that point up:${failures}")
endif()
