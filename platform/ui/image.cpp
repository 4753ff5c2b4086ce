/*
 * Stores the fill amount, testing NaN first because it passes both range comparisons.
 */
#include "platform/ui/image.h"

#include <cmath>

namespace precinct {

void Image::setFillAmount(float amount) {
    fillAmount_ = std::isnan(amount) ? 0.0f : (amount < 0.0f ? 0.0f : (amount > 1.0f ? 1.0f : amount));
}

}  // namespace precinct
