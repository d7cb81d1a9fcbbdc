# Layers enforced by the build.
#
# Every library under src/ sees only its own headers and those of the layers it links (and the
# layers those link), so an include that reaches upwards does not compile. Each library gets a
# folder of the build tree, layers/<library>/, holding symbolic links to exactly those source
# folders, and that folder is its only include directory from src/. The include paths in the code
# stay as they are ("game/game.h", "platform/engine/engine.h").
#
# Call sparkhollow_layer(<library> <folder below src/>) after the library's
# target_link_libraries: what it may see follows from what it links.

# A source folder whose subfolders are layers of their own (src/platform holds the interfaces
# and, below them, the engine and the backends): it is linked file by file, so that seeing the
# interfaces does not show the layers inside it.
function(_sparkhollow_link_layer root folder)
  set(source "${PROJECT_SOURCE_DIR}/src/${folder}")
  set(target "${root}/${folder}")
  get_filename_component(parent "${target}" DIRECTORY)
  file(MAKE_DIRECTORY "${parent}")
  file(GLOB subfolders LIST_DIRECTORIES true "${source}/*")
  set(hasSubfolders FALSE)
  foreach(entry IN LISTS subfolders)
    if(IS_DIRECTORY "${entry}")
      set(hasSubfolders TRUE)
    endif()
  endforeach()
  if(NOT hasSubfolders)
    file(CREATE_LINK "${source}" "${target}" SYMBOLIC)
    return()
  endif()
  file(MAKE_DIRECTORY "${target}")
  # Re-run the configuration when a header is added, so the new one is linked too.
  file(GLOB headers CONFIGURE_DEPENDS "${source}/*.h")
  foreach(header IN LISTS headers)
    get_filename_component(name "${header}" NAME)
    file(CREATE_LINK "${header}" "${target}/${name}" SYMBOLIC)
  endforeach()
endfunction()

function(sparkhollow_layer library folder)
  set(layers "${folder}")
  get_target_property(links ${library} LINK_LIBRARIES)
  foreach(link IN LISTS links)
    if(TARGET ${link})
      get_target_property(below ${link} SPARKHOLLOW_LAYERS)
      if(below)
        list(APPEND layers ${below})
      endif()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES layers)
  set_target_properties(${library} PROPERTIES SPARKHOLLOW_LAYERS "${layers}")

  set(root "${PROJECT_BINARY_DIR}/layers/${library}")
  file(REMOVE_RECURSE "${root}")
  file(MAKE_DIRECTORY "${root}")
  foreach(layer IN LISTS layers)
    _sparkhollow_link_layer("${root}" "${layer}")
  endforeach()
  set_target_properties(${library} PROPERTIES SPARKHOLLOW_INCLUDE_ROOT "${root}")
  target_include_directories(${library} PUBLIC "${root}")
endfunction()
