#pragma once
// Names one voice of the audio engine's pool. Reads as gone once that voice has ended or was taken
// for another sound (the generation no longer matches).
#include <cstdint>

namespace precinct {

struct VoiceId {
    std::uint32_t index = UINT32_MAX;
    std::uint32_t generation = 0;  // 0 never names a voice
    friend bool operator==(VoiceId, VoiceId) = default;
};

}  // namespace precinct
