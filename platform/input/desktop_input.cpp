/*
 * Translates SDL events into the game's named controls and into presses on its on-screen UI.
 * Events reach handle between frames: keys, buttons and sticks go to TouchControls at once through
 * the binding table, while the mouse and fingers become pointers that are owned from press to
 * release by the UI, the touch layout or the left-button binding. UI clicks and slider moves are
 * only queued then, and frameBegin carries them out at the start of the next frame. The down flags
 * kept per binding row let several sources share a control and let everything be released when a
 * pad goes or focus is lost.
 */
#include "platform/input/desktop_input.h"

#include <algorithm>

#include <SDL2/SDL.h>

#include "platform/engine.h"
#include "platform/input/control_names.h"
#include "platform/input/touch_controls.h"
#include "platform/log.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_hit_test.h"
#include "platform/ui/ui_rect.h"

namespace precinct {
namespace {

// The id under which the mouse works the on-screen layout; SDL's finger ids are cut to 31 bits, so
// they never take it.
constexpr int kMouseFinger = -1;
// SDL axes run from -32768 to 32767, so the lowest reading divides to slightly under -1; handle
// clamps it.
constexpr float kPadAxisRange = 32767.0f;

// Masking off the top bit keeps the result at 0 or above, clear of the mouse's -1. Down, move and
// up must all use this mapping so the layout sees one finger.
int touchFinger(bool mouse, std::int64_t finger) {
    return mouse ? kMouseFinger : static_cast<int>(finger & 0x7fffffff);
}

// Scales a 0..1 point with y upwards into reference-resolution units, the form hitTest and press
// are given; (0.5, 0.5) becomes half the resolution on each axis.
glm::vec2 referenceFromNormalised(glm::vec2 point) {
    return point * kReferenceResolution;
}

// A name missing from the table counts as a button. The back key is such a name, but feedRow
// handles it before asking for a kind.
ControlKind kindOf(std::string_view control) {
    const int index = findControl(control);
    return index < 0 ? ControlKind::Button : kControlNames[static_cast<std::size_t>(index)].kind;
}

// A control the player may work right now: what press() checks, for the slider, which press() leaves alone.
bool workable(const Selectable& control) {
    const SceneObject& object = control.object();
    return object.activeInHierarchy() && !object.pendingDestroy() && control.enabled() &&
           control.interactable && canvasGroupStateOf(object).interactable;
}

// Null means that nothing was hit or that no control is reached from the object hit.
Selectable* controlAt(const Scene& scene, glm::vec2 normalisedPoint) {
    SceneObject* hit = hitTest(scene, referenceFromNormalised(normalisedPoint));
    return hit ? controlReachedFrom(*hit) : nullptr;
}

// The cast yields null for a null control and for anything but a button, so callers need not check
// first.
void showPressed(Selectable* control, bool pressed) {
    if (auto* button = dynamic_cast<Button*>(control)) button->pressed = pressed;
}

}  // namespace

DesktopInput::DesktopInput(Engine& engine) : engine_(engine) {
    // -1 marks a free slot; the slots must be free before the first gamepad arrives.
    pads_.fill(-1);
    engine_.addSystem(*this);
}

DesktopInput::~DesktopInput() {
    // Closing a pad also lets go of its controls through the engine, so the engine must outlive
    // this object.
    for (std::int32_t id : pads_)
        if (id >= 0) closePad(id);
    engine_.removeSystem(*this);
}

void DesktopInput::setWindowSize(glm::ivec2 size) {
    // An empty size is ignored and the last usable one kept, because normalisedFromWindow divides
    // by it.
    if (size.x > 0 && size.y > 0) windowSize_ = glm::vec2(size);
}

void DesktopInput::setTouchControlsShown(bool shown) {
    if (shown == touchShown_) return;
    // Fingers on the layout lift with it, so nothing stays held under a hidden control.
    for (Pointer& p : pointers_) {
        if (p.owner != PointerOwner::Touch) continue;
        // The lift has to come before the slot is cleared, since the finger id is read from the
        // slot.
        engine_.controls().touchUp(touchFinger(p.mouse, p.finger));
        p = Pointer{};
    }
    touchShown_ = shown;
}

void DesktopInput::beginFrame() {
    // Without SDL video there is no cursor to change. The applied flags stay as they are, so the
    // wanted state is set once video is running.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    const TouchControls& controls = engine_.controls();
    const bool locked = controls.cursorLocked();
    if (locked != appliedLock_) {
        if (SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE) != 0)
            logWarning(std::string("cursor lock refused: ") + SDL_GetError());
        // Recorded even when SDL refuses, so a refusal is logged once per change of lock state
        // rather than every frame.
        appliedLock_ = locked;
    }
    // A locked cursor is hidden whatever the visibility setting says.
    const bool visible = controls.cursorVisible() && !locked;
    if (visible != appliedVisible_) {
        SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
        appliedVisible_ = visible;
    }
}

