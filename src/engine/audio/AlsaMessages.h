#pragma once
// ALSA (the Linux sound library SDL plays through) prints its own messages straight to standard error,
// several lines for a machine without a sound card. RouteToLog sends them to the log as debug lines
// instead; it does nothing where ALSA is not present.
namespace engine {

class AlsaMessages {
public:
    // Safe to call more than once; call before the audio device is opened.
    static void RouteToLog();
};

}  // namespace engine
