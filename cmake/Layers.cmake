# The layers of the program, lowest first: each layer's folder and the layers it may use, all of
# them below it. The expression evaluator is an engine of its own that only the commands use. The
# build gives each layer's library only the headers of its own folder and of the layers it links,
# and CheckLayers.cmake refuses an include of a layer it may not use, in whatever form.
set(MOZHOU_LAYERS engines evaluator platform printing commands tools app)
set(MOZHOU_LAYER_engines_FOLDER conversion)
set(MOZHOU_LAYER_engines_USES "")
set(MOZHOU_LAYER_evaluator_FOLDER evaluator)
set(MOZHOU_LAYER_evaluator_USES engines)
set(MOZHOU_LAYER_platform_FOLDER platform)
set(MOZHOU_LAYER_platform_USES engines)
set(MOZHOU_LAYER_printing_FOLDER printing)
set(MOZHOU_LAYER_printing_USES engines platform)
set(MOZHOU_LAYER_commands_FOLDER commands)
set(MOZHOU_LAYER_commands_USES engines evaluator platform printing)
set(MOZHOU_LAYER_tools_FOLDER tools)
set(MOZHOU_LAYER_tools_USES engines platform printing commands)
set(MOZHOU_LAYER_app_FOLDER app)
set(MOZHOU_LAYER_app_USES engines platform printing commands tools)

# The layer a path below the source folder belongs to (the deepest layer folder holding it), or
# nothing for a path outside every layer.
function(mozhou_layer_of path result)
  set(found "")
  set(depth -1)
  foreach(layer IN LISTS MOZHOU_LAYERS)
    set(folder ${MOZHOU_LAYER_${layer}_FOLDER})
    string(LENGTH "${folder}" length)
    if((path STREQUAL folder OR path MATCHES "^${folder}/") AND length GREATER depth)
      set(found ${layer})
      set(depth ${length})
    endif()
  endforeach()
  set(${result} "${found}" PARENT_SCOPE)
endfunction()

# The layers a layer may include: itself and the layers it uses.
function(mozhou_layers_allowed layer result)
  set(${result} ${layer} ${MOZHOU_LAYER_${layer}_USES} PARENT_SCOPE)
endfunction()

# Gives a layer's library the headers of its own folder, from the top of the tree, through a
# folder of its own in the build, and checks its includes before it is compiled. The layers it
# uses come with the libraries it links.
function(mozhou_layer_library target layer)
  set(folder ${MOZHOU_LAYER_${layer}_FOLDER})
  set(root ${CMAKE_BINARY_DIR}/layer-headers/${layer})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${root})

  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.h ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  set(stamp ${CMAKE_BINARY_DIR}/layer-checks/${layer}.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DLAYER=${layer} -DSTAMP=${stamp}
            -P ${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake
    DEPENDS ${sources} ${PROJECT_SOURCE_DIR}/cmake/Layers.cmake ${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake
    COMMENT "Checking that the includes of ${folder}/ go down the layers")
  add_custom_target(${target}_layer_check DEPENDS ${stamp})
  add_dependencies(${target} ${target}_layer_check)
endfunction()
