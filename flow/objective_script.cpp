/*
 * Types the briefing onto its panel and releases the OK button near the end. onCreate chooses the
 * text, onStart moves it from the Text into `message` and starts typing(), and each frame compares
 * the count `i` with `letterCount`. onCreate has to run first, since onStart copies whatever the
 * Text holds by then.
 */
#include "flow/objective_script.h"

#include <array>

#include "flow/progress_keys.h"
#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/store/key_value_store.h"

namespace precinct {
namespace {

// Shared by missions 1, 8 and 10.
constexpr std::string_view kZombies =
    "ZOMBIES ATTACKED THE CITY AND THEY ARE HARMING THE INNOCENT PEOPLE, KILL THEM ALL BEFORE THEY HURT "
    "PEOPLE";

constexpr std::array<std::string_view, 10> kBriefings{
    kZombies,
    "They robbed a bank and now they are planning to deliver all the money to their Boss. Find, and kill "
    "them before they leave the city.",
    "Their boss is about to takeoff on his helicopter, kill him before he escapes.",
    "Criminals are going to kidnap a little girl, go the crime spot and save the girl from kidnappers.",
    "Criminals are standing outside the bank and planning to robbed this bank, use your super power and "
    "save the bank from robbery.",
    "They robbed the bank and now they are ready to escape by their car. Stop and fight with them to get "
    "money back from them.",
    "Fortunately a citizen stopped their way, now go to that place and save the citizen.",
    kZombies,
    "They got fear and now they are planning to escape from the city.",
    kZombies,
};

void setShown(const ObjectHandle& object, bool shown) {
    if (SceneObject* o = object.get()) o->setActive(shown);
}

}  // namespace

std::string_view objectiveScript::briefing(int mission) {
    if (mission < 1 || mission > static_cast<int>(kBriefings.size())) return {};
    return kBriefings[static_cast<std::size_t>(mission - 1)];
}

void objectiveScript::onCreate() {
    a = engine().store().getInt(progress::kLevels);
    const std::string_view fixed = briefing(a);
    // An empty briefing leaves the scene's own text standing; that also covers mission 0, read
    // when "Levels" was never written.
    if (Text* text = textComp.get(); text && !fixed.empty()) text->text = fixed;
}

void objectiveScript::onStart() {
    setShown(objectivePanel, true);
    setShown(typingSound, true);
    i = 0;
    flag = true;
    Text* text = textComp.get();
    message = text ? text->text : std::string();
    if (text) {
        // Cleared only after the copy above; the reserve lets typing() append every letter without
        // a reallocation.
        text->text.clear();
        text->text.reserve(message.size());
    }
    letterCount = static_cast<int>(message.size());
    startRoutine("Typing", typing());
    enableOkWhenTyped();
}

void objectiveScript::onFrame() {
    enableOkWhenTyped();
}

// Acts once, as `flag` drops at the end and later calls return at once. With 10 letters it waits
// until `i` is 9.
void objectiveScript::enableOkWhenTyped() {
    // At or past the last but one: a text of 0 or 1 characters never rests on letterCount - 1.
    if (!flag || i < letterCount - 1) return;
    setShown(typingSound, false);
    if (Button* button = ok.get()) button->interactable = true;
    flag = false;
}

Routine objectiveScript::typing() {
    // The loop walks `message` itself across many frames, so the string must not change while the
    // routine runs.
    for (char letter : message) {
        if (Text* text = textComp.get()) text->text.push_back(letter);
        // Counts even if the Text has gone, so OK is still released.
        ++i;
        co_await nextFrame();
        co_await waitSeconds(kLetterDelay);
    }
}

void objectiveScript::okButton() {
    setShown(objectivePanel, false);
    if (AudioSource* source = object().get<AudioSource>()) source->volume = 1;
}

void objectiveScript::listFields(FieldVisitor& f) const {
    f.field("message", message);
    f.field("textComp", textComp);
    f.field("letterCount", letterCount);
    f.field("i", i);
    f.field("flag", flag);
    f.field("ok", ok);
    f.field("objectivePanel", objectivePanel);
    f.field("typingSound", typingSound);
    f.field("a", a);
}

}  // namespace precinct
