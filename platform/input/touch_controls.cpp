/*
 * Source calls only record what was fed, `beginFrame` turns it into a snapshot, and the queries
 * read that snapshot, so a press or axis value fed mid-frame shows from the next `beginFrame` on.
 * Fingers are an extra layer on top: each is bound to a layout widget and feeds named controls
 * through the same `setButton` and `setAxis` as other sources. Look-zone motion is the exception,
 * gathered between frames and turned into a speed by `beginFrame` before it takes the snapshot.
 */
#include "platform/input/touch_controls.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "common/smoothing.h"
#include "platform/input/touch_layout.h"
#include "platform/log.h"

namespace precinct {
namespace {

// The cast to unsigned char keeps bytes above 127, as in UTF-8 names, from sign-extending and
// flipping the upper bits of the hash.
std::uint64_t nameHash(std::string_view name) {
    std::uint64_t h = 14695981039346656037ull;  // FNV-1a
    for (char c : name) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

ControlKind kindAt(std::size_t index) {
    return kControlNames[index].kind;
}

// With a step of 0.05 (3 per second at 60 frames per second), a smoothed 0.5 and a raw -1 give
// -0.05: the value drops to 0 first, then takes one step. A released axis does not glide back; it
// reads 0 at once.
float smoothTowards(float smoothed, float raw, float maxStep) {
    if (raw == 0.0f) return 0.0f;
    if ((raw > 0.0f && smoothed < 0.0f) || (raw < 0.0f && smoothed > 0.0f)) smoothed = 0.0f;
    return moveTowards(smoothed, raw, maxStep);
}

}  // namespace

const TouchControls::Control* TouchControls::lookUp(std::string_view name) const {
    const int index = findControl(name);
    if (index < 0) {
        noteUnknown(name);
        return nullptr;
    }
    return &controls_[static_cast<std::size_t>(index)];
}

TouchControls::Control* TouchControls::lookUp(std::string_view name) {
    return const_cast<Control*>(std::as_const(*this).lookUp(name));
}

// Const because the queries call it; only the mutable log state changes. Hashes fill the array
// from the front, so the search covers just the used part. Once it is full, new unknown names go
// unlogged.
void TouchControls::noteUnknown(std::string_view name) const {
    const std::uint64_t h = nameHash(name);
    const auto logged = unknownLogged_.begin() + static_cast<std::ptrdiff_t>(unknownLoggedCount_);
    if (std::find(unknownLogged_.begin(), logged, h) != logged) return;
    if (unknownLoggedCount_ == unknownLogged_.size()) return;
    unknownLogged_[unknownLoggedCount_++] = h;
    logWarning("unknown input control \"" + std::string(name) + "\" reads 0");
}

float TouchControls::axis(std::string_view name) const {
    const Control* c = lookUp(name);
    return c ? c->smoothed : 0.0f;
}

float TouchControls::axisRaw(std::string_view name) const {
    const Control* c = lookUp(name);
    return c ? c->raw : 0.0f;
}

bool TouchControls::held(std::string_view name) const {
    const Control* c = lookUp(name);
    return c && c->edges.held();
}

bool TouchControls::wentDown(std::string_view name) const {
    const Control* c = lookUp(name);
    return c && c->edges.wentDown();
}

bool TouchControls::wentUp(std::string_view name) const {
    const Control* c = lookUp(name);
    return c && c->edges.wentUp();
}

void TouchControls::setButton(std::string_view name, bool down) {
    Control* c = lookUp(name);
    if (!c) return;
    // `controls_` runs parallel to `kControlNames`, so the pointer's offset in the array is also
    // the index of its kind.
    if (kindAt(static_cast<std::size_t>(c - controls_.data())) == ControlKind::Button) {
        c->edges.feed(down);
    } else {
        setAxis(name, down ? 1.0f : 0.0f);
    }
}

void TouchControls::setAxis(std::string_view name, float value) {
    Control* c = lookUp(name);
    if (!c) return;
    // Must come before the switch: NaN compares unequal to 0 and would press a button,
    // `std::clamp` would let it through, and one NaN would spoil a mouse axis's whole sum.
    if (std::isnan(value)) value = 0.0f;
    switch (kindAt(static_cast<std::size_t>(c - controls_.data()))) {
        case ControlKind::Button:
            c->edges.feed(value != 0.0f);
            break;
        case ControlKind::Axis:
            c->fed = std::clamp(value, -1.0f, 1.0f);
            break;
        case ControlKind::MouseAxis:
            c->fed += value;
            break;
    }
}

void TouchControls::beginFrame(float unscaledDt) {
    // The look zone feeds its axes while a finger is on it, and 0 once in the frame after it lifts.
    const bool zoneFinger = std::any_of(fingers_.begin(), fingers_.end(), [](const Finger& f) {
        return f.widget >= 0 &&
               touchLayout()[static_cast<std::size_t>(f.widget)].kind == TouchWidgetKind::Zone;
    });
    // `lookFed_` alone is true in the one frame after the last fed motion, and that pass writes 0;
    // without it the axes would hold their last speed. After that the zone stops writing, leaving
    // the axes to other sources.
    if (lookTouched_ || lookFed_) {
        // Moving 0.005 of the screen width in 1/60 s is 0.3 screens per second, and 0.3 / 0.5
        // reads as 0.6. A frame of zero length gives 0 instead of a division by zero.
        const glm::vec2 speed = lookTouched_ && unscaledDt > 0.0f
                                    ? lookMotion_ / unscaledDt / kLookZoneFullSpeed
                                    : glm::vec2(0.0f);
        for (const TouchWidget& w : touchLayout()) {
            if (w.kind != TouchWidgetKind::Zone) continue;
            setAxis(w.axisX, speed.x);
            setAxis(w.axisY, speed.y);
        }
    }
    // Order matters: `lookFed_` takes the old flag before it is replaced. A finger still resting
    // on the zone keeps the flag set, so a motionless finger feeds 0.
    lookFed_ = lookTouched_;
    lookTouched_ = zoneFinger;
    lookMotion_ = glm::vec2(0.0f);

    const float maxStep = kAxisSmoothingRate * std::max(unscaledDt, 0.0f);
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        Control& c = controls_[i];
        switch (kindAt(i)) {
            case ControlKind::Button:
                c.edges.advance();
                c.raw = c.smoothed = c.edges.held() ? 1.0f : 0.0f;
                break;
            case ControlKind::Axis:
                // Fed before `advance`, so the edge appears in the same frame as the raw value
                // that caused it. `fed` is not cleared here, since a stick's level holds between
                // events.
                c.edges.feed(c.fed != 0.0f);
                c.edges.advance();
                c.raw = c.fed;
                c.smoothed = smoothTowards(c.smoothed, c.raw, maxStep);
                break;
            case ControlKind::MouseAxis:
                c.edges.feed(c.fed != 0.0f);
                c.edges.advance();
                c.raw = c.smoothed = c.fed;
                // Cleared once read, so each movement counts in one frame only.
                c.fed = 0.0f;
                break;
        }
    }
    back_.advance();
}

void TouchControls::setBack(bool down) {
    back_.feed(down);
}

void TouchControls::setCursorLockAllowed(bool allowed) {
    cursorLockAllowed_ = allowed;
    if (!allowed) cursorLocked_ = false;
}

// The widget test is needed because a lifted finger's slot keeps its old id; matching it would
// lead callers to index the layout with -1.
TouchControls::Finger* TouchControls::fingerWithId(int id) {
    for (Finger& f : fingers_)
        if (f.widget >= 0 && f.id == id) return &f;
    return nullptr;
}

bool TouchControls::widgetTaken(int widget) const {
    return std::any_of(fingers_.begin(), fingers_.end(),
                       [widget](const Finger& f) { return f.widget == widget; });
}

// Recomputed from all fingers, so lifting one of two on the same button leaves it held. Callers
// must update the finger's slot first.
void TouchControls::refreshTouchButton(int widget) {
    const bool down = std::any_of(fingers_.begin(), fingers_.end(),
                                  [widget](const Finger& f) { return f.widget == widget && f.inside; });
    setButton(touchLayout()[static_cast<std::size_t>(widget)].name, down);
}

void TouchControls::touchDown(int finger, glm::vec2 point) {
    if (fingerWithId(finger)) {
        touchMove(finger, point);
        return;
    }
    const auto layout = touchLayout();
    int widget = -1;
    for (std::size_t i = 0; i < layout.size() && widget < 0; ++i)
        if (layout[i].area.contains(point)) widget = static_cast<int>(i);
    if (widget < 0) return;
    const TouchWidget& w = layout[static_cast<std::size_t>(widget)];
    // A second finger on a busy stick or zone is dropped, not offered to a later widget.
    if (w.kind != TouchWidgetKind::Button && widgetTaken(widget)) return;
    const auto slot =
        std::find_if(fingers_.begin(), fingers_.end(), [](const Finger& f) { return f.widget < 0; });
    if (slot == fingers_.end()) return;
    *slot = Finger{finger, widget, point, point, true};
    switch (w.kind) {
        case TouchWidgetKind::Button:
            refreshTouchButton(widget);
            break;
        case TouchWidgetKind::Stick:
            setAxis(w.axisX, 0.0f);
            setAxis(w.axisY, 0.0f);
            break;
        case TouchWidgetKind::Zone:
            // Set at once, not left to `beginFrame`, so a touch that starts and ends between two
            // frames still has its motion counted.
            lookTouched_ = true;
            break;
    }
}

void TouchControls::touchMove(int finger, glm::vec2 point) {
    Finger* f = fingerWithId(finger);
    if (!f) return;
    const TouchWidget& w = touchLayout()[static_cast<std::size_t>(f->widget)];
    switch (w.kind) {
        case TouchWidgetKind::Button:
            f->inside = w.area.contains(point);
            refreshTouchButton(f->widget);
            break;
        case TouchWidgetKind::Stick: {
            // A move of (0.07, 0.125) from the start gives (1, 1), cut to about (0.71, 0.71).
            // Normalising only above length 1 also keeps a zero deflection from being divided by
            // its own length.
            glm::vec2 deflection = (point - f->start) / kStickRadius;
            if (glm::length(deflection) > 1.0f) deflection = glm::normalize(deflection);
            setAxis(w.axisX, deflection.x);
            setAxis(w.axisY, deflection.y);
            break;
        }
        case TouchWidgetKind::Zone:
            lookMotion_ += point - f->last;
            break;
    }
    // Updated after the switch, because the zone case needs the previous point to measure the
    // motion.
    f->last = point;
}

void TouchControls::touchUp(int finger) {
    Finger* f = fingerWithId(finger);
    if (!f) return;
    const int widget = f->widget;
    // Freed before the switch, so `refreshTouchButton` no longer counts this finger; the index was
    // copied out first because the slot loses it here.
    f->widget = -1;
    const TouchWidget& w = touchLayout()[static_cast<std::size_t>(widget)];
    switch (w.kind) {
        case TouchWidgetKind::Button:
            refreshTouchButton(widget);
            break;
        case TouchWidgetKind::Stick:
            setAxis(w.axisX, 0.0f);
            setAxis(w.axisY, 0.0f);
            break;
        case TouchWidgetKind::Zone:
            break;  // its last motion still counts for the coming frame
    }
}

}  // namespace precinct