glm::vec2 DesktopInput::normalisedFromWindow(int x, int y) const {
    // Window y grows downwards and normalised y upwards. In an 800 by 600 window, pixel (200, 150)
    // becomes (0.25, 0.75).
    return {static_cast<float>(x) / windowSize_.x, 1.0f - static_cast<float>(y) / windowSize_.y};
}

void DesktopInput::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Auto-repeat sends further key-downs for a key that is already held.
            if (event.key.repeat) return;
            feedDigital(DesktopSource::Key, event.key.keysym.scancode, event.type == SDL_KEYDOWN);
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // SDL can also report a touch as a mouse event; the finger cases below handle it, so
            // taking both would press twice.
            if (event.button.which == SDL_TOUCH_MOUSEID) return;
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            // Only the left button can work the UI or the touch layout. The others go straight to
            // their bindings.
            if (event.button.button != SDL_BUTTON_LEFT) {
                feedDigital(DesktopSource::MouseButton, event.button.button, down);
                return;
            }
            const glm::vec2 point = normalisedFromWindow(event.button.x, event.button.y);
            if (down) {
                pointerDown(true, 0, point);
            } else if (Pointer* p = findPointer(true, 0)) {
                // A release without a pointer is ignored, for instance after losing focus has
                // already lifted it.
                pointerUp(*p, point);
            }
            return;
        }
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return;
            // Motion turns the view only while the cursor is locked; otherwise it is just moving
            // the pointer.
            if (engine_.controls().cursorLocked()) {
                feedAnalogue(DesktopSource::MouseMotionX, 0, static_cast<float>(event.motion.xrel));
                feedAnalogue(DesktopSource::MouseMotionY, 0, static_cast<float>(event.motion.yrel));
            }
            if (Pointer* p = findPointer(true, 0))
                pointerMove(*p, normalisedFromWindow(event.motion.x, event.motion.y));
            return;
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) return;
            // With the flipped direction SDL reports the opposite sign, so negating it keeps a
            // turn away from the player positive.
            const int notches =
                event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
            feedAnalogue(DesktopSource::MouseWheel, 0, static_cast<float>(notches));
            return;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions arrive already normalised, so only y needs turning over and the
            // window size plays no part.
            const glm::vec2 point{event.tfinger.x, 1.0f - event.tfinger.y};
            if (event.type == SDL_FINGERDOWN) {
                pointerDown(false, event.tfinger.fingerId, point);
            } else if (Pointer* p = findPointer(false, event.tfinger.fingerId)) {
                if (event.type == SDL_FINGERUP) {
                    pointerUp(*p, point);
                } else {
                    pointerMove(*p, point);
                }
            }
            return;
        }
        case SDL_CONTROLLERAXISMOTION:
            feedAnalogue(DesktopSource::PadAxis, event.caxis.axis,
                         std::clamp(static_cast<float>(event.caxis.value) / kPadAxisRange, -1.0f, 1.0f));
            return;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            feedDigital(DesktopSource::PadButton, event.cbutton.button,
                        event.type == SDL_CONTROLLERBUTTONDOWN);
            return;
        case SDL_CONTROLLERDEVICEADDED:
            // For an added device this field is a device index, while for a removed one it is the
            // instance id. That is why openPad and closePad take different numbers.
            openPad(event.cdevice.which);
            return;
        case SDL_CONTROLLERDEVICEREMOVED:
            closePad(event.cdevice.which);
            return;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                event.window.event == SDL_WINDOWEVENT_RESIZED) {
                setWindowSize({event.window.data1, event.window.data2});
            } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Key-up events for keys held while focus goes elsewhere never arrive.
                releaseEverything();
            }
            return;
        default:
            return;
    }
}

