#pragma once
// The ad mediation service: picks a network itself and is addressed by placement (scene index).
// Every call is fire-and-forget: nothing is returned, nothing blocks, nothing reports back.
namespace precinct {

class AdRequests;

class AdMediation {
public:
    explicit AdMediation(AdRequests& requests) : requests_(requests) {}
    void initialise(bool userConsent);  // repeat-safe
    void showInterstitial(int sceneIndex);
    void showBanner(int sceneIndex);
    void hideBanner();

private:
    AdRequests& requests_;
};

}  // namespace precinct
