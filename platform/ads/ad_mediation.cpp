/*
 * Turns each call into a named request with the consent choice or scene index as text; hideBanner
 * sends no detail. The AdRequests object is held by reference and must outlive this one.
 */
#include "platform/ads/ad_mediation.h"

#include <string>

#include "platform/services.h"

namespace precinct {

void AdMediation::initialise(bool userConsent) {
    requests_.request("service.initialise", userConsent ? "consent" : "no-consent");
}
void AdMediation::showInterstitial(int sceneIndex) {
    requests_.request("service.showInterstitial", std::to_string(sceneIndex));
}
void AdMediation::showBanner(int sceneIndex) {
    requests_.request("service.showBanner", std::to_string(sceneIndex));
}
void AdMediation::hideBanner() {
    requests_.request("service.hideBanner");
}

}  // namespace precinct
