#include "player/fps_rigid_body_walker.h"

namespace precinct {

void FPSRigidBodyWalker::CalculateFallingDamage(float) {}
void FPSRigidBodyWalker::onEnable() {}
void FPSRigidBodyWalker::onStart() {}
void FPSRigidBodyWalker::onFrame() {}
void FPSRigidBodyWalker::onPhysicsStep() {}
void FPSRigidBodyWalker::onContactEnter(const Contact&) {}
void FPSRigidBodyWalker::onContactStay(const Contact&) {}
void FPSRigidBodyWalker::onContactExit(const Contact&) {}

}  // namespace precinct
