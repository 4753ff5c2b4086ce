#include "app/console_text.h"

#include "common/formats.h"
#include "platform/event_log.h"

namespace precinct {

std::string formatNumber(double value) {
    // Adding zero turns -0 into 0, which reads better in positions and angles.
    return formatShortest(static_cast<float>(value) + 0.0f);
}

std::string formatVector(glm::vec3 v) {
    return "(" + formatNumber(v.x) + ", " + formatNumber(v.y) + ", " + formatNumber(v.z) + ")";
}

std::string quoteText(std::string_view text) {
    std::string out;
    appendJsonString(out, text);
    return out;
}

}  // namespace precinct
