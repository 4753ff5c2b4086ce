#pragma once
// The "+1" pop-up on a kill icon: every time the icon is shown it reads "+1" and hides the icon after
// a while of game time. PointsCount sits on the kill icon, HeadShootPointsCountAnimation on the
// head-shot one; they differ only in their count's end and how long the icon stays.
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/routine.h"
#include "platform/ui/text.h"

namespace precinct {

class PointsPopup : public Component {
public:
    Handle<Text> points;  // set in the scene

    void listFields(FieldVisitor& f) const override;
    void onEnable() override;

    // A count-up towards 10 that the game never calls: each call starts again from 1, advances
    // `lerp` by the frame's game time over `duration` and shows "+" and the integer part of the blend
    // from 1 to 10 at `lerp`, which is not clamped.
    void startAnimatePoints();

    // Deactivates this object.
    void hide();

    int score = 0;
    int scoreTo = 0;
    float lerp = 0;
    float duration = 0.6f;

protected:
    PointsPopup(int countTo, float shownFor) : countTo_(countTo), shownFor_(shownFor) {}

private:
    void show();
    Routine hideLater();

    int countTo_;
    float shownFor_;
};

class PointsCount : public PointsPopup {
public:
    static constexpr int kCountTo = 10;
    static constexpr float kShownFor = 1.2f;
    PointsCount() : PointsPopup(kCountTo, kShownFor) {}
};

class HeadShootPointsCountAnimation : public PointsPopup {
public:
    static constexpr int kCountTo = 20;
    static constexpr float kShownFor = 1.3f;
    HeadShootPointsCountAnimation() : PointsPopup(kCountTo, kShownFor) {}
};

}  // namespace precinct
