#pragma once
// The mission briefing: typed out on the briefing panel when the play scene starts, one character
// per frame plus 0.05 s of game time each, with the typing sound shown meanwhile. OK becomes usable
// once all but the last character are on screen (at once for a text of 0 or 1 characters).
#include <string>
#include <string_view>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/routine.h"
#include "platform/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace precinct {

class objectiveScript : public Component {
public:
    // Set in the scene. For missions 1 to 10 the briefing replaces the text `textComp` is given; for
    // the others that text is the briefing.
    Handle<Text> textComp;
    Handle<Button> ok;
    ObjectHandle objectivePanel;
    ObjectHandle typingSound;  // plays while shown

    int i = 0;          // characters typed so far
    bool flag = false;  // typing, and OK not yet usable

    static constexpr float kLetterDelay = 0.05f;

    void listFields(FieldVisitor& f) const override;
    void onCreate() override;
    void onStart() override;
    void onFrame() override;

    // Bound to OK: hides the briefing and brings this object's audio source to full volume.
    void okButton();

    // The fixed briefing of missions 1 to 10; empty for any other number.
    static std::string_view briefing(int mission);

private:
    void enableOkWhenTyped();
    Routine typing();

    std::string message;
    int letterCount = 0;
    int a = 0;  // the mission number, from "Levels"
};

}  // namespace precinct