// There is one mouse pointer at most, so its finger id is not compared. The result points into the
// slot array and is reset by pointerUp.
DesktopInput::Pointer* DesktopInput::findPointer(bool mouse, std::int64_t finger) {
    for (Pointer& p : pointers_)
        if (p.owner != PointerOwner::None && p.mouse == mouse && (mouse || p.finger == finger)) return &p;
    return nullptr;
}

void DesktopInput::pointerDown(bool mouse, std::int64_t finger, glm::vec2 point) {
    // A second press without a release in between first ends the old one, so no control stays held
    // by a forgotten pointer.
    if (Pointer* old = findPointer(mouse, finger)) pointerUp(*old, point);
    const auto slot = std::find_if(pointers_.begin(), pointers_.end(),
                                   [](const Pointer& p) { return p.owner == PointerOwner::None; });
    // With every slot taken the press is ignored, and its later moves and release find no pointer.
    if (slot == pointers_.end()) return;
    Pointer& p = *slot;
    // The owner stays None until a branch below claims the press. A finger that touches no control
    // while the layout is hidden therefore leaves the slot free.
    p = Pointer{PointerOwner::None, mouse, finger, {}};
    // The order sets the priority: a locked mouse fires even over UI, then UI controls win over
    // the touch layout, and an unlocked mouse fires only when neither takes it. The owner then
    // holds until release, even if the lock changes meanwhile.
    if (mouse && engine_.controls().cursorLocked()) {
        p.owner = PointerOwner::Binding;
        feedDigital(DesktopSource::MouseButton, SDL_BUTTON_LEFT, true);
    } else if (Selectable* control = controlAt(engine_.scene(), point)) {
        p.owner = PointerOwner::Ui;
        p.control = Handle<Selectable>(control);
        showPressed(control, true);
        // A slider moves to the pressed point without waiting for a drag; a button waits for the
        // release.
        if (dynamic_cast<Slider*>(control)) queue(UiActionKind::SlideTo, p.control, point);
    } else if (touchShown_) {
        p.owner = PointerOwner::Touch;
        engine_.controls().touchDown(touchFinger(mouse, finger), point);
    } else if (mouse) {
        p.owner = PointerOwner::Binding;
        feedDigital(DesktopSource::MouseButton, SDL_BUTTON_LEFT, true);
    }
}

void DesktopInput::pointerMove(Pointer& p, glm::vec2 point) {
    switch (p.owner) {
        case PointerOwner::Ui:
            // The control may have been freed since the press, for example by a scene load; the
            // handle then reads null and the move does nothing.
            if (Selectable* control = p.control.get()) {
                if (dynamic_cast<Slider*>(control)) {
                    queue(UiActionKind::SlideTo, p.control, point);
                } else {
                    // Sliding off a button lifts its look; sliding back presses it again.
                    showPressed(control, controlAt(engine_.scene(), point) == control);
                }
            }
            return;
        case PointerOwner::Touch:
            engine_.controls().touchMove(touchFinger(p.mouse, p.finger), point);
            return;
        case PointerOwner::Binding:
        case PointerOwner::None:
            return;
    }
}

