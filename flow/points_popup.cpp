/*
 * Writes "+1" on a kill icon each time its object is enabled and switches the object off again
 * after `shownFor_` seconds. onEnable resets the count and starts hideLater, which ends in hide.
 */
#include "flow/points_popup.h"

#include "common/formats.h"
#include "platform/fields.h"
#include "platform/scene_object.h"
#include "platform/time.h"

namespace precinct {
namespace {

constexpr int kAnimateFrom = 1;
constexpr int kAnimateTo = 10;
// Room for "+" and any int.
constexpr std::size_t kPointsCapacity = 16;

}  // namespace

void PointsPopup::onEnable() {
    lerp = 0;
    score = kAnimateFrom;
    scoreTo = countTo_;
    show();
    startRoutine("hide", hideLater());
}

void PointsPopup::startAnimatePoints() {
    score = kAnimateFrom;
    scoreTo = kAnimateTo;
    lerp += time().frameTime() / duration;
    const float blend = static_cast<float>(score) + static_cast<float>(scoreTo - score) * lerp;
    score = static_cast<int>(blend);
    show();
}

void PointsPopup::show() {
    Text* text = points.get();
    if (!text) return;
    // The text is rewritten in place: assign keeps the capacity reserved here, so later pop-ups
    // need no new allocation.
    text->text.reserve(kPointsCapacity);
    text->text.assign(1, '+');
    appendInt(text->text, score);
}

Routine PointsPopup::hideLater() {
    co_await waitSeconds(shownFor_);
    hide();
}

// Switching the whole object off is what lets the next activation run onEnable again.
void PointsPopup::hide() {
    object().setActive(false);
}

void PointsPopup::listFields(FieldVisitor& f) const {
    f.field("points", points);
    f.field("score", score);
    f.field("scoreTo", scoreTo);
    f.field("lerp", lerp);
    f.field("duration", duration);
}

}  // namespace precinct
