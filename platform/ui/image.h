#pragma once
// A sprite drawn over its object's rect. Disabling the component hides it and stops it taking presses.
#include <string>

#include <glm/glm.hpp>

#include "platform/component.h"

namespace precinct {

class Image : public Component {
  public:
    std::string sprite;     // sprite name; empty draws a plain rectangle of `color`
    glm::vec4 color{1.0f};  // RGBA, 0..1
    // Whether the image takes presses (and so blocks what is under it).
    bool raycastTarget = true;

    // The shown part of a filled image, 0..1 (a health bar, a reload ring).
    float fillAmount() const { return fillAmount_; }
    // Clamped to [0, 1]; NaN reads as 0.
    void setFillAmount(float amount);

  private:
    float fillAmount_ = 1.0f;
};

}  // namespace precinct
