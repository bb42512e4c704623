// Building blocks of the clip synthesiser: band-limited oscillators, envelopes, noise, filters.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace glumpo::soundgen {

inline constexpr double kPi = 3.14159265358979323846;

// A mono mix in floating point at one sample rate; voices add into it, Finish scales it.
struct Mix {
  int rate;
  std::vector<double> samples;

  Mix(int sampleRate, int count) : rate(sampleRate), samples(count, 0.0) {}
};

// Equal temperament, 69 = A4 = 440 Hz.
double NoteHz(double note);

enum class Wave { kSine, kTriangle, kPulse };

// Waveform of a tone. Harmonics are summed only below the Nyquist limit and fall off above
// rolloffHz (a second-order slope), so even a square wave stays free of aliasing and soft.
struct Timbre {
  Wave wave = Wave::kPulse;
  double duty = 0.5;
  double rolloffHz = 4000.0;
};

// Attack is a raised-cosine rise; decay and release are exponential with these time constants.
// The release ends at exactly zero after kReleaseSpans time constants.
struct Adsr {
  double attack = 0.005;
  double decay = 0.08;
  double sustain = 0.7;
  double release = 0.04;
};
inline constexpr double kReleaseSpans = 5.0;

// Level of env at time t (seconds since the key went down) for a key held heldFor seconds.
double EnvelopeLevel(const Adsr& env, double t, double heldFor);

// Pitch wobble that fades in after delay seconds.
struct Vibrato {
  double hz = 5.5;
  double semitones = 0.0;
  double delay = 0.15;
};

// One pitched voice: its pitch is any function of the tone's own time, so one type serves
// notes, sweeps and slides alike.
struct Tone {
  double start = 0.0;
  double held = 0.1;
  double gain = 0.5;
  Timbre timbre;
  Adsr env;
  Vibrato vibrato;
  std::function<double(double)> hz;
};

// Seconds after its start at which a tone has fully died away.
double ToneLength(const Tone& tone);
void AddTone(Mix& mix, const Tone& tone);

// A fixed pitch, for Tone::hz.
std::function<double(double)> Steady(double hz);

// Exponential glide from one pitch to another over seconds, then held.
std::function<double(double)> Glide(double fromHz, double toHz, double seconds);

// Fixed-seed white noise in [-1, 1): the same seed gives the same clip.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed != 0 ? seed : 0x9E3779B9u) {}
  double Next();

 private:
  std::uint32_t state_;
};

// Second-order filter after the familiar audio-cookbook formulas.
class Biquad {
 public:
  static Biquad LowPass(double rate, double hz, double q);
  static Biquad HighPass(double rate, double hz, double q);
  static Biquad BandPass(double rate, double hz, double q);
  double Process(double x);

 private:
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// A burst of filtered noise shaped by an envelope: drums, hiss, dust.
struct NoiseHit {
  double start = 0.0;
  double held = 0.05;
  double gain = 0.2;
  Adsr env;
  std::uint32_t seed = 1;
};
void AddNoise(Mix& mix, const NoiseHit& hit, Biquad filter);

// Adds other, delayed by seconds and scaled by gain (a slapback echo).
void AddDelayed(Mix& mix, const Mix& other, double seconds, double gain);

// Fades both ends over fadeSeconds (raised cosine) and scales the loudest sample to peak.
void Finish(Mix& mix, double peak, double fadeSeconds = 0.004);

}  // namespace glumpo::soundgen
