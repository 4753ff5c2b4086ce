#pragma once
// The three environments of the city, envirnment1 (day), envirnment2 (dusk) and envirnment3 (night),
// each inactive as built: a sun light and the sky, ambient light and fog it brings.
#include <array>

#include "flow/mission_table.h"
#include "platform/handle.h"
#include "platform/scene_object.h"

namespace precinct {

class Scene;

std::array<ObjectHandle, kEnvironmentCount> buildEnvironments(Scene& scene);

}  // namespace precinct