void DesktopInput::pointerUp(Pointer& p, glm::vec2 point) {
    switch (p.owner) {
        case PointerOwner::Ui:
            if (Selectable* control = p.control.get()) {
                showPressed(control, false);
                // A release away from the control cancels the click; a slider has already moved.
                if (!dynamic_cast<Slider*>(control) && controlAt(engine_.scene(), point) == control)
                    queue(UiActionKind::Click, p.control, point);
            }
            break;
        case PointerOwner::Touch:
            engine_.controls().touchUp(touchFinger(p.mouse, p.finger));
            break;
        case PointerOwner::Binding:
            // Sent whatever the cursor lock is now, so a press that began under the lock is still
            // let go.
            feedDigital(DesktopSource::MouseButton, SDL_BUTTON_LEFT, false);
            break;
        case PointerOwner::None:
            break;
    }
    // Frees the slot, and must come last because the branches above read its fields.
    p = Pointer{};
}

void DesktopInput::queue(UiActionKind kind, const Handle<Selectable>& control, glm::vec2 point) {
    // Slider moves between two frames collapse into the latest.
    if (kind == UiActionKind::SlideTo && actionCount_ > 0) {
        // Only the newest action is compared, which keeps the order: slide A, click B, slide A
        // stays three actions, while two slides of A in a row become one with the later point.
        UiAction& last = actions_[actionCount_ - 1];
        if (last.kind == kind && last.control == control) {
            last.point = point;
            return;
        }
    }
    // A full queue drops the new action and keeps the older ones. Merging is tried first, so a
    // drag that is the last entry can still be updated.
    if (actionCount_ == actions_.size()) {
        if (droppedUiActions_++ == 0)
            logWarning("more UI presses between two frames than kept; the rest are dropped");
        return;
    }
    actions_[actionCount_++] = UiAction{kind, control, point};
}

void DesktopInput::frameBegin(Engine&) {
    // Index loop over a count taken at entry: an action's handler may not add actions (input arrives
    // between frames), but it may load a scene, which the handles survive.
    const std::size_t count = actionCount_;
    for (std::size_t i = 0; i < count; ++i) runUiAction(actions_[i]);
    // Reset after the loop, so the stored actions stay counted until all of them have run.
    actionCount_ = 0;
}

void DesktopInput::runUiAction(const UiAction& action) {
    const Scene& scene = engine_.scene();
    switch (action.kind) {
        case UiActionKind::Click:
            // The handle only shows that the control still exists; press is given the point, not
            // the control.
            if (action.control.get()) press(scene, referenceFromNormalised(action.point));
            return;
        case UiActionKind::SlideTo: {
            auto* slider = dynamic_cast<Slider*>(action.control.get());
            // Checked now rather than when queued, since an earlier action in the same frame may
            // have disabled or destroyed the slider.
            if (!slider || !workable(*slider)) return;
            const UiPlacement placement = uiPlacementOf(slider->object());
            // The width is a divisor below and the transform is inverted, so a slider without a
            // canvas, with no width or with a flattened transform is left unchanged.
            if (!placement.canvas || placement.local.size.x <= 0.0f) return;
            if (std::abs(glm::determinant(placement.toCanvas)) < 1e-12f) return;
            const glm::vec2 canvasPoint =
                referenceToCanvas(*placement.canvas, referenceFromNormalised(action.point));
            // Undoing the slider's own transform lets a scaled or rotated slider be measured along
            // its local x.
            const glm::vec2 local =
                glm::vec2(glm::inverse(placement.toCanvas) * glm::vec3(canvasPoint, 1.0f));
            // With a left edge at 100 and a width of 200, a local x of 150 gives 0.25; on a slider
            // from 0 to 10 that sets 2.5. Dragging past an end stays at that end.
            const float t =
                std::clamp((local.x - placement.local.position.x) / placement.local.size.x, 0.0f, 1.0f);
            slider->setValue(slider->min + t * (slider->max - slider->min));
            return;
        }
    }
}

