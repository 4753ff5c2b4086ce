#pragma once
// Messages the game sends by name to a scene object (and optionally its ancestors). A receiver is
// never required: an object with no component that handles a message simply ignores it.
#include <cstdint>
#include <string_view>

namespace precinct {

enum class Message : std::uint8_t {
    Die,             // starts the player's death sequence
    PickUpItem,      // argument: the player object
    ActivateObject,  // no argument
};

constexpr std::string_view messageName(Message m) {
    switch (m) {
        case Message::Die:
            return "Die";
        case Message::PickUpItem:
            return "PickUpItem";
        case Message::ActivateObject:
            return "ActivateObject";
    }
    return "?";
}

}  // namespace precinct
