#pragma once
// The player's footstep sounds, on the camera rig (the main camera's parent): the clip lists and
// volumes per surface, the landing clips the walker plays and the ground the walker last stood on.
// Data only for now: choosing and playing a step comes later.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/audio/audio_clip.h"
#include "platform/component.h"
#include "platform/handle.h"

namespace precinct {

class AudioSource;
class FPSPlayer;
class FPSRigidBodyWalker;
class InputControl;
class Terrain;

class Footsteps : public Component {
public:
    // Found at start.
    Handle<FPSRigidBodyWalker> FPSWalkerComponent;
    Handle<FPSPlayer> FPSPlayerComponent;
    Handle<InputControl> InputComponent;
    ObjectHandle playerObj;

    std::string materialType;  // tag of the ground under the player; written by the walker
    float volumeAmt = 1.0f;    // volume of the last chosen step
    ClipRef footStepClip;      // the last chosen step
    int terrainIndex = 0;      // the last dominant terrain texture
    bool onTerrain = false;    // the ground under the player is the active terrain; written by the walker

    // Terrain texture indexes that count as each surface (-1: none), the step volume and the clips.
    // Dirt is tested first, so with the defaults texture 0 is dirt and no other texture matches.
    int dirtTerrainIndex1 = 0, dirtTerrainIndex2 = -1, dirtTerrainIndex3 = -1;
    float dirtStepVol = 1.0f;
    std::vector<ClipRef> dirtSteps;
    int stoneTerrainIndex1 = 0, stoneTerrainIndex2 = -1, stoneTerrainIndex3 = -1;
    float stoneStepVol = 1.0f;
    std::vector<ClipRef> stoneSteps;
    int grassTerrainIndex1 = 0, grassTerrainIndex2 = -1, grassTerrainIndex3 = -1;
    float grassStepVol = 1.0f;
    std::vector<ClipRef> grassSteps;
    int gravelTerrainIndex1 = 0, gravelTerrainIndex2 = -1, gravelTerrainIndex3 = -1;
    float gravelStepVol = 1.0f;
    std::vector<ClipRef> gravelSteps;
    int sandTerrainIndex1 = 0, sandTerrainIndex2 = -1, sandTerrainIndex3 = -1;
    float sandStepVol = 1.0f;
    std::vector<ClipRef> sandSteps;

    float defaultStepVol = 1.0f;  // any other surface
    std::vector<ClipRef> defaultSteps;
    float woodStepVol = 1.0f;  // tag "Wood"
    std::vector<ClipRef> woodSteps;
    float metalStepVol = 1.0f;  // tag "Metal"
    std::vector<ClipRef> metalSteps;
    float waterSoundVol = 1.0f;  // wading
    std::vector<ClipRef> waterSounds;
    float climbSoundVol = 1.0f;  // on a ladder
    std::vector<ClipRef> climbSounds;
    float proneStepVol = 1.0f;  // crawling
    std::vector<ClipRef> proneSteps;

    // Landing sounds, chosen by the walker; `waterLand` is also the water entry sound.
    ClipRef dirtLand, metalLand, woodLand, waterLand, stoneLand;

    float foliageRustleVol = 1.0f;  // read by the foliage volumes
    std::vector<ClipRef> foliageRustles;

    Handle<AudioSource> aSource;  // added to the player at start
    // The active terrain at start and its position; the terrain holds its own height and texture data.
    Handle<Terrain> terrain;
    glm::vec3 terrainPos{0.0f};
};

}  // namespace precinct
