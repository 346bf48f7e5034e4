# One static library per folder, each linking only the folders below it:
# common and input at the bottom, then book, then imagelist, settings,
# render, fileops, library, then app, then ui. Each sees the headers of its own folder and of the
# folders below it only (a tree of links in the build folder per library), so
# that an include pointing up fails to build; Layers.cmake catches the
# spellings a search path cannot stop ("../app/...").
set(FOLVANE_LAYERS common input book imagelist settings render fileops library app ui)
set(FOLVANE_LAYERS_BELOW_common "")
set(FOLVANE_LAYERS_BELOW_input common)
set(FOLVANE_LAYERS_BELOW_book common)
set(FOLVANE_LAYERS_BELOW_imagelist common book)
set(FOLVANE_LAYERS_BELOW_settings common input)
set(FOLVANE_LAYERS_BELOW_render common book imagelist)
set(FOLVANE_LAYERS_BELOW_fileops common)
set(FOLVANE_LAYERS_BELOW_library common)
set(FOLVANE_LAYERS_BELOW_app common input book imagelist settings render fileops library)
set(FOLVANE_LAYERS_BELOW_ui common input book imagelist settings render fileops library app)
# What a layer's own files (and its tests) may include, and all its tree of
# links holds, where that is less than the folders it links: the widgets ask
# the app, never the books, lists or slots behind it, so the app headers they
# include name those by declaration only.
set(FOLVANE_LAYERS_INCLUDED_ui common input settings app ui)

# The folder of header links through which code of that layer (or a test of
# it) sees the sources: its own folder and those below it, or only those it
# may include where that is less. A link a build folder kept from an earlier
# list goes, so that the tree holds exactly what the list says.
function(folvane_layer_headers target layer)
  set(tree ${PROJECT_BINARY_DIR}/layers/${layer})
  if(DEFINED FOLVANE_LAYERS_INCLUDED_${layer})
    set(folders ${FOLVANE_LAYERS_INCLUDED_${layer}})
  else()
    set(folders ${layer} ${FOLVANE_LAYERS_BELOW_${layer}})
  endif()
  file(MAKE_DIRECTORY ${tree})
  file(GLOB present RELATIVE ${tree} ${tree}/*)
  foreach(entry ${present})
    if(NOT entry IN_LIST folders)
      file(REMOVE ${tree}/${entry})
    endif()
  endforeach()
  foreach(folder ${folders})
    if(NOT EXISTS ${tree}/${folder})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${folder} ${tree}/${folder} SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(${target} PRIVATE ${tree})
endfunction()

function(folvane_layer layer)
  add_library(folvane_${layer} STATIC ${ARGN})
  folvane_layer_headers(folvane_${layer} ${layer})
  foreach(below ${FOLVANE_LAYERS_BELOW_${layer}})
    target_link_libraries(folvane_${layer} PUBLIC folvane_${below})
  endforeach()
  target_link_libraries(folvane_${layer} PRIVATE folvane_warnings)
endfunction()


# Folders of programs that use no project header.
set(FOLVANE_LEAF_FOLDERS tools launcher)
