#pragma once
// How console messages write numbers, vectors and texts.
#include <string>
#include <string_view>

#include <glm/glm.hpp>

namespace precinct {

// The shortest exact form of the float nearest the value ("0.5", "12"); negative zero reads "0".
std::string formatNumber(double value);
// "(1, 2.5, -3)".
std::string formatVector(glm::vec3 v);
// A text in double quotes, escaped as JSON strings are ("\"PLAY\"").
std::string quoteText(std::string_view text);

}  // namespace precinct
