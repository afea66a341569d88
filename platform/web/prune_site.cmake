# Takes out of the site folder SITE every file that is not in KEEP (the names
# the build makes), such as an older build's modules, so that the folder
# holds exactly the page that is built.
#
#   cmake -DSITE=DIR -DKEEP="name;name..." -P prune_site.cmake
file(GLOB found RELATIVE ${SITE} ${SITE}/*)
foreach(name IN LISTS found)
  list(FIND KEEP ${name} kept)
  if(kept EQUAL -1 AND NOT IS_DIRECTORY ${SITE}/${name})
    file(REMOVE ${SITE}/${name})
  endif()
endforeach()
