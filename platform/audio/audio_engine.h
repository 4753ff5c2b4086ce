#pragma once
// The sound side of the engine: voices, the audio clock, the listener.
namespace precinct {

class EventLog;

class AudioEngine {
public:
    explicit AudioEngine(EventLog& events) : events_(events) {}
    // Called by the engine once per frame, after the frame's game work, with the real frame length.
    void advance(float unscaledDt, float timeScale);

private:
    EventLog& events_;
};

}  // namespace precinct
