#include "player/fps_player.h"

namespace precinct {

void FPSPlayer::ApplyDamage(float, SceneObject*, bool) {}
void FPSPlayer::ApplyDamageEmerald(const DamagePacket&) {}
void FPSPlayer::HealPlayer(float, bool) {}
void FPSPlayer::SetHealth(float amount) { hitPoints = amount; }
void FPSPlayer::UpdateHunger(float) {}
void FPSPlayer::UpdateThirst(float) {}
void FPSPlayer::Die() {}
void FPSPlayer::RestartMap() {}
Routine FPSPlayer::ActivateBulletTime(float) { co_return; }
void FPSPlayer::UpdateHitTime() {}
void FPSPlayer::UpdateHitmarker() {}
void FPSPlayer::UpdateReticle(bool) {}
void FPSPlayer::onStart() {}
void FPSPlayer::onFrame() {}
void FPSPlayer::onAfterFrame() {}
void FPSPlayer::onMessage(Message, SceneObject*) {}
void FPSPlayer::refreshHealthReadouts() {}
Routine FPSPlayer::deathSequence() { co_return; }

}  // namespace precinct