// One source may feed several rows, so the loop does not stop at the first match. A code without a
// binding does nothing.
void DesktopInput::feedDigital(DesktopSource source, int code, bool down) {
    const auto bindings = desktopBindings();
    for (std::size_t row = 0; row < bindings.size(); ++row)
        if (bindings[row].source == source && bindings[row].code == code) feedRow(row, down);
}

void DesktopInput::feedRow(std::size_t row, bool down) {
    const auto bindings = desktopBindings();
    // The flag is stored before the scan, so the totals below already include this change.
    bindingDown_[row] = down;
    const std::string_view control = bindings[row].control;
    // A control fed by several sources is down while any of them is; an axis sums the held ones.
    float sum = 0.0f;
    bool anyDown = false;
    for (std::size_t i = 0; i < bindings.size(); ++i) {
        // Rescanning all rows is what keeps a shared control right: with W and the up arrow held,
        // letting go of W leaves "Forward" down.
        if (!bindingDown_[i] || bindings[i].control != control) continue;
        anyDown = true;
        sum += bindings[i].value;
    }
    TouchControls& controls = engine_.controls();
    // The back key comes first because it is not in kControlNames and would otherwise be sent on
    // as an ordinary button.
    if (control == kBackKey) {
        controls.setBack(anyDown);
    } else if (kindOf(control) == ControlKind::Button) {
        controls.setButton(control, anyDown);
    } else {
        controls.setAxis(control, sum);
    }
}

// Analogue readings are scaled and passed on without touching the down flags. Ten pixels of motion
// to the right give "Mouse X" 1, and ten downwards give "Mouse Y" -1.
void DesktopInput::feedAnalogue(DesktopSource source, int code, float reading) {
    TouchControls& controls = engine_.controls();
    for (const DesktopBinding& b : desktopBindings())
        if (b.source == source && b.code == code) controls.setAxis(b.control, reading * b.value);
}

void DesktopInput::openPad(int deviceIndex) {
    const auto slot = std::find(pads_.begin(), pads_.end(), -1);
    // Looking for a slot before opening means a pad beyond the limit is never opened and needs no
    // closing.
    if (slot == pads_.end()) return;
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) return;
    *slot = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    // SDL may have no name for the pad, and a std::string cannot be joined with a null pointer.
    logInfo(std::string("gamepad connected: ") +
            (SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "?"));
}

void DesktopInput::closePad(std::int32_t instanceId) {
    const auto slot = std::find(pads_.begin(), pads_.end(), instanceId);
    // Pads that were never given a slot end here, so their removal does not disturb the controls.
    if (slot == pads_.end()) return;
    if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(instanceId)) SDL_GameControllerClose(pad);
    *slot = -1;
    // Whatever the pad held lets go, so a pulled cable does not leave the player running.
    const auto bindings = desktopBindings();
    for (std::size_t row = 0; row < bindings.size(); ++row) {
        // Going through feedRow keeps a control down when a key still holds it, such as Space for
        // "Jump" while the pad's A is let go.
        if (bindings[row].source == DesktopSource::PadButton && bindingDown_[row]) feedRow(row, false);
        if (bindings[row].source == DesktopSource::PadAxis)
            engine_.controls().setAxis(bindings[row].control, 0.0f);
    }
}

void DesktopInput::releaseEverything() {
    // The point (-1, -1) is off the screen, so a held button counts as released away from it and
    // is not clicked. Pointers go first, which also lets go of a left button they hold.
    for (Pointer& p : pointers_)
        if (p.owner != PointerOwner::None) pointerUp(p, glm::vec2(-1.0f));
    const auto bindings = desktopBindings();
    for (std::size_t row = 0; row < bindings.size(); ++row)
        if (bindingDown_[row]) feedRow(row, false);
}

}  // namespace precinct
