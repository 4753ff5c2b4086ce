#pragma once
// A goal trigger of the play scene: a "Player"-tagged collider entering its trigger volume records
// the unlock and, one second of game time later, opens the goal's own completion panel and stops
// time. It pays no coins; it adds 200 to the goal score "Secore". Reaching the goal is the mission's
// outcome through Level_Manager::settleOutcome: a mission already failed or won by its kills ignores
// the goal, while every entry into a goal that settled it plays the entry again.
#include "platform/audio/audio_source.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/routine.h"
#include "platform/scene_object.h"

namespace precinct {

class LevelComplete : public Component {
public:
    // Set in the scene.
    ObjectHandle complete;              // the goal's completion panel
    ObjectHandle particals;             // shown on entry
    Handle<AudioSource> completesound;  // played on entry

    static constexpr int kGoalScore = 200;
    static constexpr float kPanelDelay = 1;

    void listFields(FieldVisitor& f) const override;
    void onTriggerEnter(Collider& other) override;

    // Bound in the scene, never run by the goal itself: asks the ad facade to load an interstitial.
    void start();

private:
    Routine goalRoutine();

    int a = 0;             // the mission number, from "Levels" at each entry
    bool reached = false;  // this goal settled the outcome
};

}  // namespace precinct
