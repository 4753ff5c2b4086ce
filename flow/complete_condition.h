#pragma once
// The win evaluator of the play scene: once the kill count reaches the running mission's kill target
// it hides the touch controls, records the unlock, pays the reward into "Coin" at once and, three
// seconds of game time later, opens the mission-complete panel and stops time. The win is the
// mission's outcome through Level_Manager::settleOutcome: a mission already failed or timed out
// disarms the evaluator, and a death after the win leaves the complete panel to it.
#include <string>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/routine.h"
#include "platform/scene_object.h"
#include "platform/ui/text.h"

namespace precinct {

class Complete_Condition : public Component {
public:
    // Set in the scene.
    ObjectHandle Complete_penal;
    Handle<Text> HeadShot;         // head-shot points: headSots x 20
    Handle<Text> Deathcount;       // kill points: deathCount x 10
    Handle<Text> grand_totaltext;  // the whole reward, digits grouped ("1,234")
    int mission_completion_coin = 0;
    bool True = false;  // the consent passed to the ad mediation service

    // Armed from creation; cleared once the mission has an outcome, so the win is handled once.
    bool check = true;

    void listFields(FieldVisitor& f) const override;
    void onStart() override;
    void onFrame() override;

    // The reward for the kills and head shots counted so far, the stored "mission" bonus and
    // `mission_completion_coin`: written to the three texts and added to "Coin". Returns the total.
    long long DisplayTotal();

    static constexpr int kKillPoints = 10;
    static constexpr int kHeadShotPoints = 20;
    // Written to "mission" when the panel opens: the bonus of the next reward.
    static constexpr int kNextMissionBonus = 200;
    static constexpr float kPanelDelay = 3;

private:
    void complete();
    Routine endRoutine();

    int a = 0;  // the mission number, from "Levels"
};

}  // namespace precinct
