// Resources compiled into the executable (fonts, JSON documents, the icon).
// The build links each file's bytes under a symbol pair with qo_embed() from
// cmake/Embed.cmake; QO_RESOURCE(name) gives them as a view. The program reads
// no files of its own at run time, so this is the only way data comes in.
#pragma once

#include <string_view>

#define QO_RESOURCE_DECLARE(name)        \
  extern "C" const char qo_res_##name[]; \
  extern "C" const char qo_res_##name##_end[]

#define QO_RESOURCE(name) std::string_view(qo_res_##name, static_cast<size_t>(qo_res_##name##_end - qo_res_##name))
